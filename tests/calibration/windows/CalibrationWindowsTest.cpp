/*
 * Drives the calibration windows through their visible behaviour against the data set up by
 * CalibrationWindowsFixture: graphic and numeric views over numbered measurements, the cursor and
 * status views, the property sheets and the stored window layout. Most tests build a shown
 * CGraphView with Graph(), which also registers it as the cursor source. They then drag the
 * cursors with synthetic mouse events and send calibration commands, checking the shared
 * MarkedIntervals, the calculated CalibrationValues, messages collected by the fixture's sink and
 * the rendered pixels. The live subclass also posts new measurements through the notification hub
 * so that views which follow the newest measurement move on with it.
 */
#include "CGraphView.h"
#include "CalibrationCalculator.h"
#include "CalibrationCurrentSequence.h"
#include "CalibrationStatusView.h"
#include "CalibrationViewForm.h"
#include "CalibrationWindowSheets.h"
#include "CalibrationWindowsFixture.h"
#include "CurveListBox.h"
#include "DataComboBox.h"
#include "MeasurementStore.h"
#include "ModalEditFlag.h"
#include "NotificationHub.h"
#include "NumView.h"
#include "TaskViews.h"
#include "WindowLayoutStore.h"
#include "WindowPropertySheets.h"
#include "WindowValueForm.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>

namespace {

// Colour value in which marked intervals are drawn; MarkedAt compares plot pixels against it after
// ColorFromValue.
constexpr std::uint32_t MarkGreen = 0x008000;

class CalibrationWindowsTest : public CalibrationWindowsFixture {
protected:
    // Builds a record carrying only a number and that number's time, enough for RecordX to place
    // it on the plot.
    static MeasRecord Numbered(std::int32_t number) {
        MeasRecord record;
        record.SetNumber(number);
        record.SetTime(TimeOf(number));
        return record;
    }

    // A shown graphic window over the measurements 1 to 60, by number.
    std::unique_ptr<CGraphView> Graph() {
        // The range is set before the view is shown, and the data is reloaded and redrawn only
        // after exposure, so PlotRect and RecordX are valid for the mouse helpers.
        auto view = std::make_unique<CGraphView>();
        WindowSettings& settings = view->Settings();
        settings.SetRangeFirstNum(1);
        settings.SetRangeLastNum(Measurements);
        view->resize(700, 450);
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        view->ReloadData();
        view->RedrawNow(true);
        // Registering the view as cursor source lets the cursor view and the MarkInterval command
        // read this graph's cursors.
        CursorSourceInstance().SetCursorSource(&view->Definition());
        return view;
    }

    // Sends one mouse event to the viewport at the plot column of measurement number, at the
    // plot's vertical centre; press and move carry the left button as held, release carries no
    // held buttons.
    static void Mouse(CGraphView& view, QEvent::Type type, std::int32_t number) {
        const QRect plot = view.PlotRect();
        // RecordX is relative to the plot, so the plot's left edge is added to get viewport
        // coordinates.
        const QPoint point(plot.left() + view.RecordX(Numbered(number)), plot.center().y());
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, point, view.viewport()->mapToGlobal(point), Qt::LeftButton, buttons, {});
        QCoreApplication::sendEvent(view.viewport(), &event);
    }

    // Drags the cursors from one measurement to another, as the user does.
    static void DragCursors(CGraphView& view, std::int32_t from, std::int32_t to) {
        // Puts the window's activation ten seconds in the past so the press is not taken as coming
        // right after activation.
        view.SetActivationTime(std::chrono::steady_clock::now() - std::chrono::seconds(10));
        Mouse(view, QEvent::MouseButtonPress, from);
        Mouse(view, QEvent::MouseMove, to);
        Mouse(view, QEvent::MouseButtonRelease, to);
    }

    // Draws the graph without the cursor lines, which lie on the marks of the last interval.
    static void RedrawWithoutCursors(View& view) {
        // The cursor window is reopened after the redraw so later drags and commands still find it
        // open.
        CursorSourceInstance().SetCursorWindowOpen(false);
        view.RedrawNow(true);
        CursorSourceInstance().SetCursorWindowOpen(true);
    }

