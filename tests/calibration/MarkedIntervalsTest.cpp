#include "MarkedIntervals.h"

#include "CalibrationSequenceSettings.h"
#include "CalibrationTaskFixture.h"
#include "CursorSource.h"
#include "GraphImage.h"
#include "MarkDrawing.h"
#include "NotificationHub.h"
#include "WindowData.h"
#include "WindowDefinition.h"
#include "WindowValueForm.h"

#include <memory>

namespace {

constexpr const char* Start = "2026-03-02 10:00:00";

// A calibration task with five sequences of ten measurements each (one a minute): zero point,
// humidity interference that also serves as humidity span, a one-point span of filter B, and a
// two-point span of B at low and at high concentration. Filter A's signal of measurement n is
// n × 1000 µV, the temperature 21.5 °C. A graphic window is the source of the Cursor Values window.
class MarkedIntervalsTest : public CalibrationTaskFixture {
protected:
    void SetUp() override {
        CalibrationTaskFixture::SetUp();
        std::vector<CalibrationSequenceRow> rows =
            TenMeasurementSequences({CaliMode::ZeroPoint, CaliMode::HumidityInterference,
                                     CaliMode::OnePointSpan, CaliMode::TwoPointSpan, CaliMode::TwoPointSpan},
                                    TimeOf(1), 4);
        // The last sequence stopped before its last two measurements.
        rows[4].stopTime = TimeOf(48);
        WriteSequences(rows);
        CORecMeas meas(MeasRecord::SlotCount);
        meas.Open(CRecordset::dynaset);
        for (std::int32_t n = 1; n <= 50; ++n) {
            meas.AddNew();
            meas.m_MeasTime = TimeOf(n);
            meas.m_MeasNo = n;
            meas.m_FilterValues.fill(NoValue);
            meas.m_FilterValues[0] = static_cast<float>(n * 1000);
            meas.m_FilterValues[6] = 21.5f;
            meas.Update();
        }
        meas.Close();
        // The window's query reads the temperature column of the program's form.
        InstallWindowValueForm(std::make_unique<SignalValueForm>());
        data = std::make_unique<WindowData>();
        window = std::make_unique<WindowDefinition>(WindowKind::Graphic);
        CursorSourceInstance().SetCursorWindowOpen(true);
        CursorSourceInstance().SetCursorSource(window.get());
    }
    void TearDown() override {
        CursorSourceInstance().ReleaseCursorSource(window.get());
        CursorSourceInstance().SetCursorWindowOpen(false);
        data->CloseData();
        window.reset();
        InstallWindowValueForm(nullptr);
        GetMarkedIntervals().UnmarkAllIntervals();
        CalibrationTaskFixture::TearDown();
    }

    static std::time_t TimeOf(std::int32_t number) { return At(Start) + (number - 1) * 60; }

    // Sets the window's cursors and loads its data, as a cursor drag ends.
    void Cursors(std::int32_t from, std::int32_t to) {
        WindowSettings& settings = window->Settings();
        settings.SetNumberMode(true);
        settings.SetRangeFirstNum(1);
        settings.SetRangeLastNum(60);
        settings.ClearCursors();
        settings.SetCursorFrom(from);
        settings.SetCursorTo(to);
        data->AttachSettings(settings);
        settings.AnalyseWindowData(*data);
    }

    static std::pair<std::int32_t, std::int32_t> Numbers(const MarkedRecords& records) {
        return {records.start.GetNumber(), records.end.GetNumber()};
    }

