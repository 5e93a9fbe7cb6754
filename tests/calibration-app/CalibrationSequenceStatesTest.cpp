#include "CalibrationAppFixture.h"
#include "HeldSequenceCases.h"
#include "StoredMeasNumbers.h"
#include "TableValues.h"
#include "TaskFileLock.h"

#include <algorithm>

namespace {

constexpr int StopQuestion = 167;
constexpr int StartEvent = 5;
constexpr int StopEvent = 6;

using namespace held_sequence;

std::vector<int> EventTypes() {
    return StoredEventTypes();
}

// The calibration program on the simulated monitor, whose link waits long for a reply, so that a
// monitor held up keeps a sequence pausing or resuming.
class CalibrationSequenceStates : public CalibrationAppFixture, public testing::WithParamInterface<Case> {
protected:
    void SetUp() override {
        CalibrationAppFixture::SetUp();
        linkTimeout = 120000;
    }
    void TearDown() override {
        LetTheMonitorGo();
        CalibrationAppFixture::TearDown();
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
    int State() const { return connection->GetState(); }
    bool WaitForState(int state) {
        return WaitFor([&] { return State() == state; });
    }
    static std::int32_t LastStored() { return MeasurementStore::GetLastStored().GetNumber(); }

    void Hold(Held held) {
        switch (held) {
        case Held::Paused:
            ASSERT_TRUE(Pick("Sequence", "Pause"));
            ASSERT_TRUE(WaitForState(MonitorConnection::Paused));
            break;
        case Held::Pausing:
            HoldTheMonitor();
            ASSERT_TRUE(Pick("Sequence", "Pause"));
            break;
        case Held::Resuming:
            ASSERT_TRUE(Pick("Sequence", "Pause"));
            ASSERT_TRUE(WaitForState(MonitorConnection::Paused));
            HoldTheMonitor();
            ASSERT_TRUE(Pick("Sequence", "Pause"));
            break;
        }
        ASSERT_EQ(State(), StateOf(held));
    }

    void GoOn(Held held) {
        LetTheMonitorGo();
        if (held == Held::Pausing) {
            ASSERT_TRUE(WaitForState(MonitorConnection::Paused));
        }
        if (held != Held::Resuming) {
            ASSERT_TRUE(Pick("Sequence", "Pause"));
        }
        ASSERT_TRUE(WaitForState(MonitorConnection::Active));
        const std::int32_t last = LastStored();
        ASSERT_TRUE(WaitFor([&] { return LastStored() >= last + 2; }));
    }

    void PickCommand(Command command) {
        switch (command) {
        case Command::Close:
            ASSERT_TRUE(Pick("File", "Close"));
            break;
        case Command::New:
            ASSERT_TRUE(Pick("File", "New"));
            break;
        case Command::Open:
            ASSERT_TRUE(Pick("File", "Open..."));
            break;
        case Command::Exit:
            ASSERT_TRUE(Pick("File", "Exit"));
            break;
        }
        // Exit asks once its menu has returned.
        ASSERT_TRUE(WaitFor([&] { return !messages.Shown().empty(); }));
    }

    bool frozen_ = false;
};

// What the task holds the moment its sequence has ended (the connection idle again), read while it
// is still the open task; a monitor held up is let go as soon as the sequence is being stopped.
class SequenceEnd : public Observer {
public:
    SequenceEnd(MonitorConnection& connection, std::function<void(int state)> onState)
        : connection_(connection), onState_(std::move(onState)) {
        connection_.Attach(this);
    }
    ~SequenceEnd() override { connection_.Detach(this); }
    SequenceEnd(const SequenceEnd&) = delete;
    SequenceEnd& operator=(const SequenceEnd&) = delete;
    void Update(Subject*) override { onState_(connection_.GetState()); }

private:
    MonitorConnection& connection_;
    std::function<void(int state)> onState_;
};

// Cancel keeps the task open with its locks and its sequence in its state, which then measures on
// into the same task and sequence. OK ends the sequence before the task closes (the monitor stopped,
// the sequence closed at its last sample with its stop event and the next one appended) while the
// task is still open with both of its locks; nothing is written into any task afterwards.
TEST_P(CalibrationSequenceStates, EveryStateButIdleAsksAndOkEndsTheSequenceBeforeTheTaskCloses) {
    const Case c = GetParam();
    StartWithTask("First");
    const std::string first = system().GetTaskName();
    openTask = TaskListEntry{"First", first, "T0001234"};
    TaskFileLock probe(system().DatabaseFile(first, CaliTaskDataSource), TaskFileLock::Mode::Exclusive);
    ASSERT_TRUE(Pick("Sequence", "Start..."));
    ASSERT_TRUE(WaitFor([] { return LastStored() >= 2; }));

    Hold(c.held);
    const std::size_t sequences = StoredSequences().size();
    messages.Clear();
    messages.QueueAnswer(DialogResult::Cancel);
    PickCommand(c.command);
    EXPECT_EQ(messages.ShownIds(), std::vector<int>{StopQuestion});
    EXPECT_EQ(State(), StateOf(c.held));
    EXPECT_TRUE(system().IsTaskOpen());
    EXPECT_NE(app->MainWindow(), nullptr);
    EXPECT_TRUE(TaskLocked(probe));
    EXPECT_TRUE(WriterLocked(probe));
    ASSERT_NO_FATAL_FAILURE(GoOn(c.held));
    EXPECT_EQ(StoredMeasNumbers(), NumbersFromTo(1, LastStored()));
    EXPECT_EQ(StoredSequences().size(), sequences) << "the same sequence";
    const std::vector<int> measuring = EventTypes();
    EXPECT_EQ(std::count(measuring.begin(), measuring.end(), StartEvent), 1);
    EXPECT_EQ(std::count(measuring.begin(), measuring.end(), StopEvent), 0);

    Hold(c.held);
    messages.Clear();
    messages.QueueAnswer(DialogResult::Ok);
    bool ended = false;
    bool openAtEnd = false;
    bool lockedAtEnd = false;
    bool writerLockedAtEnd = false;
    TableValues tablesAtEnd;
    std::vector<std::int32_t> stored;
    std::vector<CalibrationSequenceRow> rows;
    std::vector<int> events;
    SequenceEnd end(*connection, [&](int state) {
        if (state == MonitorConnection::Stopping) {
            LetTheMonitorGo();
        }
        if (state != MonitorConnection::Idle || ended) {
            return;
        }
        ended = true;
        openAtEnd = system().IsTaskOpen();
        lockedAtEnd = TaskLocked(probe);
        writerLockedAtEnd = WriterLocked(probe);
        tablesAtEnd = MeasuredTables(first);
        stored = StoredMeasNumbers();
        rows = StoredSequences();
        events = EventTypes();
    });
    newDescription = "Second";
    PickCommand(c.command);
    ASSERT_TRUE(WaitFor([&] { return ended; }));
    if (c.command == Command::Exit) {
        ASSERT_TRUE(WaitFor([&] { return app->MainWindow() == nullptr; }));
    }
    EXPECT_EQ(messages.ShownIds(), std::vector<int>{StopQuestion});
    EXPECT_TRUE(openAtEnd) << "the task closes once its sequence has ended";
    EXPECT_TRUE(lockedAtEnd);
    EXPECT_TRUE(writerLockedAtEnd);
    EXPECT_EQ(State(), MonitorConnection::Idle);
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
        EXPECT_FALSE(TaskLocked(probe));
        break;
    case Command::Open:
        ASSERT_TRUE(system().IsTaskOpen());
        EXPECT_EQ(system().GetTaskName(), first);
        break;
    }
    EXPECT_EQ(MeasuredTables(first), tablesAtEnd) << "nothing is written after the end";