    // Whether the mark colour lies on the plot's column of the measurement.
    static bool MarkedAt(const CGraphView& view, std::int32_t number) {
        // Samples the single pixel column at the measurement's x over the whole plot height.
        const QRect plot = view.PlotRect();
        const int x = plot.left() + view.RecordX(Numbered(number));
        const QColor green = ColorFromValue(MarkGreen);
        int count = 0;
        for (int y = plot.top(); y <= plot.bottom(); ++y) {
            count += view.Surface().pixelColor(x, y) == green ? 1 : 0;
        }
        // A majority of the column must be green, e.g. more than 200 of a 400-pixel-high plot, so
        // a curve crossing the column or a stray pixel does not count as a mark.
        return count > plot.height() / 2;
    }

    // Reduces a marked interval to its start and end measurement numbers for comparison with a
    // Pair.
    static std::pair<std::int32_t, std::int32_t> Numbers(const MarkedRecords& records) {
        return {records.start.GetNumber(), records.end.GetNumber()};
    }

    // Reference to the shared marked intervals, bound once per test; every test reads and changes
    // the same object.
    MarkedIntervals& marks = GetMarkedIntervals();
};

using Pair = std::pair<std::int32_t, std::int32_t>;

TEST_F(CalibrationWindowsTest, ANewGraphShowsTheMeasuredChannelsAndTheTemperatureInTheirUnits) {
    const std::unique_ptr<CGraphView> view = Graph();
    // A default-constructed WindowSettings, not the view's, shows the defaults a new window starts
    // with.
    const WindowSettings fresh;
    EXPECT_TRUE(fresh.IsNumberMode());
    EXPECT_EQ(fresh.GetRangeLastNum(), 10); // the zero-point sequence's last measurement
    // The default range holds 100 measurements: -89 to 10 inclusive is 10 - (-89) + 1.
    EXPECT_EQ(fresh.GetRangeFirstNum(), -89);
    struct Expected {
        int channel, axis, color;
        UnitCode unit;
        const char* listText;
    };
    // D is not installed, C holds the catch-all filter.
    const Expected expected[] = {{0, 0, 0, 1, "A: CO2 (\xC2\xB5V)"},
                                 {1, 0, 1, 1, "B: UA0947 (\xC2\xB5V)"},
                                 {4, 0, 4, 1, "E: UA0953 (\xC2\xB5V)"},
                                 {5, 0, 5, 1, "W: Water Vapour (\xC2\xB5V)"},
                                 {6, 1, 6, 1,
                                  "Temperature (\xC2\xB0"
                                  "C)"}};
    // Entries are checked in order, so the curve list must match both the count and the sequence
    // of the table; the colour number equals the channel index in each row.
    ASSERT_EQ(fresh.Curves().size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const CurveEntry& curve = fresh.Curves()[i];
        SCOPED_TRACE(expected[i].listText);
        EXPECT_EQ(curve.GetFilter(), expected[i].channel);
        EXPECT_EQ(curve.GetAxis(), expected[i].axis);
        EXPECT_EQ(curve.GetColorNum(), expected[i].color);
        EXPECT_EQ(curve.GetUnit(), expected[i].unit);
        EXPECT_EQ(CCurveListBox::EntryText(curve).toStdString(), expected[i].listText);
    }
    // The temperature curve is black, on the right axis.
    EXPECT_EQ(fresh.Curves().back().GetColor(), 0x000000u);

    // The units convert the stored µV and °C.
    const WindowValueForm& form = GetWindowValueForm();
    const DisplayUnitSettings units = form.CurrentUnits();
    // Unit 0 of a signal channel is mV: 1234 µV / 1000 = 1.234.
    EXPECT_FLOAT_EQ(form.ConvertToUnit(1234.0f, 0, 0, units), 1.234f);
    // For the temperature channel 6, unit 0 is kelvin: 21.5 + 273.15 = 294.65.
    EXPECT_FLOAT_EQ(form.ConvertToUnit(21.5f, 6, 0, units), 294.65f);
    // Unit 2 is °F: 21.5 × 1.8 + 32 = 70.7.
    EXPECT_FLOAT_EQ(form.ConvertToUnit(21.5f, 6, 2, units), 70.7f);
    EXPECT_EQ(CurveEntry().GetUnit(), 1); // a bare curve counts in µV
}

