#include "CalibrationProgramWindows.h"
#include "MdiWindowUser.h"
#include "StoredWindowTypes.h"

#include <QRect>
#include <algorithm>
#include <map>

namespace {

constexpr int StartEvent = 5;
constexpr int StopEvent = 6;

class CalibrationCloseTest : public CalibrationProgramWindows {};

// File > Close while a calibration sequence runs asks once to stop it. Cancel keeps every window
// and the sequence running. OK stops the sequence as Stop does (one stop event; the sequence
// closed at its last sample and the next one appended), stores the windows and closes them all;
// the next Open brings them back at their places and adds no sequence.
TEST_F(CalibrationCloseTest, FileCloseWhileMeasuringAsksOnceThenStopsAndClosesEveryWindow) {
    StartWithThreeWindows("Closing");
    std::map<int, ChildFrame*> frames = Frames();
    frames[Tpl::Graphic]->setGeometry(10, 20, 330, 220);
    frames[Tpl::Numeric]->setGeometry(60, 50, 280, 200);
    frames[Tpl::CursorValues]->move(120, 70);
    const std::map<int, QRect> placed = Placements();
    StartSequence();

    messages.QueueAnswer(DialogResult::Cancel);
    ASSERT_TRUE(Pick("File", "Close"));
    EXPECT_EQ(messages.ShownIds(), std::vector<int>{167});
    EXPECT_EQ(Kinds(), ThreeKinds());
    EXPECT_TRUE(system().IsTaskOpen());
    EXPECT_EQ(connection->GetState(), MonitorConnection::Active);
    const int measured = GetMeasurementStore().GetLastStored().GetNumber();
    EXPECT_TRUE(WaitFor([&] { return GetMeasurementStore().GetLastStored().GetNumber() > measured; }))
        << "still measuring";

    messages.Clear();
    messages.QueueAnswer(DialogResult::Ok);
    ASSERT_TRUE(Pick("File", "Close", MenuWay::Mouse));
    EXPECT_EQ(messages.ShownIds(), std::vector<int>{167});
    EXPECT_EQ(connection->GetState(), MonitorConnection::Idle);
    EXPECT_TRUE(Kinds().empty());
    EXPECT_FALSE(system().IsTaskOpen());
    EXPECT_EQ(CurrentMenu(), Tpl::MainMenu);
    const int last = GetMeasurementStore().GetLastStored().GetNumber();
    const std::vector<int> events = StoredEventTypes();
    EXPECT_EQ(std::count(events.begin(), events.end(), StartEvent), 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), StopEvent), 1);
    std::vector<CalibrationSequenceRow> rows = StoredSequences();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].startNum, 1);
    EXPECT_EQ(rows[0].stopNum, last);
    EXPECT_EQ(rows[1].numCount, rows[0].numCount + 1);
    EXPECT_EQ(StoredWindowTypes(),
              (std::vector<int>{StoredType::Numeric, StoredType::Graphic, StoredType::CursorValues}));

    ASSERT_TRUE(Pick("File", "Open..."));
    EXPECT_EQ(Placements(), placed);
    EXPECT_EQ(StoredSequences().size(), 2u);
    EXPECT_EQ(messages.ShownIds(), std::vector<int>{167});
}

// A window's close box closes that window alone, also while a sequence runs, and asks nothing.
// Once no sequence runs, File > Close asks nothing either: it stores the task's windows and closes
// them all; Open brings the same windows back at their places.
TEST_F(CalibrationCloseTest, TheCloseBoxClosesOneWindowAndFileCloseWhileIdleClosesTheRest) {
    StartWithThreeWindows("Boxes");
    StartSequence();
    std::map<int, ChildFrame*> frames = Frames();

    ASSERT_TRUE(CloseMdiWindow(*frames[Tpl::Numeric], CloseWay::CloseBox));
    EXPECT_EQ(Kinds(), (std::vector<int>{Tpl::Graphic, Tpl::CursorValues}));
    EXPECT_TRUE(messages.Shown().empty());
    EXPECT_EQ(connection->GetState(), MonitorConnection::Active);
    EXPECT_TRUE(system().IsTaskOpen());

    ASSERT_TRUE(Pick("Sequence", "Stop"));
    ASSERT_TRUE(WaitFor([&] { return connection->GetState() == MonitorConnection::Idle; }));
    frames[Tpl::Graphic]->setGeometry(20, 30, 320, 210);
    frames[Tpl::CursorValues]->move(150, 40);
    const std::map<int, QRect> placed = Placements();
    ASSERT_TRUE(Pick("File", "Close"));
    EXPECT_TRUE(messages.Shown().empty());
    EXPECT_TRUE(Kinds().empty());
    EXPECT_FALSE(system().IsTaskOpen());
    EXPECT_EQ(CurrentMenu(), Tpl::MainMenu);
    EXPECT_EQ(StoredWindowTypes(), (std::vector<int>{StoredType::Graphic, StoredType::CursorValues}));

    ASSERT_TRUE(Pick("File", "Open...", MenuWay::Mouse));
    EXPECT_EQ(Placements(), placed);
    EXPECT_TRUE(messages.Shown().empty());
}

} // namespace