    ASSERT_FALSE(stored.empty());
    const std::int32_t last = stored.back();
    EXPECT_EQ(stored, NumbersFromTo(1, last));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(std::make_pair(rows[0].startNum, rows[0].stopNum), std::make_pair(1, last));
    EXPECT_EQ(rows[1].numCount, rows[0].numCount + 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), StartEvent), 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), StopEvent), 1);
}

INSTANTIATE_TEST_SUITE_P(States, CalibrationSequenceStates, testing::ValuesIn(AllCases()),
                         [](const testing::TestParamInfo<Case>& info) { return CaseName(info.param); });

// Sequence > Stop is offered while paused (Pause is then not the only way out) and ends the
// sequence: closed at its last sample with its stop event, the next one appended; Start again.
TEST_F(CalibrationAppFixture, StopWhilePausedEndsTheSequence) {
    StartWithTask("Paused");
    ASSERT_TRUE(Pick("Sequence", "Start..."));
    ASSERT_TRUE(WaitFor([] { return MeasurementStore::GetLastStored().GetNumber() >= 2; }));
    ASSERT_TRUE(Pick("Sequence", "Pause"));
    ASSERT_TRUE(WaitFor([&] { return connection->GetState() == MonitorConnection::Paused; }));
    const std::int32_t last = MeasurementStore::GetLastStored().GetNumber();
    RefreshCommands();
    EXPECT_TRUE(Enabled(CalibrationCommand::StopSequence));
    messages.Clear();

    ASSERT_TRUE(Pick("Sequence", "Stop"));
    EXPECT_EQ(connection->GetState(), MonitorConnection::Idle);
    EXPECT_TRUE(messages.Shown().empty());
    const std::vector<CalibrationSequenceRow> rows = StoredSequences();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(std::make_pair(rows[0].startNum, rows[0].stopNum), std::make_pair(1, last));
    const std::vector<int> events = StoredEventTypes();
    EXPECT_EQ(std::count(events.begin(), events.end(), StopEvent), 1);
    RefreshCommands();
    EXPECT_TRUE(Enabled(CalibrationCommand::StartSequence));
    EXPECT_FALSE(Enabled(CalibrationCommand::PauseSequence));
    EXPECT_FALSE(Enabled(CalibrationCommand::StopSequence));
}

} // namespace