TEST_F(CalibrationWindowsTest, TheNumericWindowHeadsItsColumnsWithTheChannelLabelsAndUnits) {
    // Curves()[4] is the fifth curve, the temperature, since the curve list skips the channels C
    // and D.
    auto view = std::make_unique<CNumView>();
    WindowSettings& settings = view->Settings();
    settings.SetRangeFirstNum(1);
    settings.SetRangeLastNum(12);
    settings.Curves()[0].SetUnit(0); // A in mV
    settings.Curves()[4].SetUnit(2); // the temperature in °F
    view->resize(900, 400);
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    view->ReloadData();
    // The copy puts an SVG picture on the clipboard; its text is searched for column headings and
    // formatted values.
    view->OnEditCopy();
    const QMimeData* data = QApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    // Reads the "image/svg+xml" format, so the check depends on the view offering that MIME type.
    const QString picture = QString::fromUtf8(data->data(QStringLiteral("image/svg+xml")));
    for (const char* text : {"A: CO2", "[mV]", "B: UA0947", "[\xC2\xB5V]", "W: Water Vapour", "Temperature",
                             "[\xC2\xB0"
                             "F]",
                             "500.000", "4.000e+", "86.0"}) {
        EXPECT_TRUE(picture.contains(QString::fromUtf8(text))) << text;
    }
    // B has no value in measurements 6 to 10.
    EXPECT_TRUE(picture.contains(QStringLiteral("n/a")));
}

// The mode a marked interval takes comes from the sequence the cursors fall in; the cases run in
// order, and later cases overwrite or clear marks made by earlier ones.
TEST_F(CalibrationWindowsTest, MarkingByCursorsInEachCalibrationModeStoresAndDrawsTheMarks) {
    const std::unique_ptr<CGraphView> view = Graph();
    struct Case {
        const char* mode;
        std::int32_t from, to;
        std::function<Pair()> marked;
    };
    const Case cases[] = {
        {"zero point", 2, 5, [this] { return Numbers(marks.ZeroPoint()); }},
        {"humidity interference, also the span", 12, 15, [this] { return Numbers(marks.HumiditySpan()); }},
        {"two-point low of B", 33, 36, [this] { return Numbers(marks.SpanLow(1)); }},
        {"one-point span of B", 22, 25, [this] { return Numbers(marks.SpanHigh(1)); }},
        {"two-point high of B", 42, 45, [this] { return Numbers(marks.SpanHigh(1)); }},
        {"humidity span", 52, 55, [this] { return Numbers(marks.HumiditySpan()); }},
    };
    // Each case drags, marks, checks the stored interval, then redraws without cursors so the
    // green pixels come only from the stored marks.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        DragCursors(*view, c.from, c.to);
        EXPECT_TRUE(view->OnCommand(CalibrationWindowCommand::MarkInterval));
        EXPECT_EQ(c.marked(), Pair(c.from, c.to));
        RedrawWithoutCursors(*view);
        EXPECT_TRUE(MarkedAt(*view, c.from));
        EXPECT_TRUE(MarkedAt(*view, c.to));
    }
    // The one-point span cleared the low interval of B; the humidity interference kept its own.
    EXPECT_FALSE(marks.SpanLow(1).IsMarked());
    // The humidity span case (52 to 55) replaced HumiditySpan, yet the interference interval stays
    // at 12 to 15.
    EXPECT_EQ(Numbers(marks.HumidityInterference()), Pair(12, 15));
    EXPECT_FALSE(MarkedAt(*view, 33));
    // No message may have been posted by any of the six successful marks.
    EXPECT_TRUE(sink->Ids().empty());

    // Cursors in two sequences: message 191 and nothing changes.
    DragCursors(*view, 8, 13);
    view->OnCommand(CalibrationWindowCommand::MarkInterval);
    EXPECT_EQ(sink->Ids(), std::vector<int>{191});
    EXPECT_EQ(Numbers(marks.ZeroPoint()), Pair(2, 5));

    // Unmark All takes every mark out of the graph.
    UnmarkAllCommand();
    RedrawWithoutCursors(*view);
    EXPECT_FALSE(MarkedAt(*view, 2));
    EXPECT_FALSE(MarkedAt(*view, 52));
}

