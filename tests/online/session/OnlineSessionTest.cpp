#include "CGraphView.h"
#include "ExpectedReadings.h"
#include "MdiWindowUser.h"
#include "NumView.h"
#include "OnlineSessionFixture.h"
#include "StatusView.h"
#include "TableValues.h"
#include "TaskFileLock.h"

#include <QAbstractButton>
#include <QLabel>
#include <QListWidget>

namespace {

// What the monitor measures on filter A throughout this session, in mg/m³.
constexpr double ReadingA = 90.0;

// The monitor measures ReadingA on filter A in every sample from now on.
void MeasureReadingAOnFilterA(SimulatedMonitor& monitor) {
    monitor.WithState([](MonitorState& state) {
        state.sampleSource = [](MonitorState& s) {
            SimMeasurement sample;
            sample.counter = ++s.sampleCounter;
            sample.time = std::time(nullptr);
            sample.filters[0].value = static_cast<float>(ReadingA);
            return sample;
        };
    });
}

// Filter A's value of every stored measurement.
std::vector<float> StoredValuesOfA() {
    CORecMeas meas;
    meas.m_strSort = "[MeasNo]";
    meas.Open();
    std::vector<float> values;
    for (; !meas.IsEOF(); meas.MoveNext()) {
        values.push_back(meas.m_FilterValues[0]);
    }
    return values;
}

TEST_F(OnlineSession, NewTaskSettingsStartLiveWindowsUserEventPauseStopAndReopen) {
    MeasureReadingAOnFilterA(monitor);
    // The monitor's identification is read once per run, in a wait window of its own.
    StartProgram();

    // New: the description typed into the dialog; the unknown monitor's filters are read.
    NewTask(QStringLiteral("Session"));
    ASSERT_EQ(Frames().size(), 1u) << "one graphic window";

    // Settings: on the Gas page filter A is measured with its first bank.
    MeasureFilterA();
    auto* graph = dynamic_cast<CGraphView*>(Frames().begin()->second->GetActiveView());
    ASSERT_NE(graph, nullptr);
    EXPECT_TRUE(graph->Settings().Curves().empty()) << "the window made before any gas keeps its curves";

    // Start now with a planned stop: clicking into the stop time chooses "Stop at:".
    Answer([](QWidget* dialog) {
        Click(Control(dialog, 1035));
        QTest::keyClick(Focus(dialog), Qt::Key_Return);
    });
    Pick(QStringLiteral("Sequence"), QStringLiteral("Start..."));
    ASSERT_TRUE(WaitForState(MonitorConnection::Active));
    EXPECT_TRUE(monitorConnection->GetSetup().plannedStop.IsSet());

    // Each new window becomes the active one and brings its own menu while the Window menu of
    // the window before still handles the pick.
    Pick(QStringLiteral("Window"), QStringLiteral("New Numeric Window"));
    Pick(QStringLiteral("Window"), QStringLiteral("Measurement Status"), MenuWay::Mouse);
    Pick(QStringLiteral("Window"), QStringLiteral("Alarm Status"));
    Pick(QStringLiteral("Window"), QStringLiteral("Cursor Values"), MenuWay::Mouse);
    std::map<int, ChildFrame*> frames = Frames();
    ASSERT_EQ(frames.size(), 5u);
    auto* numeric = dynamic_cast<CNumView*>(frames[OnlineTemplate::Numeric]->GetActiveView());
    auto* status = dynamic_cast<CStatusView*>(frames[OnlineTemplate::Status]->GetActiveView());
    ASSERT_NE(numeric, nullptr);
    ASSERT_NE(status, nullptr);
    ASSERT_TRUE(WaitWithEvents([&] { return GetCurrentSequence().Settings().GetLastMeasNo() >= 3; }));
    QApplication::processEvents();
    EXPECT_EQ(status->Item<QLabel>(CStatusView::StateText)->text(), QStringLiteral("Active"));
    // Filter A's gas (first bank: CO2) in the program's unit, ppm, with two decimals.
    const double expectedPpm = PpmOfReading(ReadingA, SimMolecularWeight(0));
    EXPECT_NEAR(status->Item<QLabel>(CStatusView::FirstValue)->text().toDouble(), expectedPpm, 0.01)
        << status->Item<QLabel>(CStatusView::FirstValue)->text().toStdString();
    EXPECT_EQ(status->Item<QLabel>(CStatusView::FirstUnit)->text(), QStringLiteral("ppm"));
    // Records that queued up while the program was busy reach the table with a later measurement.
    EXPECT_TRUE(WaitWithEvents([&] {
        numeric->repaint();
        return numeric->LastNumber() >= 3;
    })) << "the table follows the live records";

    // A user event with the next measurement.
    Answer([](QWidget* dialog) {
        Click(Control(dialog, 1139));
        QWidget* text = Control(dialog, 1125);
        text->setFocus();
        QTest::keyClicks(text, QStringLiteral("Door opened"));
        Click(Control(dialog, 1)); // OK
    });
    Pick(QStringLiteral("Edit"), QStringLiteral("User Event..."));
    EXPECT_TRUE(WaitWithEvents([] { return !UserEvents().empty(); }));
    EXPECT_EQ(UserEvents(), std::vector<std::string>{"Door opened"});

    Pick(QStringLiteral("Sequence"), QStringLiteral("Pause"));
    ASSERT_TRUE(WaitForState(MonitorConnection::Paused));
    Pick(QStringLiteral("Sequence"), QStringLiteral("Pause"), MenuWay::Mouse);
    ASSERT_TRUE(WaitForState(MonitorConnection::Active));
    Pick(QStringLiteral("Sequence"), QStringLiteral("Stop"));
    ASSERT_TRUE(WaitForState(MonitorConnection::Idle));
    const std::vector<float> stored = StoredValuesOfA();
    ASSERT_GE(stored.size(), 3u);
    for (const float value : stored) {
        EXPECT_NEAR(value, expectedPpm, expectedPpm * ReadingTolerance);
    }

    // Open the task again: its windows come back.
    frames[OnlineTemplate::Numeric]->move(30, 40);
    Answer([](QWidget* dialog) {
        auto* list = qobject_cast<QListWidget*>(Control(dialog, 1050));
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->count(), 1);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
        QTest::keyClick(list, Qt::Key_Return);
    });
    Pick(QStringLiteral("File"), QStringLiteral("Open..."), MenuWay::Mouse);
    ASSERT_TRUE(system().IsTaskOpen());
    frames = Frames();
    EXPECT_EQ(frames.size(), 5u);
    EXPECT_EQ(frames[OnlineTemplate::Numeric]->pos(), QPoint(30, 40));
    EXPECT_EQ(UserEvents(), std::vector<std::string>{"Door opened"});

