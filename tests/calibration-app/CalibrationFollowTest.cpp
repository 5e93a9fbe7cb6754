#include "CalibrationProgramWindows.h"
#include "DeviceContext.h"
#include "GraphMouse.h"
#include "MarkDrawing.h"
#include "NumView.h"
#include "QtTestApplication.h"
#include "StoredMeasNumbers.h"
#include "WindowPropertySheets.h"
#include "XAxisRangePage.h"

#include <QLineEdit>
#include <QTest>

namespace {

class CalibrationFollowTest : public CalibrationProgramWindows {
protected:
    static std::vector<std::int32_t> Kept(const WindowData& data) {
        std::vector<std::int32_t> numbers;
        for (std::size_t i = 0; i < data.CachedRecords(); ++i) {
            numbers.push_back(data.CachedRecord(i).GetNumber());
        }
        return numbers;
    }
    // The measurement numbers that Edit > Window Properties... proposes on its "Interval" page for
    // the active window; the sheet is cancelled.
    std::pair<std::int32_t, std::int32_t> ProposedNumbers() {
        std::pair<std::int32_t, std::int32_t> proposed{0, 0};
        AnswerNextModal([&proposed](QWidget* modal) {
            auto* sheet = dynamic_cast<WindowPropertiesSheet*>(modal);
            ASSERT_NE(sheet, nullptr);
            ASSERT_TRUE(sheet->SetActivePage(0));
            const auto number = [sheet](int id) {
                return sheet->Page(0)->Item<QLineEdit>(id)->text().toInt();
            };
            proposed = {number(COXAxisRangePage::FirstNumber), number(COXAxisRangePage::LastNumber)};
            ClickButton(sheet, QStringLiteral("Cancel"));
        });
        EXPECT_TRUE(Pick("Edit", "Window Properties..."));
        return proposed;
    }
};

// The windows of a new task, opened before its first measurement, all follow the measurement: once
// the sequence has stopped, the table shows every measurement of it, as the graph does, and an
// interval marked in the graph lies on the table's rows of its first and last measurement.
TEST_F(CalibrationFollowTest, ATableOpenedBeforeTheFirstMeasurementFollowsItAndMarksItsRows) {
    StartWithThreeWindows("Following");
    std::map<int, ChildFrame*> frames = Frames();
    auto* graph = dynamic_cast<CGraphView*>(frames[Tpl::Graphic]->GetActiveView());
    auto* table = dynamic_cast<CNumView*>(frames[Tpl::Numeric]->GetActiveView());
    ASSERT_NE(graph, nullptr);
    ASSERT_NE(table, nullptr);
    app->GetMainFrame()->resize(1200, 900);

    ASSERT_TRUE(Pick("Sequence", "Start..."));
    ASSERT_TRUE(WaitFor([] { return GetMeasurementStore().GetLastStored().GetNumber() >= 8; }));
    ASSERT_TRUE(Pick("Sequence", "Stop"));
    ASSERT_TRUE(WaitFor([&] { return connection->GetState() == MonitorConnection::Idle; }));
    const std::int32_t last = GetMeasurementStore().GetLastStored().GetNumber();

    frames[Tpl::Graphic]->showMaximized();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(graph));
    graph->RedrawNow(true);
    EXPECT_EQ(Kept(graph->Data()), NumbersFromTo(1, last));
    DragGraphCursors(*graph, 3, 6);
    ASSERT_TRUE(Pick("Sequence", "Mark Interval"));
    ASSERT_EQ(GetMarkedIntervals().ZeroPoint().start.GetNumber(), 3);
    ASSERT_EQ(GetMarkedIntervals().ZeroPoint().end.GetNumber(), 6);

    frames[Tpl::Numeric]->showMaximized();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(table));
    table->RedrawNow(true);
    EXPECT_EQ(Kept(table->Data()), NumbersFromTo(1, last));
    EXPECT_EQ(table->FirstNumber(), 1);
    EXPECT_EQ(table->LastNumber(), last);
    // The start line lies on the top edge of the row of 3, the end line on the bottom edge of the
    // row of 6, and no other row has one.
    const int h = table->RowHeight();
    const auto lineAt = [&](int y) {
        return table->Surface().pixelColor(40, y) == ColorFromValue(MarkColor);
    };
    for (std::int32_t number = 1; number <= last + 1; ++number) {
        const int y = (number - 1 + 2) * h + h / 2 - 1;
        EXPECT_EQ(lineAt(y), number == 3 || number == 7) << "top edge of the row of " << number;
    }
}

// A numeric window made while the task is measured shows the newest measurement and the 99
// before it, but its "Interval" page never proposes numbers below the first measurement: a range
// that starts below it is proposed from measurement 1 on, with its length of 100 measurements. So
// for a window made at the first measurements, and after the window has followed the sequence.
TEST_F(CalibrationFollowTest, TheIntervalPageProposesNoNumberBelowTheFirstMeasurement) {
    // A sample every 100 ms: the task holds fewer than 100 measurements while the test measures.
    monitor.WithState([](MonitorState& state) { state.samplePeriodMs = 100; });
    StartWithThreeWindows("Proposals");
    ASSERT_TRUE(Pick("Sequence", "Start..."));
    ASSERT_TRUE(WaitFor([] { return GetMeasurementStore().GetLastStored().GetNumber() >= 1; }));
    ASSERT_TRUE(Pick("Window", "New Numeric Window"));
    auto* table = dynamic_cast<CNumView*>(app->GetMainFrame()->ActiveChildFrame()->GetActiveView());
    ASSERT_NE(table, nullptr);
    const std::int32_t made = table->Settings().GetRangeLastNum();
    ASSERT_GE(made, 1);
    ASSERT_LT(made, 60);
    ASSERT_TRUE(WaitFor([made] { return GetMeasurementStore().GetLastStored().GetNumber() >= made + 5; }));
    ASSERT_TRUE(Pick("Sequence", "Stop"));
    ASSERT_TRUE(WaitFor([&] { return connection->GetState() == MonitorConnection::Idle; }));
    const std::int32_t last = GetMeasurementStore().GetLastStored().GetNumber();
    ASSERT_LT(last, 100);
    // The window shows the last 100 measurements: last - 99 to last.
    ASSERT_EQ(table->Settings().GetRangeFirstNum(), last - 99) << "the window followed the sequence";
    ASSERT_EQ(table->Settings().GetRangeLastNum(), last);
    const std::pair<std::int32_t, std::int32_t> fromTheFirst{1, 100};
    EXPECT_EQ(ProposedNumbers(), fromTheFirst);

    ASSERT_TRUE(Pick("Window", "New Numeric Window"));
    EXPECT_EQ(ProposedNumbers(), fromTheFirst);
}

} // namespace
