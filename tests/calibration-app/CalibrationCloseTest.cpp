#include "CalibrationAppFixture.h"
#include "MdiWindowUser.h"
#include "OpenWindows.h"
#include "StoredWindowTypes.h"

#include <QRect>
#include <algorithm>
#include <map>

namespace {

namespace Tpl = CalibrationTemplate;

constexpr int StartEvent = 5;
constexpr int StopEvent = 6;

// The calibration program with its own graphic, numeric and Cursor Values windows and its stored
// window layout, on the simulated monitor.
class CalibrationCloseTest : public CalibrationAppFixture {
protected:
    void SetUp() override {
        CalibrationAppFixture::SetUp();
        MakeConnection();
        InstallCalibrationWindowForms(CalibrationWindowLinksFor(*connection, sequence));
    }

    void TearDown() override {
        CalibrationAppFixture::TearDown();
        RemoveCalibrationWindowForms();
    }

    // Starts the program and makes the task through File > New, with its graphic window; the
    // Window menu adds a numeric and the Cursor Values window.
    void StartWithThreeWindows(const std::string& description) {
        const CalibrationParts program = CalibrationProgramParts(*connection, sequence);
        CalibrationParts parts;
        parts.common.layout = program.common.layout;
        for (const int kind : {Tpl::Graphic, Tpl::Numeric, Tpl::CursorValues}) {
            parts.common.windows[kind] = program.common.windows.at(kind);
        }
        ASSERT_TRUE(MakeApp(std::move(parts)).InitInstance());
        newDescription = description;
        ASSERT_TRUE(Pick("File", "New"));
        ASSERT_TRUE(system().IsTaskOpen());
        openTask = TaskListEntry{description, system().GetTaskName(), "T0001234"};
        ASSERT_TRUE(Pick("Window", "New Numeric Window"));
        ASSERT_TRUE(Pick("Window", "Cursor Values", MenuWay::Mouse));
        ASSERT_EQ(Kinds(), ThreeKinds());
        messages.Clear();
    }

    void StartSequence() {
        ASSERT_TRUE(Pick("Sequence", "Start..."));
        ASSERT_TRUE(WaitFor([] { return GetMeasurementStore().GetLastStored().GetNumber() >= 2; }));
    }

    static std::vector<int> ThreeKinds() { return {Tpl::Graphic, Tpl::Numeric, Tpl::CursorValues}; }

    std::map<int, ChildFrame*> Frames() const { return OpenWindowsByKind(*app->GetMainFrame()); }
    std::vector<int> Kinds() const { return OpenWindowKinds(*app->GetMainFrame()); }
    std::map<int, QRect> Placements() const { return OpenWindowPlacements(*app->GetMainFrame()); }
    int CurrentMenu() const { return app->GetMainFrame()->CurrentMenuId(); }
};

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