// The numeric view is shown before its cursors are set directly through the settings rather than
// by dragging.
TEST_F(CalibrationWindowsTest, TheNumericWindowDrawsTheMarksOnItsRowsAndTakesTheCalibrationCommands) {
    auto view = std::make_unique<CNumView>();
    view->Settings().SetRangeFirstNum(1);
    view->Settings().SetRangeLastNum(20);
    view->resize(900, 600);
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    CursorSourceInstance().SetCursorSource(&view->Definition());
    WindowSettings& settings = view->Settings();
    settings.SetCursorFrom(2);
    settings.SetCursorTo(5);
    view->ReloadData();
    EXPECT_TRUE(view->OnCommand(CalibrationWindowCommand::MarkInterval));
    EXPECT_EQ(Numbers(marks.ZeroPoint()), Pair(2, 5));
    RedrawWithoutCursors(*view);
    // Row height converts measurement numbers to pixel rows; x = 10 is sampled near the left edge.
    const int h = view->RowHeight();
    const QColor green = ColorFromValue(MarkGreen);
    // The start line lies on the row of measurement 2, the end line below the row of 5.
    for (const auto& [number, end] : {std::pair{2, 0}, std::pair{5, 1}}) {
        // The row index is offset by two before the first shown number, and the end line one row
        // further; e.g. with FirstNumber 1 and h = 20, measurement 2's start gives (2 - 1 + 2) ×
        // 20 + 10 - 1 = 69.
        const int y = (number - view->FirstNumber() + 2 + end) * h + h / 2 - 1;
        EXPECT_EQ(view->Surface().pixelColor(10, y), green) << number;
    }
    // The range commands answer to the calibration numbers.
    CommandState zoomIn(CalibrationWindowCommand::ZoomIn);
    // OnUpdateCommand reports whether the command applies; ZoomIn has to answer true for this
    // view.
    EXPECT_TRUE(view->OnUpdateCommand(zoomIn));
    EXPECT_TRUE(view->OnCommand(CalibrationWindowCommand::ScrollToLast));
    // Scrolling to the last moves the range end to the newest measurement, Measurements.
    EXPECT_EQ(settings.GetRangeLastNum(), Measurements);
}

TEST_F(CalibrationWindowsTest, CalculateUsesTheMarkedAveragesAndRefusesAChannelWithoutValues) {
    const std::unique_ptr<CGraphView> view = Graph();
    std::vector<CalibrationMessage> messages;
    // The calculator reports problems through the callback, collected here instead of being shown.
    CalibrationCalculator calculator(monitor.model,
                                     [&messages](const CalibrationMessage& m) { messages.push_back(m); });
    CalibrationValues& values = monitor.model.GetCalibrationValues();

    DragCursors(*view, 2, 5);
    view->OnCommand(CalibrationWindowCommand::MarkInterval);
    const IntervalAverage average = marks.ToIntervalSet().zeroPoint.average;
    // The average is compared with a float cast to double, since the signal is kept in float
    // precision.
    EXPECT_DOUBLE_EQ(average.Signal(0), static_cast<double>(0.5f));
    // 303.15 K is 30 °C.
    EXPECT_NEAR(average.Temperature(), 303.15, 1e-4);
    EXPECT_TRUE(calculator.CalculateZeroPoint(average));
    // The values of the calculation for these averages (10 K above 20 °C).
    EXPECT_NEAR(values.banks[0].offsetFactor, 0.505663, 1e-5);
    EXPECT_NEAR(values.water.offsetFactor, 0.818833, 1e-5);
    // B's value from the first calculation is kept to prove the second, refused calculation leaves
    // it unchanged.
    const float filterB = values.banks[1].offsetFactor;
    EXPECT_FALSE(IsNoValue(filterB));
    EXPECT_TRUE(messages.empty());

    // Between 6 and 9 filter B has no value: no average is stored for it, and the calculation
    // refuses B by name and keeps its value while A is calculated again.
    values.banks[0].offsetFactor = NoValue;
    DragCursors(*view, 6, 9);
    view->OnCommand(CalibrationWindowCommand::MarkInterval);
    // Filter B in slot 1 carries NoValue in the stored average for 6 to 9.
    EXPECT_TRUE(IsNoValue(marks.ZeroPoint().average.GetFilterValue(1)));
    calculator.CalculateZeroPoint(marks.ToIntervalSet().zeroPoint.average);
    ASSERT_EQ(messages.size(), 1u);
    // The message has to name the refused channel; only the letter B is searched for.
    EXPECT_NE(messages[0].text.find('B'), std::string::npos) << messages[0].text;
    EXPECT_EQ(values.banks[1].offsetFactor, filterB);
    EXPECT_NEAR(values.banks[0].offsetFactor, 0.505663, 1e-5);
}

