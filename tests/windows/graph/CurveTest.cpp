/*
 * Checks what CurvePlotter, the legend and the event-mark helpers draw into white off-screen
 * images, pixel by pixel. The fixture's Show stores the first record in the task's database and
 * lets WindowSettings analyse the window data. It then appends the remaining records live and
 * points the plotter at the fixture's settings, data and curve list. Draw then paints and reports
 * the number of the last plotted record. With the plot 400 × 100 over measurements first to last
 * and an axis from 0 to 50, a record n with value v lands at x = 400·(n − first)/(last − first)
 * and y = 100 − 2v, and the expected pixels below are chosen from that.
 */
#include "AxisScale.h"
#include "CurvePlotter.h"
#include "EventMarks.h"
#include "GraphImage.h"
#include "Legend.h"
#include "MeasRowsFixture.h"
#include "TaskRecordsets.h"
#include "WindowData.h"
#include "WindowSettings.h"

#include <cstdint>
#include <vector>

namespace {

// Colours in the 0xBBGGRR layout that GraphImage::Pixel returns, so they compare directly with
// pixels read from an image.
constexpr std::uint32_t Red = 0x0000FF;
constexpr std::uint32_t Green = 0x00DF00;
constexpr std::uint32_t Blue = 0xFF0000;
constexpr std::uint32_t Grey = 0x808080;

// A graphic window's model whose records are given by the test: a plot area of 400 × 100 pixels
// over the measurement numbers first to last, both axes fixed from 0 to 50.
class CurveTest : public MeasRowsFixture {
protected:
    // One record per measurement number with the first two filter slots set; b defaults to
    // NoValue, a missing value, so most tests plot only slot 0.
    static MeasRecord Rec(std::int32_t number, float a, float b = NoValue) {
        MeasRecord record;
        record.SetNumber(number);
        record.SetTime(TimeOf(number, 60));
        record.SetFilterValue(0, a);
        record.SetFilterValue(1, b);
        return record;
    }

    // A curve of one filter on axis 0 (left) or 1 (right) with a colour number; in the legend
    // test, colour numbers 0, 1 and 2 come out Red, Green and Blue.
    static CurveEntry Curve(int filter, int axis, int color, UnitCode unit = GasUnit::Ppm) {
        CurveEntry curve;
        curve.SetFilter(filter);
        curve.SetAxis(axis);
        curve.SetColorNum(color);
        curve.SetUnit(unit);
        return curve;
    }

    // Must run before Draw. It sets the settings, loads and appends the records, and only then
    // gives the plotter pointers to settings, data and the curve list, all owned by the fixture.
    // An empty records vector stores no row and leaves the window empty.
    void Show(std::int32_t first, std::int32_t last, const std::vector<MeasRecord>& records,
              std::vector<CurveEntry> curves = {Curve(0, 0, 0)}) {
        settings.SetNumberMode(true);
        settings.SetRangeFirstNum(first);
        settings.SetRangeLastNum(last);
        for (int axis = 0; axis < 2; ++axis) {
            settings.SetAutoScaleMode(axis, 2);
            settings.SetAutoScaleMin(axis, 0.0f);
            settings.SetAutoScaleMax(axis, 50.0f);
        }
        settings.Curves() = std::move(curves);
        // The first record comes from the task's database, the others follow it live.
        if (!records.empty()) {
            StoreRow(records.front());
        }
        // AttachSettings comes before AnalyseWindowData, which loads the stored row. Each later
        // record must then be accepted by AppendRecord as a live arrival, or the test stops.
        data.AttachSettings(settings);
        settings.AnalyseWindowData(data);
        for (std::size_t i = 1; i < records.size(); ++i) {
            ASSERT_TRUE(data.AppendRecord(records[i]));
        }
        plotter.SetPlotContext(&settings, &data, &settings.Curves());
    }

    static void StoreRow(const MeasRecord& record) {
        CORecMeas meas;
        meas.Open(CRecordset::dynaset);
        meas.AddNew();
        meas.m_MeasTime = record.GetTime();
        meas.m_MeasNo = record.GetNumber();
        // The fill covers the whole array and the loop then copies the record's SlotCount slots
        // into it.
        meas.m_FilterValues.fill(NoValue);
        for (int slot = 0; slot < MeasRecord::SlotCount; ++slot) {
            meas.m_FilterValues[static_cast<std::size_t>(slot)] = record.GetFilterValue(slot);
        }
        meas.Update();
        CORecEvent events;
        // Events are written apart from the row, each with the record's time, its text, type and
        // value.
        for (const MeasEvent& event : record.Events()) {
            events.WriteEventText(record.GetTime(), event.GetText(), event.GetEventType(),
                                  event.GetEventValue());
        }
    }

