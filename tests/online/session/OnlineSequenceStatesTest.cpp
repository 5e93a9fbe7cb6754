#include "HeldSequenceCases.h"
#include "MeasurementStore.h"
#include "OnlineSessionFixture.h"
#include "ScreenBoxesAnsweredWithEnter.h"
#include "StoredMeasNumbers.h"
#include "TableValues.h"
#include "TaskFileLock.h"

namespace {

constexpr int StopQuestion = 167;
constexpr int StartEvent = 5;
constexpr int StopEvent = 6;
constexpr char FirstTask[] = "First";
constexpr char SecondTask[] = "Second";
constexpr int ActivationLimitMs = 60000;

using namespace held_sequence;

// What the task holds the moment its sequence has ended (the connection idle again): whether it
// was still open with both of its locks, and what it stored. A monitor held up is let go as soon
// as the sequence is being stopped.
class SequenceEnd : public Observer {
public:
    SequenceEnd(MonitorConnection& connection, SimulatedMonitor& monitor, TaskFileLock& probe,
                std::string task, bool& frozen)
        : connection_(connection), monitor_(monitor), probe_(probe), task_(std::move(task)), frozen_(frozen) {
        connection_.Attach(this);
    }
    ~SequenceEnd() override { connection_.Detach(this); }
    SequenceEnd(const SequenceEnd&) = delete;
    SequenceEnd& operator=(const SequenceEnd&) = delete;

    void Update(Subject*) override {
        const int state = connection_.GetState();
        if (state == MonitorConnection::Stopping && frozen_) {
            frozen_ = false;
            monitor_.Resume();
        }
        if (state != MonitorConnection::Idle || ended) {
            return;
        }
        ended = true;
        taskOpen = GetSystemDatabase().IsTaskOpen();
        taskLocked = TaskLocked(probe_);
        writerLocked = WriterLocked(probe_);
        tables = MeasuredTables(task_);
        if (atEnd) {
            atEnd();
        }
    }

    bool ended = false;
    bool taskOpen = false;
    bool taskLocked = false;
    bool writerLocked = false;
    TableValues tables;
    std::function<void()> atEnd; // reads the task while it is still the open one

private:
    MonitorConnection& connection_;
    SimulatedMonitor& monitor_;
    TaskFileLock& probe_;
    std::string task_;
    bool& frozen_;
};

// A task measures filter A; the user pauses its sequence and picks Close, New, Open or Exit of the
// File menu while the sequence is paused, pausing or resuming, answering the question first with
// Cancel, then, in the same state again, with OK. The link waits long for a reply, so that a
// monitor held up keeps the sequence pausing or resuming.
class OnlineSequenceStates : public OnlineSession, public testing::WithParamInterface<Case> {
protected:
    int LinkTimeoutMs() const override { return 120000; }

    void TearDown() override {
        LetTheMonitorGo();
        OnlineSession::TearDown();
    }

    // From measuring, into the state.
    void Hold(Held held) {
        switch (held) {
        case Held::Paused:
            Pick(QStringLiteral("Sequence"), QStringLiteral("Pause"));
            ASSERT_TRUE(WaitForState(MonitorConnection::Paused));
            break;
        case Held::Pausing:
            HoldTheMonitor();
            Pick(QStringLiteral("Sequence"), QStringLiteral("Pause"));
            break;
        case Held::Resuming:
            Pick(QStringLiteral("Sequence"), QStringLiteral("Pause"));
            ASSERT_TRUE(WaitForState(MonitorConnection::Paused));
            HoldTheMonitor();
            Pick(QStringLiteral("Sequence"), QStringLiteral("Pause"));
            break;
        }
        ASSERT_EQ(monitorConnection->GetState(), StateOf(held));
    }

    // From the state, measuring again; the measurement goes on until two more are stored.
    void GoOn(Held held) {
        LetTheMonitorGo();
        if (held == Held::Pausing) {
            ASSERT_TRUE(WaitForState(MonitorConnection::Paused));
        }
        if (held != Held::Resuming) {
            Pick(QStringLiteral("Sequence"), QStringLiteral("Pause"));
        }
        ASSERT_TRUE(WaitForState(MonitorConnection::Active));
        const int last = MeasurementStore::GetLastStored().GetNumber();
        ASSERT_TRUE(
            WaitWithEvents([&] { return MeasurementStore::GetLastStored().GetNumber() >= last + 2; }));
    }

    void HoldTheMonitor() {
        monitor.Freeze();
        frozen_ = true;
    }
    void LetTheMonitorGo() {
        if (frozen_) {
            frozen_ = false;
            monitor.Resume();
        }
    }