TEST_F(CalibrationWindowsTest, CursorValuesShowTheSlopeAndViewSettingsOpensTheSequenceAtTheCursor) {
    const std::unique_ptr<CGraphView> graph = Graph();
    std::vector<std::int32_t> viewed;
    int modalFlagWhileViewed = 0;
    // The sheet callback records which sequence was opened and the modal-edit flag during the
    // call; returning false acts as cancel.
    links.viewSequenceSheet = [&](CalibrationSequenceSettings& sequence) {
        viewed.push_back(sequence.GetSequenceNumber());
        modalFlagWhileViewed = GetModalEditFlag();
        return false;
    };
    // The cursor view gets the fixture links with this callback, so it must be built after the
    // callback is set.
    const std::unique_ptr<CCursorView> cursor = MakeCalibrationCursorView(links);
    cursor->show();
    const auto text = [&cursor](int id) { return cursor->Item<QLabel>(id)->text(); };

    DragCursors(*graph, 22, 25);
    // The view refreshes only on the HintCursorChanged update, so it is called after each drag.
    cursor->OnUpdate(nullptr, HintCursorChanged, nullptr);
    EXPECT_EQ(text(CCursorView::SlopeHeading), QStringLiteral("Slope"));
    EXPECT_EQ(text(CCursorView::RowLabel(0)), QString::fromUtf8("A: CO2 (\xC2\xB5V)"));
    EXPECT_EQ(text(CCursorView::RowLabel(4)), QString::fromUtf8("Temperature (\xC2\xB0"
                                                                "C)"));
    EXPECT_FALSE(text(CCursorView::RowSlope(0)).isEmpty());
    // Row 5 stays empty because the graph has five curves, rows 0 to 4.
    EXPECT_TRUE(text(CCursorView::RowSlope(5)).isEmpty()); // no sixth curve

    // Both cursors on one measurement: the slope heading stays, its cells are empty.
    DragCursors(*graph, 23, 23);
    cursor->OnUpdate(nullptr, HintCursorChanged, nullptr);
    EXPECT_EQ(text(CCursorView::SlopeHeading), QStringLiteral("Slope"));
    EXPECT_TRUE(cursor->Item(CCursorView::SlopeHeading)->isVisibleTo(cursor.get()));
    EXPECT_TRUE(text(CCursorView::RowSlope(0)).isEmpty());

    // The left cursor at 23 lies in sequence 3, so the sheet is opened for that sequence.
    cursor->OnViewSettings();
    EXPECT_EQ(viewed, std::vector<std::int32_t>{3});
    // The modal-edit flag is 1 while the sheet is open and goes back to 0 after it closes.
    EXPECT_EQ(modalFlagWhileViewed, 1);
    EXPECT_EQ(GetModalEditFlag(), 0);

    // A cursor after the last sequence's stop: message 214.
    graph->Settings().GetLeftCursorRecord() = Numbered(100);
    cursor->OnViewSettings();
    EXPECT_EQ(sink->Ids(), std::vector<int>{214});
    EXPECT_EQ(viewed.size(), 1u);
}

// The sheet of View Settings is read-only: closed with OK it saves nothing, and no database error
// is shown for the looked-up sequence.
TEST_F(CalibrationWindowsTest, ViewSettingsClosedWithOkSavesNothing) {
    const std::unique_ptr<CGraphView> graph = Graph();
    // Returning true acts as closing the sheet with OK.
    links.viewSequenceSheet = [](CalibrationSequenceSettings&) { return true; }; // OK
    const std::unique_ptr<CCursorView> cursor = MakeCalibrationCursorView(links);
    // Sequence rows are read before and after so any write by OK would show in count, stop or
    // mode.
    const std::vector<CalibrationSequenceRow> before = ReadSequences();
    DragCursors(*graph, 22, 25);
    cursor->OnViewSettings();
    EXPECT_TRUE(sink->Ids().empty());
    const std::vector<CalibrationSequenceRow> after = ReadSequences();
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i) {
        EXPECT_EQ(after[i].numCount, before[i].numCount);
        EXPECT_EQ(after[i].stopNum, before[i].stopNum);
        EXPECT_EQ(after[i].caliMode, before[i].caliMode);
    }
}