    // The plot is Width × Height while the images are one pixel larger, because x runs from 0 to
    // Width and y from 0 to Height inclusive. last receives the last plotted number and stays 0
    // when nothing was plotted.
    std::int32_t Draw(GraphImage& image, int cursorX1 = -1, int cursorX2 = -1) {
        std::int32_t last = 0;
        plotter.DrawCurves(image.surface, QSize(Width, Height), last, cursorX1, cursorX2);
        return last;
    }

    static constexpr int Width = 400;
    static constexpr int Height = 100;
    WindowSettings settings;
    WindowData data;
    CurvePlotter plotter;
};

TEST_F(CurveTest, AMissingValueLeavesAGap) {
    Show(1, 5, {Rec(1, 10), Rec(2, 20), Rec(3, NoValue), Rec(4, 40), Rec(5, 50)});
    GraphImage image(Width + 1, Height + 1);
    EXPECT_EQ(Draw(image), 5);
    // Records 1 to 5 stand at x 0, 100, 200, 300 and 400. Value 10 is y 80 and 20 is y 60, so x 50
    // is y 70; 40 and 50 give y 10 at x 350.
    EXPECT_EQ(image.Pixel(50, 70), Red);  // halfway between 10 and 20
    EXPECT_EQ(image.Pixel(350, 10), Red); // halfway between 40 and 50
    // Record 3 has no value, so both segments touching it, 2 to 3 and 3 to 4, are left out, and no
    // red lies between x 102 and 298.
    EXPECT_FALSE(image.HasColor(Red, 102, 0, 298, Height));
}

TEST_F(CurveTest, ASequenceStopBreaksTheCurvesAndIsMarked) {
    MeasRecord stopped = Rec(3, 30);
    stopped.AddEvent(MeasEvent(EventSequenceStopped, "", 0.0f));
    MeasRecord started = Rec(4, 40);
    started.AddEvent(MeasEvent(EventSequenceStarted, "", 0.0f));
    Show(1, 5, {Rec(1, 10), Rec(2, 20), stopped, started, Rec(5, 50)});
    GraphImage image(Width + 1, Height + 1);
    Draw(image);
    // The stop at 3 (x 200) and the start at 4 (x 300) break the curve between them. Segment 2 to
    // 3 still runs from y 60 to y 40, through (150, 50), and both events draw grey lines in their
    // columns with ticks at the top.
    EXPECT_FALSE(image.HasColor(Red, 202, 0, 298, Height));
    EXPECT_EQ(image.Pixel(150, 50), Red);
    EXPECT_EQ(image.Pixel(200, 90), Grey);
    EXPECT_EQ(image.Pixel(300, 90), Grey);
    EXPECT_EQ(image.Pixel(197, 0), Grey); // the stop's tick points left
    EXPECT_TRUE(image.IsWhite(203, 0));
    EXPECT_EQ(image.Pixel(302, 0), Grey); // the start's tick points right
    EXPECT_TRUE(image.IsWhite(297, 0));
}

TEST_F(CurveTest, SegmentsBeyondOneEndOfTheAxisAreLeftOutOthersAreClipped) {
    struct Case {
        const char* name;
        float from, to;
        bool drawn;
    };
    const Case cases[] = {
        {"both above", 60, 70, false},  {"both below", -10, -20, false},    {"one above", 40, 70, true},
        {"far above", 40, 1e29f, true}, {"across the axis", -10, 60, true},
    };
    char task = 'A';
    // When both values lie on the same side of the 0 to 50 range, the segment is left out. When
    // any part of it falls inside the range, it is drawn and clipped.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case makes a task with a new name, CLIPTSKA to CLIPTSKE, before Show stores its
        // first row there.
        MakeTask(std::string("CLIPTSK") + task++);
        Show(1, 2, {Rec(1, c.from), Rec(2, c.to)});
        GraphImage image(Width + 1, Height + 1);
        // Only the looped cases draw with this clip of the whole image set on the device context.
        image.surface.Dc().IntersectClip(QRect(0, 0, Width + 1, Height + 1));
        Draw(image);
        EXPECT_EQ(image.HasColor(Red, 0, 0, Width, Height), c.drawn);
    }
    // The steep segment from 40 leaves the plot at its top near x = 0.
    MakeTask(std::string("CLIPTSK") + task);
    // The task letter is now F. Value 40 is y 20 at x 0, while 1e29 at x 400 is far above the
    // axis, so the line rises almost straight up and leaves the top before x 2.
    Show(1, 2, {Rec(1, 40), Rec(2, 1e29f)});
    GraphImage image(Width + 1, Height + 1);
    Draw(image);
    EXPECT_EQ(image.Pixel(0, 20), Red);
    EXPECT_EQ(image.Pixel(0, 0), Red);
    EXPECT_FALSE(image.HasColor(Red, 2, 0, Width, Height));
}