    std::unique_ptr<WindowDefinition> window;
    std::unique_ptr<WindowData> data;
    MarkedIntervals& marks = GetMarkedIntervals();
};

using Pair = std::pair<std::int32_t, std::int32_t>;

TEST_F(MarkedIntervalsTest, EachMarkingIsStoredByTheCalibrationModeOfItsSequence) {
    Cursors(2, 5);
    marks.MarkInterval();
    Cursors(3, 7); // the same kind again: only the second counts
    marks.MarkInterval();
    EXPECT_EQ(Numbers(marks.ZeroPoint()), Pair(3, 7));
    EXPECT_EQ(marks.ZeroPoint().end.GetTime(), TimeOf(7));
    // Signals in volts, the temperature in kelvin.
    EXPECT_FLOAT_EQ(marks.ZeroPoint().average.GetFilterValue(0), 0.005f);
    EXPECT_FLOAT_EQ(marks.ZeroPoint().average.GetFilterValue(6), 294.65f);
    // Filter B has no value between the cursors: no average is stored for it.
    EXPECT_TRUE(IsNoValue(marks.ZeroPoint().average.GetFilterValue(1)));

    Cursors(12, 15); // humidity interference that also serves as humidity span
    marks.MarkInterval();
    EXPECT_EQ(Numbers(marks.HumidityInterference()), Pair(12, 15));
    EXPECT_EQ(Numbers(marks.HumiditySpan()), Pair(12, 15));
    EXPECT_TRUE(marks.HumidityIntervalsShared());

    Cursors(33, 36); // two-point low of B
    marks.MarkInterval();
    Cursors(22, 25); // one-point span of B clears the low interval
    marks.MarkInterval();
    EXPECT_EQ(Numbers(marks.SpanHigh(1)), Pair(22, 25));
    EXPECT_FALSE(marks.SpanLow(1).IsMarked());
    Cursors(34, 38); // a low interval leaves the high one
    marks.MarkInterval();
    EXPECT_EQ(Numbers(marks.SpanLow(1)), Pair(34, 38));
    EXPECT_EQ(Numbers(marks.SpanHigh(1)), Pair(22, 25));
    Cursors(44, 47);
    marks.MarkInterval();
    EXPECT_EQ(Numbers(marks.SpanHigh(1)), Pair(44, 47));

    const MarkedIntervalSet set = marks.ToIntervalSet();
    EXPECT_EQ(set.zeroPoint.startNumber, 3);
    EXPECT_DOUBLE_EQ(set.spanLow[1].average.Signal(0), static_cast<double>(0.036f));
    EXPECT_FALSE(set.spanHigh[0].IsMarked());
    EXPECT_TRUE(sink->Ids().empty());
}

TEST_F(MarkedIntervalsTest, IntervalsThatCannotBeMarkedLeaveEveryMarkAsItWas) {
    Cursors(2, 5);
    marks.MarkInterval();
    struct Case {
        const char* name;
        bool cursorWindowOpen;
        std::int32_t from, to;
        std::vector<int> messages;
    };
    const Case cases[] = {
        {"two sequences", true, 8, 12, {191}},
        {"no left cursor", true, 0, 5, {192}},
        {"Cursor Values window closed", false, 3, 5, {192}},
        {"after the last sequence's stop", true, 49, 50, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sink->shown.clear();
        CursorSourceInstance().SetCursorWindowOpen(c.cursorWindowOpen);
        Cursors(c.from, c.to);
        marks.MarkInterval();
        EXPECT_EQ(sink->Ids(), c.messages);
        EXPECT_EQ(Numbers(marks.ZeroPoint()), Pair(2, 5));
        EXPECT_FALSE(marks.SpanHigh(1).IsMarked());
    }
}

TEST_F(MarkedIntervalsTest, UnmarkAllAndANewTaskForgetTheIntervalsButKeepTheAverages) {
    NotificationHub hub;
    hub.Attach(&marks);
    for (const bool byHub : {false, true}) {
        SCOPED_TRACE(byHub ? "hub code 0" : "Unmark All");
        Cursors(2, 5);
        marks.MarkInterval();
        Cursors(12, 15);
        marks.MarkInterval();
        if (byHub) {
            hub.Post(NotifyNewData);
            EXPECT_TRUE(marks.ZeroPoint().IsMarked());
            hub.Post(NotifyTaskChanged);
        } else {
            marks.UnmarkAllIntervals();
        }
        EXPECT_FALSE(marks.ZeroPoint().IsMarked() || marks.HumiditySpan().IsMarked() ||
                     marks.HumidityInterference().end.HasNumber());
        EXPECT_FLOAT_EQ(marks.ZeroPoint().average.GetFilterValue(0), 0.0035f);
        EXPECT_FALSE(marks.ToIntervalSet().zeroPoint.IsMarked());
    }
    hub.Detach(&marks);
}

TEST_F(MarkedIntervalsTest, MarksAreDrawnInGreenIntoGraphsAndTables) {
    Cursors(11, 15);
    marks.MarkInterval(); // "HIS" at 11 and 15
    Cursors(31, 35);
    marks.MarkInterval(); // "SLB" at 31 and 35

    // A plot 400 × 200 at (50, 40) over the numbers 1 to 41: measurement 11 lies at x 100.
    {
        GraphImage picture(500, 300);
        window->Settings().SetRangeLastNum(41);
        picture.surface.MoveOrigin(50, 40);
        DrawMarkedIntervalsInGraph(marks, 400, 200, window->Settings(), picture.surface);
        EXPECT_EQ(picture.Pixel(150, 100), MarkColor);
        EXPECT_EQ(picture.Pixel(150, 34), MarkColor);  // the line reaches 6 pixels above the plot
        EXPECT_TRUE(picture.IsWhite(150, 238));        // and ends on the tick
        EXPECT_EQ(picture.Pixel(147, 237), MarkColor); // the tick 3 pixels above the bottom
        EXPECT_EQ(picture.Pixel(153, 237), MarkColor);
        EXPECT_TRUE(picture.IsWhite(154, 237));
        EXPECT_FALSE(picture.AllWhite(130, 10, 170, 33)); // the label above
        EXPECT_EQ(picture.Pixel(350, 100), MarkColor);    // measurement 31
        EXPECT_TRUE(picture.AllWhite(0, 50, 149, 236));   // nothing left of the first mark
    }
    // A table of the measurements 30 to 50 with rows 10 pixels high: the start of 31 lies on row 3.
    {
        GraphImage picture(500, 300);
        DrawMarkedIntervalsInTable(marks, {30, 50}, 10, 200, picture.dc, picture.dc.Font());
        const int y = 3 * 10 + 5 - 1;
        EXPECT_EQ(picture.Pixel(3, y), MarkColor);
        EXPECT_EQ(picture.Pixel(202, y), MarkColor);
        EXPECT_EQ(picture.Pixel(3, y - 3), MarkColor);
        EXPECT_EQ(picture.Pixel(202, y + 3), MarkColor);
        EXPECT_FALSE(picture.AllWhite(205, y - 8, 300, y + 8)); // the label
        const int endY = (35 - 30 + 3) * 10 + 5 - 1;
        EXPECT_EQ(picture.Pixel(100, endY), MarkColor);
        // The humidity marks lie before the first row.
        EXPECT_TRUE(picture.AllWhite(0, 0, 202, y - 4));
    }
    // Marks lie only on the edges of the rows a table shows: a table of the measurements 30 to 33
    // has the start of 31 but not the end of 35, which lies below its last row; a table without
    // rows has none.
    {
        GraphImage picture(500, 300);
        DrawMarkedIntervalsInTable(marks, {30, 33}, 10, 200, picture.dc, picture.dc.Font());
        const int y = 3 * 10 + 5 - 1;
        EXPECT_EQ(picture.Pixel(3, y), MarkColor);
        EXPECT_TRUE(picture.AllWhite(0, y + 12, 499, 299)); // below the start and its label
    }
    {
        GraphImage picture(500, 300);
        DrawMarkedIntervalsInTable(marks, {0, -1}, 10, 200, picture.dc, picture.dc.Font());
        EXPECT_TRUE(picture.AllWhite(0, 0, 499, 299));
    }
}

// A mark outside the window's range is not drawn: neither its line nor its label falls on the
// value axis's labels left of the plot, or right of it.
TEST_F(MarkedIntervalsTest, MarksOutsideTheRangeAreNotDrawnBesideThePlot) {
    Cursors(11, 15);
    marks.MarkInterval(); // "HIS" at 11 and 15
    Cursors(31, 43);
    marks.MarkInterval(); // "SLB" at 31 and 43
    // A plot 400 × 200 at (50, 40) over the numbers 13 to 41: measurement 11 would lie at x -28,
    // 43 at x 428.
    GraphImage picture(500, 300);
    window->Settings().SetRangeFirstNum(13);
    window->Settings().SetRangeLastNum(41);
    picture.surface.MoveOrigin(50, 40);
    DrawMarkedIntervalsInGraph(marks, 400, 200, window->Settings(), picture.surface);
    EXPECT_TRUE(picture.AllWhite(0, 0, 49, 299));
    EXPECT_TRUE(picture.AllWhite(451, 0, 499, 299));
    EXPECT_EQ(picture.Pixel(50 + 28, 100), MarkColor); // measurement 15 is inside
}

} // namespace