    // The Window menu brings a window of another kind forward; its close box closes it.
    Pick(QStringLiteral("Window"), QStringLiteral("2 Numeric Window 1"));
    EXPECT_EQ(Main().ActiveChildFrame(), frames[OnlineTemplate::Numeric]);
    ASSERT_TRUE(CloseMdiWindow(*frames[OnlineTemplate::Numeric], CloseWay::CloseBox));
    frames = Frames();
    EXPECT_EQ(frames.size(), 4u);
    EXPECT_EQ(frames.count(OnlineTemplate::Numeric), 0u);
    // The only message: the new monitor's filters are read when the first task is made for it.
    ASSERT_FALSE(messages.Shown().empty());
    EXPECT_EQ(messages.Shown().front().stringId, 199);
    for (std::size_t i = 1; i < messages.Shown().size(); ++i) {
        ADD_FAILURE() << messages.Shown()[i].text.toStdString();
    }
}

// A monitor held up while the user starts twice: both starts fail with a communication error.
// When it goes on it answers at once everything the PC sent meanwhile; the next start measures and
// stores the monitor's readings all the same. When the program ends while it is held up, the next
// run finds it at the first try although the answers to the last start still wait in the line.
TEST_F(OnlineSession, AMonitorThatWasHeldUpMeasuresAgainAndIsFoundByTheNextRun) {
    MeasureReadingAOnFilterA(monitor);
    StartProgram();
    NewTask(QStringLiteral("Held up"));
    MeasureFilterA();
    // Started and stopped once, so that each start below goes straight to the monitor.
    StartNow();
    Pick(QStringLiteral("Sequence"), QStringLiteral("Stop"));
    ASSERT_TRUE(WaitForState(MonitorConnection::Idle));
    const std::size_t measuredBefore = StoredValuesOfA().size();
    const auto failedStart = [this](int failure) {
        messages.Clear();
        Answer([](QWidget* dialog) { QTest::keyClick(Focus(dialog), Qt::Key_Return); });
        Pick(QStringLiteral("Sequence"), QStringLiteral("Start..."));
        ASSERT_TRUE(WaitWithEvents([&] { return !messages.Shown().empty(); }));
        ASSERT_TRUE(WaitForState(MonitorConnection::Idle));
        EXPECT_EQ(messages.ShownIds(), std::vector<int>{231}) << "failure " << failure;
    };

    monitor.Freeze();
    failedStart(1);
    failedStart(2);
    monitor.Resume();
    messages.Clear();
    StartNow();
    Pick(QStringLiteral("Sequence"), QStringLiteral("Stop"));
    ASSERT_TRUE(WaitForState(MonitorConnection::Idle));
    EXPECT_TRUE(messages.Shown().empty());
    const std::vector<float> stored = StoredValuesOfA();
    ASSERT_GE(stored.size(), measuredBefore + 3);
    const double expectedPpm = PpmOfReading(ReadingA, SimMolecularWeight(0));
    for (std::size_t i = measuredBefore; i < stored.size(); ++i) {
        EXPECT_NEAR(stored[i], expectedPpm, expectedPpm * ReadingTolerance) << "measurement " << i + 1;
    }

    monitor.Freeze();
    failedStart(3);
    EndProgramRun();
    monitor.Resume(); // the answers wait in the line for the next run
    monitor.ClearReceived();
    messages.Clear();
    MakeProgram();
    StartProgram();
    EXPECT_TRUE(messages.Shown().empty());
    EXPECT_EQ(monitor.ReceivedLines(), (std::vector<std::string>{"EX_S?", "K_L Y", "*IDN?", "A_M?"}));
}

// While Steward holds a task to delete or replace it, the task chosen in the Open dialog is not
// opened: the program says why and writes nothing into it, not even its windows when it ends.
TEST_F(OnlineSession, ATaskThatStewardHoldsIsNeitherOpenedNorWritten) {
    StartProgram();
    NewTask(QStringLiteral("Held by Steward"));
    const std::string name = system().GetTaskName();
    Pick(QStringLiteral("File"), QStringLiteral("Close"));
    const TableValues before = ReadAllTables(name);
    TaskFileLock steward(system().DatabaseFile(name, MeasTaskDataSource), TaskFileLock::Mode::Exclusive);
    ASSERT_TRUE(steward.Held());
    messages.Clear();

    PickInOpenDialog(QStringLiteral("Held by Steward"));

    EXPECT_FALSE(system().IsTaskOpen());
    EXPECT_TRUE(Kinds().empty());
    ASSERT_EQ(messages.Shown().size(), 1u);
    EXPECT_EQ(messages.Shown()[0].text.toStdString(),
              "Unable to open measurement task \"Held by Steward\" (" + name +
                  "): Steward is deleting or replacing it.");
    EndProgramRun();
    EXPECT_EQ(ReadAllTables(name), before);
}

} // namespace