    // Picks the command; New and Open choose the second task and the first again.
    void PickCommand(Command command, bool answered) {
        switch (command) {
        case Command::Close:
            Pick(QStringLiteral("File"), QStringLiteral("Close"));
            break;
        case Command::New:
            if (answered) {
                PickNewTask(QString::fromLatin1(SecondTask));
            } else {
                Pick(QStringLiteral("File"), QStringLiteral("New"));
            }
            break;
        case Command::Open:
            if (answered) {
                PickInOpenDialog(QString::fromLatin1(FirstTask));
            } else {
                Pick(QStringLiteral("File"), QStringLiteral("Open..."));
            }
            break;
        case Command::Exit:
            Pick(QStringLiteral("File"), QStringLiteral("Exit"));
            break;
        }
        // Exit closes the window once its menu has returned.
        ASSERT_TRUE(WaitWithEvents([&] { return !messages.Shown().empty(); }));
    }

    bool frozen_ = false;
};

// Cancel keeps the task open with its locks and its sequence in its state, which then measures on
// into the same task and sequence. OK ends the sequence before the task closes (the monitor stopped,
// the sequence closed at its last measurement with its stop event and the next one prepared) while
// the task is still open with both of its locks; nothing is written into any task afterwards.
TEST_P(OnlineSequenceStates, EveryStateButIdleAsksAndOkEndsTheSequenceBeforeTheTaskCloses) {
    const Case c = GetParam();
    StartProgram();
    NewTask(QString::fromLatin1(FirstTask));
    const std::string first = system().GetTaskName();
    TaskFileLock probe(system().DatabaseFile(first, MeasTaskDataSource), TaskFileLock::Mode::Exclusive);
    MeasureFilterA();
    StartNow();

    Hold(c.held);
    const std::size_t sequences = SequenceNumbers().size();
    messages.Clear();
    messages.QueueAnswer(DialogResult::Cancel);
    PickCommand(c.command, false);
    EXPECT_EQ(messages.ShownIds(), std::vector<int>{StopQuestion});
    EXPECT_EQ(monitorConnection->GetState(), StateOf(c.held));
    EXPECT_TRUE(system().IsTaskOpen());
    EXPECT_TRUE(Main().isVisible());
    EXPECT_TRUE(TaskLocked(probe));
    EXPECT_TRUE(WriterLocked(probe));
    ASSERT_NO_FATAL_FAILURE(GoOn(c.held));
    EXPECT_EQ(StoredMeasNumbers(), NumbersFromTo(1, MeasurementStore::GetLastStored().GetNumber()));
    EXPECT_EQ(SequenceNumbers().size(), sequences) << "the same sequence";
    EXPECT_EQ(EventTimes(StartEvent).size(), 1u);
    EXPECT_TRUE(EventTimes(StopEvent).empty());

    Hold(c.held);
    messages.Clear();
    messages.QueueAnswer(DialogResult::Ok);
    SequenceEnd end(*monitorConnection, monitor, probe, first, frozen_);
    std::vector<std::int32_t> stored;
    std::vector<std::pair<int, int>> spans;
    std::vector<std::time_t> stops;
    std::size_t starts = 0;
    std::time_t lastTime = 0;
    end.atEnd = [&] {
        stored = StoredMeasNumbers();
        spans = SequenceNumbers();
        stops = EventTimes(StopEvent);
        starts = EventTimes(StartEvent).size();
        CORecMeas lastRow;
        lastRow.m_strSort = "[MeasNo] DESC";
        lastRow.Open();
        lastTime = lastRow.IsEOF() ? 0 : lastRow.m_MeasTime;
    };
    PickCommand(c.command, true);
    ASSERT_TRUE(WaitWithEvents([&] { return end.ended; }));
    if (c.command == Command::Exit) {
        ASSERT_TRUE(WaitWithEvents([&] { return !Main().isVisible(); }));
    }
    EXPECT_EQ(messages.ShownIds(), std::vector<int>{StopQuestion});
    EXPECT_TRUE(end.taskOpen) << "the task closes once its sequence has ended";
    EXPECT_TRUE(end.taskLocked);
    EXPECT_TRUE(end.writerLocked);
    EXPECT_EQ(monitorConnection->GetState(), MonitorConnection::Idle);
    EXPECT_EQ(monitor.WithState([](MonitorState& state) { return state.executionState; }), 0)
        << "the monitor is stopped";
    switch (c.command) {
    case Command::Close:
    case Command::Exit:
        EXPECT_FALSE(system().IsTaskOpen());
        EXPECT_FALSE(TaskLocked(probe));
        break;
    case Command::New:
        ASSERT_TRUE(system().IsTaskOpen());
        EXPECT_NE(system().GetTaskName(), first);
        EXPECT_TRUE(StoredMeasNumbers().empty()) << "nothing of the first task's sequence";
        EXPECT_TRUE(EventTimes(StartEvent).empty());
        EXPECT_FALSE(TaskLocked(probe));
        break;
    case Command::Open:
        ASSERT_TRUE(system().IsTaskOpen());
        EXPECT_EQ(system().GetTaskName(), first);
        EXPECT_EQ(monitorConnection->GetState(), MonitorConnection::Idle) << "ready to start";
        break;
    }
    EXPECT_EQ(MeasuredTables(first), end.tables) << "nothing is written after the end";

    // The first task: every measurement in its one sequence, closed at its last measurement with
    // its stop event, and the next sequence prepared.
    ASSERT_FALSE(stored.empty());
    const std::int32_t last = stored.back();
    EXPECT_EQ(stored, NumbersFromTo(1, last));
    EXPECT_EQ(spans, (std::vector<std::pair<int, int>>{{1, last}, {1, last}}));
    EXPECT_EQ(stops, std::vector<std::time_t>{lastTime});
    EXPECT_EQ(starts, 1u);
}

INSTANTIATE_TEST_SUITE_P(States, OnlineSequenceStates, testing::ValuesIn(AllCases()),
                         [](const testing::TestParamInfo<Case>& info) { return CaseName(info.param); });

// Sequence > Stop is offered while paused and ends the sequence as it ends a measurement: closed
// at its last measurement with its stop event, the next one prepared; Start is offered again.
TEST_F(OnlineSession, StopWhilePausedEndsTheSequence) {
    StartProgram();
    NewTask(QString::fromLatin1(FirstTask));
    MeasureFilterA();
    StartNow();
    Pick(QStringLiteral("Sequence"), QStringLiteral("Pause"));
    ASSERT_TRUE(WaitForState(MonitorConnection::Paused));
    const int last = MeasurementStore::GetLastStored().GetNumber();
    messages.Clear();

    Pick(QStringLiteral("Sequence"), QStringLiteral("Stop"));
    EXPECT_EQ(monitorConnection->GetState(), MonitorConnection::Idle);
    EXPECT_TRUE(messages.Shown().empty());
    EXPECT_EQ(SequenceNumbers(), (std::vector<std::pair<int, int>>{{1, last}, {1, last}}));
    CORecMeas lastRow;
    lastRow.m_strFilter = "[MeasNo] = " + std::to_string(last);
    lastRow.Open();
    ASSERT_FALSE(lastRow.IsEOF());
    EXPECT_EQ(EventTimes(StopEvent), std::vector<std::time_t>{lastRow.m_MeasTime});
    Main().UpdateCommandUi();
    EXPECT_TRUE(Main().CommandAction(OnlineCommand::StartSequence)->isEnabled());
    EXPECT_FALSE(Main().CommandAction(OnlineCommand::PauseSequence)->isEnabled());
    EXPECT_FALSE(Main().CommandAction(OnlineCommand::StopSequence)->isEnabled());
}

// Exit while measuring, and the monitor falls silent once the sequence is being stopped: the stop
// gives up with "Task stopped / Communication error", a real box that takes Enter while the window
// waits for the sequence's end, and the program then ends.
TEST_F(OnlineSession, ExitWhileTheMonitorFallsSilentEndsAfterTheCommunicationError) {
    StartProgram();
    NewTask(QString::fromLatin1(FirstTask));
    MeasureFilterA();
    StartNow();
    // As the stop begins the monitor goes silent; as on a desktop, the main window is active again
    // once the question has gone, so that the next box comes up over it.
    struct SilentOnStop : Observer {
        SilentOnStop(SimulatedMonitor& monitor, QWidget& window) : monitor(monitor), window(window) {}
        void Update(Subject* subject) override {
            if (static_cast<MonitorConnection*>(subject)->GetState() == MonitorConnection::Stopping) {
                monitor.SwitchPower(false);
                window.activateWindow();
                EXPECT_TRUE(QTest::qWaitForWindowActive(&window, ActivationLimitMs));
            }
        }
        SimulatedMonitor& monitor;
        QWidget& window;
    } silentOnStop(monitor, Main());
    monitorConnection->Attach(&silentOnStop);
    ScreenBoxesAnsweredWithEnter screen;

    Pick(QStringLiteral("File"), QStringLiteral("Exit"));
    ASSERT_TRUE(WaitWithEvents([&] { return !Main().isVisible(); }, std::chrono::minutes(3)));
    monitorConnection->Detach(&silentOnStop);
    EXPECT_EQ(screen.ShownIds(), (std::vector<int>{StopQuestion, 231}));
    EXPECT_EQ(monitorConnection->GetState(), MonitorConnection::Idle);
    EXPECT_FALSE(system().IsTaskOpen());
}

} // namespace