TEST_F(CurveTest, TheCursorRedrawDrawsOnlyTheSegmentsAcrossTheCursorColumns) {
    MeasRecord marked = Rec(5, 50);
    marked.AddEvent(MeasEvent(EventUser, "", 0.0f));
    Show(1, 5, {Rec(1, 10), Rec(2, 20), Rec(3, 30), Rec(4, 40), marked});
    GraphImage image(Width + 1, Height + 1);
    // Cursor columns 100 and 140 lie on segments 1 to 2 (x 0 to 100) and 2 to 3 (x 100 to 200), so
    // only these two are drawn. Segments 3 to 4 and 4 to 5 are skipped, yet the event of record 5
    // at x 400 is still drawn.
    Draw(image, 100, 140);
    EXPECT_EQ(image.Pixel(50, 70), Red);
    EXPECT_EQ(image.Pixel(150, 50), Red);
    EXPECT_FALSE(image.HasColor(Red, 201, 0, Width, Height));
    EXPECT_EQ(image.Pixel(Width, 50), 0xC00000u); // events are drawn for every record
}

TEST_F(CurveTest, ManyPointsPerColumnGiveThePictureOfTheFullLine) {
    constexpr int points = 5000;
    std::vector<MeasRecord> records;
    std::uint32_t seed = 12345;
    // A fixed-seed linear congruential sequence gives the same values on every run: (seed >> 8) %
    // 5000 / 100 lies between 0 and 49.99.
    for (int n = 1; n <= points; ++n) {
        seed = seed * 1103515245u + 12345u;
        records.push_back(Rec(n, static_cast<float>((seed >> 8) % 5000) / 100.0f));
    }
    // Index 2000 is measurement 2001; without a value there, the line splits in two parts.
    records[2000].SetFilterValue(0, NoValue);
    Show(1, points, records);
    GraphImage drawn(Width + 1, Height + 1);
    Draw(drawn);

    GraphImage full(Width + 1, Height + 1);
    full.painter.setPen(QPen(QColor(255, 0, 0), 1));
    // The reference draws every segment of both parts with a plain 1-pixel red pen at the rounded
    // positions. With 5000 points over 400 columns, about 12.5 per column, the plotter must still
    // give exactly these pixels.
    for (std::size_t from : {std::size_t{0}, std::size_t{2001}}) {
        const std::size_t to = from == 0 ? 2000 : records.size();
        QPolygon line;
        for (std::size_t i = from; i < to; ++i) {
            const double x = SpanFraction(records[i].GetNumber(), 1, points) * Width;
            const double y = Height - Height * SpanFraction(records[i].GetFilterValue(0), 0.0, 50.0);
            line << QPoint(ToPixel(x), ToPixel(y));
        }
        for (qsizetype i = 1; i < line.size(); ++i) {
            full.painter.drawLine(line[i - 1], line[i]);
        }
    }
    int differing = 0;
    for (int y = 0; y <= Height; ++y) {
        for (int x = 0; x <= Width; ++x) {
            if (drawn.Pixel(x, y) != full.Pixel(x, y)) {
                // Only the first ten differences are reported, to keep the output short, but every
                // one is counted.
                if (differing++ < 10) {
                    ADD_FAILURE() << "differs at " << x << "," << y << ": " << drawn.Pixel(x, y) << " "
                                  << full.Pixel(x, y);
                }
            }
        }
    }
    EXPECT_EQ(differing, 0);
}