TEST_F(CalibrationWindowsTest, AxisAndColumnPagesOfferTheChannelsAndFallBackToSignalUnits) {
    WindowSettings settings;
    // The sheet edits a free-standing WindowSettings; EnsureCreated builds the pages before their
    // items are looked up.
    CCalibrationGraphSheet sheet(settings);
    sheet.EnsureCreated();
    sheet.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    // The Interval page takes absolute ends, by time or number, or a recorded sequence.
    EXPECT_NE(sheet.IntervalPage().Item(COXAxisRangePage::SequenceCombo), nullptr);
    // Page 1 is the left-axis page; the Interval page is page 0.
    sheet.SetActivePage(1);
    COYAxisPage& left = sheet.LeftAxisPage();
    auto* channels = dynamic_cast<CDataComboBox*>(left.Item(CurvesPage::GasCombo));
    ASSERT_NE(channels, nullptr);
    QStringList items;
    for (int i = 0; i < channels->count(); ++i) {
        items << channels->itemText(i);
    }
    // The channel combo lists only installed channels with a filter other than the catch-all; C
    // and D are absent.
    EXPECT_EQ(items, (QStringList{"A: CO2", "B: UA0947", "E: UA0953", "W: Water Vapour", "Temperature"}));
    auto* units = dynamic_cast<QComboBox*>(left.Item(CurvesPage::UnitCombo));
    // setCurrentIndex alone does not emit activated, which Qt emits only for user choices, so the
    // signal is emitted by hand to run the page's handlers.
    const auto choose = [](QComboBox* combo, int index) {
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    };
    // The temperature in °F, then a signal channel: µV.
    choose(channels, 4);
    // The temperature offers three units, a signal channel two.
    EXPECT_EQ(units->count(), 3);
    choose(units, 2);
    EXPECT_EQ(left.EditedCurve().GetUnit(), 2);
    choose(channels, 0);
    EXPECT_EQ(units->count(), 2);
    // Switching from the temperature at unit 2 to a signal channel falls back to unit 1, since a
    // signal channel has no unit 2.
    EXPECT_EQ(left.EditedCurve().GetUnit(), 1);
    sheet.close();

    CCalibrationNumSheet numeric(settings);
    numeric.EnsureCreated();
    numeric.show();
    numeric.SetActivePage(1);
    COYAxisPageNum& columns = numeric.ColumnsPage();
    auto* columnChannels = dynamic_cast<QComboBox*>(columns.Item(CurvesPage::GasCombo));
    auto* columnUnits = dynamic_cast<QComboBox*>(columns.Item(CurvesPage::UnitCombo));
    // A µV signal to another signal channel: mV.
    choose(columnChannels, 1);
    choose(columnUnits, 1);
    // Combo index 2 is filter 4, E, because C and D are missing from the list.
    choose(columnChannels, 2);
    EXPECT_EQ(columns.EditedCurve().GetFilter(), 4);
    EXPECT_EQ(columns.EditedCurve().GetUnit(), 0);
    numeric.close();
}

TEST_F(CalibrationWindowsTest, StoredLayoutRowsOpenOnlyTheCalibrationWindowKinds) {
    {
        CORecOpenWindows rows;
        rows.Open(CRecordset::dynaset);
        // Writes one layout row for each window type 0 to 4, with the same rectangle.
        for (std::int16_t type = 0; type <= 4; ++type) {
            rows.AddNew();
            rows.m_ID = type;
            rows.m_WindowType = type;
            rows.m_Left = 10;
            rows.m_Top = 10;
            rows.m_Right = 300;
            rows.m_Bottom = 200;
            rows.Update();
        }
    }
    std::vector<int> sent;
    WindowLayoutStore& store = GetWindowLayoutStore();
    // Connects a command sink that records sent commands and a view list that is always empty.
    store.Connect([&sent](int command) { sent.push_back(command); }, [] { return std::vector<View*>{}; });
    store.RestoreOpenWindows();
    // Disconnecting with empty functions keeps the store from holding lambdas that refer to the
    // local vector after the test.
    store.Connect({}, {});
    // Numeric, graphic and Cursor Values windows, the one furthest back first; no status or
    // alarm window and no message.
    EXPECT_EQ(sent, (std::vector<int>{32784, 32774, 32775}));
    EXPECT_TRUE(sink->Ids().empty());
}

