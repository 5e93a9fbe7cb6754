#include "CalibrationProgramWindows.h"
#include "DeviceContext.h"
#include "GraphMouse.h"
#include "MarkDrawing.h"
#include "NumView.h"

#include <QTest>
#include <numeric>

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
    static std::vector<std::int32_t> Numbers(std::int32_t first, std::int32_t last) {
        std::vector<std::int32_t> numbers(static_cast<std::size_t>(std::max(0, last - first + 1)));
        std::iota(numbers.begin(), numbers.end(), first);
        return numbers;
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
    EXPECT_EQ(Kept(graph->Data()), Numbers(1, last));
    DragGraphCursors(*graph, 3, 6);
    ASSERT_TRUE(Pick("Sequence", "Mark Interval"));
    ASSERT_EQ(GetMarkedIntervals().ZeroPoint().start.GetNumber(), 3);
    ASSERT_EQ(GetMarkedIntervals().ZeroPoint().end.GetNumber(), 6);

    frames[Tpl::Numeric]->showMaximized();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(table));
    table->RedrawNow(true);
    EXPECT_EQ(Kept(table->Data()), Numbers(1, last));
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

} // namespace