TEST_F(CurveTest, EventMarksAndAlarmTriangles) {
    MeasRecord user = Rec(2, 20, 20);
    user.AddEvent(MeasEvent(EventUser, "", 0.0f));
    MeasRecord events = Rec(3, 20, 20);
    events.AddEvent(MeasEvent(EventUser, "", 0.0f));
    events.AddEvent(MeasEvent(EventNewAirPressure, "", 0.0f));
    MeasRecord alarm = Rec(4, 20, 20);
    MeasEvent onB(EventAlarm, "", 0.0f);
    onB.SetFilterIndex(1);
    alarm.AddEvent(onB);
    MeasRecord missing = Rec(5, 20, NoValue);
    missing.AddEvent(onB);
    // Filter B twice: in ppm on the left axis (0-50) and in ppb on the right axis (0-100000).
    Show(1, 5, {Rec(1, 20, 20), user, events, alarm, missing},
         {Curve(1, 0, 1), Curve(1, 1, 2, GasUnit::Ppb)});
    // Set after Show and before Draw, so the drawing scales the right axis to 100000.
    settings.SetAutoScaleMax(1, 100000.0f);

    // The image is 10 wider and 40 taller, with the origin moved 5 right and 30 down. That leaves
    // room for the event letters above the plot and puts record n at image x 5 + 100·(n − 1).
    GraphImage image(Width + 11, Height + 41);
    image.surface.MoveOrigin(5, 30);
    Draw(image);
    // Both lines stand at x 200; the air pressure's, drawn last, covers the user event's.
    EXPECT_EQ(image.Pixel(205, 30 + 90), 0x00C000u);
    EXPECT_TRUE(image.HasColor(0x00C000, 195, 0, 215, 29)); // "N" above the plot
    EXPECT_EQ(image.Pixel(105, 30 + 90), 0xC00000u);
    EXPECT_TRUE(image.HasColor(0xC00000, 95, 0, 115, 29)); // "U" above the plot
    EXPECT_TRUE(image.AllWhite(120, 0, 190, 29));
    // The alarm's triangles point at each curve's value at x 300.
    EXPECT_EQ(image.Pixel(305, 30 + 60 - 1), Red);
    // On the left axis, 20 ppm of 0 to 50 is y 60. On the right axis, 20 ppm is 20000 ppb, a fifth
    // of 100000, so y 80. Each triangle fills the pixels just above its curve's height, at x 305.
    EXPECT_EQ(image.Pixel(305, 30 + 80 - 1), Red);
    EXPECT_EQ(image.Pixel(305, 30 + 60 - 3 + 0), Red);
    // None for the alarm whose value is missing.
    EXPECT_FALSE(image.HasColor(Red, 395, 30, 415, 30 + Height));
}

TEST_F(CurveTest, MoreCurvesThanEverBeforeAllGetTheirPens) {
    std::vector<CurveEntry> curves;
    for (int i = 0; i < 60; ++i) {
        curves.push_back(Curve(0, 0, i % 7));
    }
    // All 60 curves lie at value 25 (y 50). The pixel at (200, 50) shows the last curve's user
    // colour, so it gets its own pen and is drawn over the rest.
    curves.back().SetUserColor(0x123456);
    Show(1, 2, {Rec(1, 25), Rec(2, 25)}, curves);
    GraphImage image(Width + 1, Height + 1);
    Draw(image);
    EXPECT_EQ(image.Pixel(200, 50), 0x123456u);
}

TEST_F(CurveTest, AnEmptyWindowDrawsNothing) {
    Show(1, 5, {});
    GraphImage image(Width + 1, Height + 1);
    // last starts at 17, so any write to it would show; with no records, DrawCurves leaves both it
    // and the image untouched.
    std::int32_t last = 17;
    plotter.DrawCurves(image.surface, QSize(Width, Height), last, -1, -1);
    EXPECT_EQ(last, 17);
    EXPECT_TRUE(image.AllWhite(0, 0, Width, Height));
}