// The status texts list the letter of each bank, or W for water, whose factor holds a value; a
// field with no values is the empty string.
TEST(CalibrationStatus, TheFieldsNameTheFiltersWithWorkingValues) {
    CalibrationValues values;
    const auto texts = [&values] { return FillCalibrationStatus(values, "Idle"); };
    // A fresh CalibrationValues has no values, so the zero-point field is empty.
    EXPECT_EQ(texts().zeroPoint, "");
    values.water.offsetFactor = 0.8f;
    values.banks[1].humidityFactor = 0.1f;
    values.banks[3].humidityFactor = 0.2f;
    EXPECT_EQ(texts().zeroPoint, "W ");
    // Humidity factors of banks give " Interference"; no water span factor yet, so "Span" is
    // absent.
    EXPECT_EQ(texts().humidity, " Interference");
    EXPECT_EQ(texts().span + texts().secondSpan + texts().cross, "");

    values.banks[0].offsetFactor = 0.5f;
    values.banks[2].offsetFactor = 0.5f;
    values.water.spanFactor = 0.05f;
    values.banks[4].spanFactor1 = 300.0f;
    // A bank's cross factor at its own index is ignored; banks[3].crossFactors[1] makes D appear.
    values.banks[0].crossFactors[0] = 1.0f; // its own filter does not count
    values.banks[3].crossFactors[1] = 1.0f;
    const CalibrationStatusTexts all = texts();
    EXPECT_EQ(all.connection, "Idle");
    EXPECT_EQ(all.zeroPoint, "A C W ");
    // The water span factor adds "Span" before the interference text.
    EXPECT_EQ(all.humidity, "Span Interference");
    // spanFactor1 counts for both the span and the second-span field.
    EXPECT_EQ(all.span, "E ");
    EXPECT_EQ(all.secondSpan, "E ");
    EXPECT_EQ(all.cross, "D ");
}

TEST_F(CalibrationWindowsTest, TheStatusWindowShowsNoneForAnEmptyField) {
    monitor.model.GetCalibrationValues().water.offsetFactor = 0.8f;
    // The view takes its state text and calibration values through getters, read on creation and
    // on each OnUpdate.
    CCalibrationStatusView view(
        {nullptr, [] { return std::string("Idle"); },
         [this]() -> const CalibrationValues& { return monitor.model.GetCalibrationValues(); }});
    EXPECT_EQ(view.Item<QLabel>(CCalibrationStatusView::StateText)->text(), QStringLiteral("Idle"));
    EXPECT_EQ(view.Item<QLabel>(CCalibrationStatusView::ZeroPointText)->text(), QStringLiteral("W "));
    // An empty status text is shown as "(none)".
    EXPECT_EQ(view.Item<QLabel>(CCalibrationStatusView::CrossText)->text(), QStringLiteral("(none)"));
    monitor.model.GetCalibrationValues().banks[0].offsetFactor = 0.5f;
    // OnUpdate rereads the values, so A added in the model now shows.
    view.OnUpdate(nullptr, 0, nullptr);
    EXPECT_EQ(view.Item<QLabel>(CCalibrationStatusView::ZeroPointText)->text(), QStringLiteral("A W "));
}

} // namespace