TEST_F(CurveTest, LegendRowsShowAPenSampleBesideEachLabel) {
    Show(1, 2, {}, {Curve(0, 0, 0), Curve(2, 0, 1), Curve(4, 0, 2)});
    GraphImage image(300, 80);
    Legend legend;
    legend.SetLineHeight(16);
    const std::uint32_t colors[] = {Red, Green, Blue};
    for (int row = 0; row < 3; ++row) {
        legend.SetEntry(row, &settings.Curves()[static_cast<std::size_t>(row)]);
        legend.DrawLeftEntry(image.surface, QSize(300, 80));
    }
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        // Row r's sample line lies at y 14 + 16·r, with a line height of 16. It spans x 6 to 21,
        // the pixel 3 above it is white, and the label starts from x 28.
        const int y = 14 + 16 * row;
        EXPECT_EQ(image.Pixel(6, y), colors[row]);
        EXPECT_EQ(image.Pixel(21, y), colors[row]);
        EXPECT_TRUE(image.IsWhite(6, y - 3));
        EXPECT_FALSE(image.AllWhite(28, y - 6, 299, y + 6)); // the label
    }

    GraphImage right(300, 40);
    legend.SetEntry(0, &settings.Curves()[0]);
    legend.DrawRightEntry(right.surface, QSize(300, 40));
    const int text =
        right.surface.TextExtent("A: " + settings.Curves()[0].GetCurveGasName() + " (ppm)").width();
    // The right entry is right-aligned. The text ends 6 pixels from the right edge, and the pen
    // sample ends just left of x 300 − 12 − text, leaving a white gap before the label.
    EXPECT_EQ(right.Pixel(300 - 12 - text - 1, 14), Red);
    EXPECT_TRUE(right.IsWhite(300 - 12 - text + 1, 14));
    EXPECT_FALSE(right.AllWhite(300 - 6 - text, 8, 299 - 6, 20));
}

TEST_F(CurveTest, ARedrawFollowsTheAxesAndNewRecords) {
    Show(1, 3, {Rec(1, 10), Rec(2, 20)});
    GraphImage first(Width + 1, Height + 1);
    Draw(first);
    EXPECT_EQ(first.Pixel(100, 70), Red); // halfway between 10 and 20 of 0-50

    settings.SetAutoScaleMax(0, 100.0f);
    GraphImage rescaled(Width + 1, Height + 1);
    Draw(rescaled);
    // With the axis at 0 to 100, values 10 and 20 are y 90 and 80, so x 100 is y 85. The old y 70
    // is blank, so the redraw used the new maximum.
    EXPECT_EQ(rescaled.Pixel(100, 85), Red);
    EXPECT_TRUE(rescaled.IsWhite(100, 70));

    ASSERT_TRUE(data.AppendRecord(Rec(3, 100)));
    GraphImage appended(Width + 1, Height + 1);
    EXPECT_EQ(Draw(appended), 3);
    // Record 3 is x 400 at y 0. Halfway from 20 (y 80) is x 300, y 40, and Draw now reports 3 as
    // the last plotted.
    EXPECT_EQ(appended.Pixel(300, 40), Red); // halfway between 20 and 100
}

TEST(EventMarkShapes, TrianglesPointWhereTheyShouldAndGrowOnAPrinter) {
    GraphImage image(60, 60);
    // The left triangle's body lies right of its point: x 12 is red, x 8 is white.
    DrawLeftTriangle(image.dc, 10, 10, Red);
    EXPECT_EQ(image.Pixel(12, 10), Red);
    EXPECT_TRUE(image.IsWhite(8, 10));
    // The list triangle at (30, 10) lies above its point, reaching x 26 at y 6, with nothing at y
    // 12.
    DrawListTriangle(image.dc, 30, 10, Red);
    EXPECT_EQ(image.Pixel(30, 6), Red);
    EXPECT_EQ(image.Pixel(26, 6), Red); // 5 pixels to each side
    EXPECT_TRUE(image.IsWhite(30, 12));
    // MoveOrigin shifts the surface, so DrawDownTriangle at (10, 10) lands at image (10, 40) and
    // fills the pixels above it.
    image.surface.MoveOrigin(0, 30);
    DrawDownTriangle(image.surface, 10, 10, Red);
    EXPECT_EQ(image.Pixel(10, 38), Red);
    EXPECT_TRUE(image.IsWhite(10, 42));

    // At 600 dpi the same triangle is scaled up in printer pixels.
    GraphImage printer(80, 80, true, 600);
    DrawDownTriangle(printer.surface, 40, 40, Red);
    EXPECT_EQ(printer.Pixel(40 - 20, 40 - 22), Red); // 23 printer pixels to each side
    EXPECT_TRUE(printer.IsWhite(40 - 20, 40 - 30));

    GraphImage row(200, 40);
    // The letter's pixels, within 0x10 per channel of the colour, lie right of x 14; the strip
    // from 0 to 14 stays white.
    DrawRowEventMark("U", 0xC00000, 10, 20, row.dc, row.dc.Font());
    EXPECT_TRUE(row.HasColor(0xC00000, 15, 10, 40, 30, 0x10));
    EXPECT_TRUE(row.AllWhite(0, 0, 14, 39));
}

} // namespace