namespace {

// A calibration sequence that runs on after measurement 60: each new measurement is stored by the
// measurement store and noted by the task's current sequence, which tells the windows.
class CalibrationLiveWindowsTest : public CalibrationWindowsTest {
protected:
    // The base SetUp runs first; the slot count is saved before being raised to SlotCount and
    // restored in TearDown.
    void SetUp() override {
        CalibrationWindowsTest::SetUp();
        slotsBefore = MeasRecord::SlotsInUse();
        MeasRecord::SetSlotsInUse(MeasRecord::SlotCount);
        // Closes any sequence the task still holds before the live sequence loads it.
        current.CloseTaskSequence();
        live.Settings().SetMonitor(&monitor);
        live.Settings().LoadTaskSequence();
        // The window forms are reinstalled with links whose current sequence is the live one.
        RemoveCalibrationWindowForms();
        links.currentSequence = [this]() -> const CalibrationSequenceSettings& { return live.Settings(); };
        InstallCalibrationWindowForms(links);
        // The store is attached before the live sequence, so on each new measurement the store can
        // number and save the record before the sequence reacts.
        GetNotificationHub().Attach(&GetMeasurementStore());
        GetNotificationHub().Attach(&live);
        // Posting the task change makes the attached objects pick up the running task.
        GetNotificationHub().Post(NotifyTaskChanged);
    }
    void TearDown() override {
        // Detaches in the reverse order of attaching, before closing recordsets and the sequence
        // they use.
        GetNotificationHub().Detach(&live);
        GetNotificationHub().Detach(&GetMeasurementStore());
        GetMeasurementStore().CloseRecordsets();
        live.Settings().CloseTaskSequence();
        MeasRecord::SetSlotsInUse(slotsBefore);
        CalibrationWindowsTest::TearDown();
    }

    // Measurement number, one minute after the one before, as the monitor connection hands it over.
    static void HandOver(std::int32_t number) {
        // The record gets no number; the store assigns the next one, checked by the assert.
        MeasRecord record;
        record.SetTime(TimeOf(number));
        // Every slot is filled with 1000 so each channel has a value.
        for (int slot = 0; slot < MeasRecord::SlotCount; ++slot) {
            record.SetFilterValue(slot, 1000.0f);
        }
        GetNotificationHub().PostWithRecord(NotifyNewMeasurement, record);
        ASSERT_EQ(MeasurementStore::GetLastStored().GetNumber(), number);
    }

    static std::pair<std::int32_t, std::int32_t> Cursors(CGraphView& view) {
        return {view.Settings().GetCursorFrom(), view.Settings().GetCursorTo()};
    }
    static std::pair<std::int32_t, std::int32_t> Range(CGraphView& view) {
        return {view.Settings().GetRangeFirstNum(), view.Settings().GetRangeLastNum()};
    }

    CalibrationCurrentSequence live;
    int slotsBefore = 0;
};

// A graph that shows the measurement before the newest one moves its cursors and its range on by
// one measurement, and Mark Interval marks what the cursors show then; a graph whose last plotted
// measurement lies further back keeps both.
TEST_F(CalibrationLiveWindowsTest, OnlyAGraphThatShowsTheMeasurementBeforeTheNewestMovesItsCursors) {
    const std::unique_ptr<CGraphView> view = Graph();
    DragCursors(*view, 52, 55);
    // Measurement 60 is the newest before the hand-over, so this graph follows new measurements.
    ASSERT_EQ(view->LastPlottedNumber(), 60);
    HandOver(61);
    view->RedrawNow(true);
    // Cursors 52 to 55 and range 1 to 60 each move on by one, keeping their widths.
    EXPECT_EQ(Cursors(*view), Pair(53, 56));
    EXPECT_EQ(Range(*view), Pair(2, 61));
    EXPECT_EQ(view->LastPlottedNumber(), 61);
    view->OnCommand(CalibrationWindowCommand::MarkInterval);
    // MarkInterval uses the moved cursors 53 to 56.
    EXPECT_EQ(Numbers(marks.HumiditySpan()), Pair(53, 56)) << "the last sequence measures humid air";

    // The user went back to measurements 1 to 40 and set the cursors there.
    view->Settings().SetRangeFirstNum(1);
    view->Settings().SetRangeLastNum(40);
    view->ReloadData();
    view->RedrawNow(true);
    DragCursors(*view, 20, 25);
    HandOver(62);
    EXPECT_EQ(Cursors(*view), Pair(20, 25));
    EXPECT_EQ(Range(*view), Pair(1, 40));
    // A last plotted measurement of 40 is further back than the newest, so measurement 62 moves
    // neither cursors nor range.
    EXPECT_EQ(view->LastPlottedNumber(), 40);
}

} // namespace
