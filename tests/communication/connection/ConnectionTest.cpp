/*
 * Tests of the monitor connection against a simulated monitor. Each test opens a new task for the
 * monitor's serial number, activates the first bank of filter A, makes the connection and attaches
 * recorders for its states and the hub's notification codes. The test then queues samples, injects
 * faults or answers dialogs through the recording sink. It checks the messages shown, the stored
 * measurements, events and sequence rows, and the lines the monitor received. Waits poll a
 * condition with WaitFor, bounded where the test sets its own deadline, instead of sleeping a
 * fixed time.
 */
#include "AlarmWatcher.h"
#include "ConnectionFixture.h"
#include "DbTime.h"
#include "MonitorLink.h"
#include "QtTestApplication.h"
#include "Recorders.h"
#include "RowsLeft.h"
#include "TransactionClient.h"

#include <QDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>
#include <utility>

namespace {

// The task is set to this number in SetUp, and the tests where the task takes the monitor's number
// expect exactly this one, so it matches what the simulated monitor reports.
constexpr const char* MonitorSerial = "T0001234";

// The monitor reports only the measurements a test queues.
class ConnectionTest : public ConnectionFixture {
protected:
    void SetUp() override {
        ConnectionFixture::SetUp();
        // The fixture's SetUp runs first so the simulated monitor exists before its state is
        // changed.
        monitor.WithState([](MonitorState& state) { state.samplingMinuteMs = 0; });
        // The task is opened and given its serial number, active filter and bank before
        // MakeConnection, so the connection is made for a task already configured.
        OpenNewTask(MonitorSerial);
        sequence().SetTaskSerialNum(MonitorSerial);
        sequence().SetFilterActive(0, true);
        sequence().SetActiveBank(0, 0);
        MakeConnection();
        // The recorders are attached only once the connection exists; states then holds every
        // state change in order, and codes every hub notification.
        connection->Attach(&states);
        hub().Attach(&codes);
    }
    void TearDown() override {
        // Detached before the fixture tears down, so the hub keeps no pointer to this member once
        // the fixture is gone.
        hub().Detach(&codes);
        ConnectionFixture::TearDown();
    }

    // Appends count scripted samples, numbered on from sampleCounter; the pre-increment makes the
    // first sample number 1. As the pacing test shows, sample n lies at base + 60·n seconds, so
    // samples 1 to 3 are base+60, base+120 and base+180.
    void QueueSamples(int count) {
        monitor.WithState([&](MonitorState& state) {
            for (int i = 0; i < count; ++i) {
                state.samples.push_back(ScriptedSample(++state.sampleCounter, base));
            }
        });
    }

    int State() const { return connection->GetState(); }

    // A new recordset on every call, so the count reflects what is stored at that moment rather
    // than a cached view.
    static int StoredMeasurements() {
        CORecMeas meas;
        meas.Open();
        return RowsLeft(meas);
    }

    // Event types in recordset order, duplicates kept, so tests can count how often each type was
    // written.
    static std::vector<int> StoredEventTypes() {
        CORecEvent events;
        events.Open();
        std::vector<int> types;
        for (; !events.IsEOF(); events.MoveNext()) {
            types.push_back(events.m_EventType);
        }
        return types;
    }

    // Lets the event loop run a while, so that anything sent would have arrived.
    static void Settle() {
        // The deadline is 300 ms; WaitFor's result is ignored because the condition always turns
        // true once the time has passed.
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
        WaitFor([&] { return std::chrono::steady_clock::now() > until; });
    }

    // One hour back, so sample times base + 60·n stay in the past for the first 59 samples.
    const std::time_t base = std::time(nullptr) - 3600;
    StateRecorder states;
    HubRecorder codes;
};

TEST_F(ConnectionTest, AMonitorFallingSilentEndsTheSequenceWithEveryReceivedRecordStored) {
    ASSERT_TRUE(connection->EnsureConnected(false));
    // Taken before the start so the closing of this one sequence shows as exactly one more row.
    const int sequenceRows = SequenceRows();
    ASSERT_TRUE(connection->StartSequence(std::time(nullptr), true, 0, false));
    // Measured once the monitor has started (what it held before is no part of the sequence).
    ASSERT_TRUE(WaitFor([&] { return State() == MonitorConnection::Active; }));
    QueueSamples(2);
    // The recorder's measurement count is cumulative over the test, so 2 here means both queued
    // records were posted.
    ASSERT_TRUE(WaitFor([&] { return codes.measurements == 2; }));

    // Silent(-1) holds back every reply until ClearFaults; Silent(2) further down holds back only
    // the first two.
    monitor.InjectFault(SimFault::Silent(-1)); // switched off
    ASSERT_TRUE(WaitFor([&] { return State() == MonitorConnection::Idle; }));

    // A single message with string 231 carries both the stop and its cause, not two separate
    // messages.
    ASSERT_EQ(sink->shown.size(), 1u);
    EXPECT_EQ(sink->shown[0].stringId, 231);
    EXPECT_EQ(sink->shown[0].text, "Task stopped\nCommunication error");
    EXPECT_EQ(codes.Count(NotifySequenceStopped), 1);
    EXPECT_FALSE(connection->HasReceivedData());
    EXPECT_FALSE(connection->IsBusy());
    EXPECT_EQ(StoredMeasurements(), 2) << "no record received is lost";
    const std::vector<int> events = StoredEventTypes();
    EXPECT_EQ(std::count(events.begin(), events.end(), EventSequenceStarted), 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), EventSequenceStopped), 1);
    EXPECT_EQ(SequenceRows(), sequenceRows + 1) << "the measured sequence is closed";

    // The connection can start again once the monitor answers.
    monitor.ClearFaults();
    // Cleared so the final empty check covers only the restart.
    sink->shown.clear();
    ASSERT_TRUE(connection->StartSequence(std::time(nullptr), true, 0, false));
    ASSERT_TRUE(WaitFor([&] { return State() == MonitorConnection::Active; }));
    QueueSamples(1);
    // Cumulative count: 3 means the one new sample after the restart arrived.
    ASSERT_TRUE(WaitFor([&] { return codes.measurements == 3; }));
    connection->Stop();
    ASSERT_TRUE(WaitFor([&] { return State() == MonitorConnection::Idle; }));
    // Both runs together: two records from the first sequence and one from the second.
    EXPECT_EQ(StoredMeasurements(), 3);
    EXPECT_TRUE(sink->shown.empty());
}

TEST_F(ConnectionTest, AWrongSerialNumberAnsweredCancelSendsNothing) {
    // A serial number differing from MonitorSerial, which the task otherwise carries.
    sequence().SetTaskSerialNum("T0009999");
    ASSERT_TRUE(connection->EnsureConnected(false));
    Settle();
    // Settle lets the identification exchange finish, and clearing afterwards leaves only what
    // StartSequence might send.
    monitor.ClearReceived();
    sink->answer = MessageAnswer::Cancel;

    // The sink answers Cancel to the mismatch question, so the start fails before any command goes
    // out.
    EXPECT_FALSE(connection->StartSequence(std::time(nullptr), true, 0, false));
    Settle();
    ASSERT_EQ(sink->shown.size(), 1u);
    EXPECT_EQ(sink->shown[0].stringId, 198);
    EXPECT_EQ(sink->shown[0].text, "Wrong Gas Monitor serial number");
    EXPECT_EQ(sink->shown[0].buttons, MessageButtons::OkCancel);
    EXPECT_EQ(sink->shown[0].icon, MessageIcon::Warning);
    // No line at all reached the monitor, and no state change was recorded.
    EXPECT_TRUE(monitor.ReceivedLines().empty());
    EXPECT_EQ(State(), MonitorConnection::Idle);
    EXPECT_TRUE(states.states.empty());
    // After Cancel the task keeps its own serial number.
    EXPECT_EQ(sequence().GetTaskSerialNum(), "T0009999");
}

TEST_F(ConnectionTest, AWrongSerialNumberAnsweredOkIsTakenFromTheMonitor) {
    sequence().SetTaskSerialNum("T0009999");
    ASSERT_TRUE(connection->EnsureConnected(false));
    ASSERT_TRUE(connection->StartSequence(std::time(nullptr), true, 0, false));
    // Answered Ok, the task's serial number is overwritten with the one the monitor reported.
    EXPECT_EQ(sequence().GetTaskSerialNum(), MonitorSerial);
    connection->Stop();
    ASSERT_TRUE(WaitFor([&] { return State() == MonitorConnection::Idle; }));
}

TEST_F(ConnectionTest, RecordsQueuedTogetherArePostedInArrivalOrderWithThePauseBetween) {
    ASSERT_TRUE(connection->EnsureConnected(false));
    ASSERT_TRUE(connection->StartSequence(std::time(nullptr), true, 0, false));
    ASSERT_TRUE(WaitFor([&] { return State() == MonitorConnection::Active; }));
    std::vector<std::time_t> times;
    // A local observer that collects the time of each new measurement record the hub posts.
    class TimeRecorder : public Observer {
    public:
        explicit TimeRecorder(std::vector<std::time_t>& times) : times_(times) {}
        void Update(Subject* subject) override {
            // It is only ever attached to the hub, so the subject is always the NotificationHub.
            auto* notifier = static_cast<NotificationHub*>(subject);
            if (notifier->GetState() == NotifyNewMeasurement) {
                times_.push_back(notifier->GetLastRecord().GetTime());
            }
        }

    private:
        std::vector<std::time_t>& times_;
    } recorder(times);
    hub().Attach(&recorder);
    // The GUI thread runs no events while the monitor gives the three records, so they queue up.
    QueueSamples(3);
    // The test thread only sleeps here and runs no events, so records read meanwhile stay queued
    // on the GUI side; the deadline bounds the wait at 60 s.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!monitor.WithState([](MonitorState& state) { return state.samples.empty(); }) &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The worker sends its next command once it has queued what it read.
    ASSERT_TRUE(monitor.WaitForLines(monitor.ReceivedLines().size() + 1, std::chrono::seconds(60)));
    // Still busy because the queued records have not been posted yet.
    EXPECT_TRUE(connection->IsBusy());
    const bool arrived = WaitFor([&] { return times.size() == 3; });
    // Detached before the ASSERT, so a failing assertion cannot return while the hub still points
    // at the local recorder.
    hub().Detach(&recorder);
    ASSERT_TRUE(arrived);
    // Posted in arrival order: samples 1, 2 and 3 at base + 60, 120 and 180 s.
    EXPECT_EQ(times, (std::vector<std::time_t>{base + 60, base + 120, base + 180}));
    // Three records give two pauses, one between each pair, each 3000 ms as recorded by the
    // fixture.
    EXPECT_EQ(pauses, (std::vector<std::chrono::milliseconds>{std::chrono::milliseconds(3000),
                                                              std::chrono::milliseconds(3000)}));
    connection->Stop();
    ASSERT_TRUE(WaitFor([&] { return State() == MonitorConnection::Idle; }));
}

TEST_F(ConnectionTest, ADelayedStartShowsItsTimeUntilStoppedWithoutStoringASequence) {
    ASSERT_TRUE(connection->EnsureConnected(false));
    const int sequenceRows = SequenceRows();
    // Two minutes ahead, so the start is delayed instead of immediate.
    const std::time_t start = std::time(nullptr) + 120;
    ASSERT_TRUE(connection->StartSequence(start, true, 0, false));
    // The delayed state is entered before StartSequence returns.
    EXPECT_EQ(State(), MonitorConnection::DelayedStart);
    // Used only to format the planned time the same way the status text does.
    MeasRecord planned;
    planned.SetTime(start);
    EXPECT_EQ(connection->GetStatusText(), "Delayed start at " + planned.GetTimeText());

    connection->Stop();
    ASSERT_TRUE(WaitFor([&] { return State() == MonitorConnection::Idle; }));
    // Active never appears: the delayed start went straight to Stopping and Idle.
    EXPECT_EQ(states.states, (std::vector<int>{MonitorConnection::DelayedStart, MonitorConnection::Stopping,
                                               MonitorConnection::Idle}));
    // A stop is notified although no start ever was.
    EXPECT_EQ(codes.Count(NotifySequenceStarted), 0);
    EXPECT_EQ(codes.Count(NotifySequenceStopped), 1);
    // No sequence row is written for a start that never measured.
    EXPECT_EQ(SequenceRows(), sequenceRows);
    EXPECT_TRUE(sink->shown.empty());
}

TEST_F(ConnectionTest, TheIdentificationIsReadOncePerRun) {
    ASSERT_TRUE(connection->EnsureConnected(false));
    Settle();
    // Clearing after Settle leaves only what the two calls below would send.
    monitor.ClearReceived();
    EXPECT_TRUE(connection->RunMonitorIdDialog());
    EXPECT_TRUE(connection->EnsureConnected(false));
    Settle();
    // Neither the dialog nor the second EnsureConnected sent a line, so both used the identity
    // read once.
    EXPECT_TRUE(monitor.ReceivedLines().empty());
}

TEST_F(ConnectionTest, ASilentMonitorCannotBeIdentifiedAndTheNextCallTriesAgain) {
    monitor.InjectFault(SimFault::Silent(-1));
    EXPECT_FALSE(connection->EnsureConnected(false));
    // Message 207 is the only one shown when the monitor cannot be identified.
    EXPECT_EQ(sink->Ids(), std::vector<int>{207});
    EXPECT_FALSE(connection->IsReady());

    monitor.ClearFaults();
    sink->shown.clear();
    // The failed attempt left nothing cached, so this call identifies the monitor again and
    // succeeds.
    EXPECT_TRUE(connection->EnsureConnected(false));
    EXPECT_TRUE(connection->HasMonitorIdentity());
}

// Records whether the wait cursor still showed when a message was shown.
class CursorNotingSink : public RecordingSink {
public:
    MessageAnswer Show(const MessageRequest& request) override {
        // Sampled at the moment the message is shown, so it tells whether the cursor was restored
        // before the message.
        waitCursorAtMessage = QGuiApplication::overrideCursor() != nullptr;
        return RecordingSink::Show(request);
    }
    // Starts true, so the check for false can only pass if Show actually ran.
    bool waitCursorAtMessage = true;
};

// An absent monitor holds the program for the link's time-out: the wait cursor shows meanwhile
// and is gone before the message, and keys typed meanwhile do not reach what is shown next.
TEST_F(ConnectionTest, AnAbsentMonitorShowsTheWaitCursorAndDropsKeysTypedMeanwhile) {
    monitor.InjectFault(SimFault::Silent(-1));
    auto noting = std::make_shared<CursorNotingSink>();
    SetMessageSink(noting);
    QLineEdit typedInto;
    typedInto.show();
    std::atomic<bool> waitCursorWhileWaiting{false};
    // A second thread stands in for the user, because the GUI thread is blocked inside
    // EnsureConnected.
    std::thread user([&] {
        // The first query has gone out: the program now waits for the answer.
        if (monitor.WaitForLines(1, std::chrono::seconds(5))) {
            // Checked while the program waits for the first reply: an override cursor must exist
            // and have the wait shape.
            waitCursorWhileWaiting = QGuiApplication::overrideCursor() != nullptr &&
                                     QGuiApplication::overrideCursor()->shape() == Qt::WaitCursor;
            // postEvent queues the key for the GUI thread, so it arrives as if typed during the
            // wait.
            QCoreApplication::postEvent(
                &typedInto, new QKeyEvent(QEvent::KeyPress, Qt::Key_Y, Qt::NoModifier, QStringLiteral("y")));
        }
    });
    // Blocks this thread through the link's time-outs.
    const bool connected = connection->EnsureConnected(false);
    user.join();
    EXPECT_FALSE(connected);
    EXPECT_TRUE(waitCursorWhileWaiting);
    EXPECT_EQ(noting->Ids(), std::vector<int>{207});
    EXPECT_FALSE(noting->waitCursorAtMessage);
    // No override cursor is left behind once the call returns.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    // Delivers whatever is still queued; an empty line edit shows the typed key was dropped and
    // not delivered late.
    QCoreApplication::processEvents();
    EXPECT_TRUE(typedInto.text().isEmpty());
    // Puts the fixture's own sink back for teardown.
    SetMessageSink(sink);
}

TEST_F(ConnectionTest, OfflineWorkIsKeptUntilTheMonitorIsNeeded) {
    // Points the first port at a path that does not exist, so opening the link fails.
    setenv("TARNPC_COM1", (folder.Path() / "no-such-port").c_str(), 1);
    sink->answer = MessageAnswer::Yes;
    // With true the call may accept offline work; answering Yes to question 200 makes it return
    // true while offline.
    EXPECT_TRUE(connection->EnsureConnected(true));
    ASSERT_EQ(sink->shown.size(), 1u);
    EXPECT_EQ(sink->shown[0].stringId, 200);
    EXPECT_EQ(sink->shown[0].buttons, MessageButtons::YesNo);
    EXPECT_EQ(sink->shown[0].icon, MessageIcon::Question);
    EXPECT_TRUE(connection->IsOffline());

    sink->shown.clear();
    // Offline is remembered: no new attempt and no question.
    EXPECT_TRUE(connection->EnsureConnected(true)) << "no new attempt";
    EXPECT_TRUE(sink->shown.empty());

    // With false the monitor is required, so the remembered offline state does not satisfy the
    // call.
    EXPECT_FALSE(connection->EnsureConnected(false)) << "the monitor is needed now";
    EXPECT_EQ(sink->Ids(), std::vector<int>{207});
}

TEST_F(ConnectionTest, BeepRelaysAndAirPressureRunOnTheirOwnAndForgetThemselves) {
    ASSERT_TRUE(connection->EnsureConnected(false));
    sequence().SetSequenceAirPressure(98.5f);
    // Each of these calls runs as its own client that deletes itself when done.
    connection->SetMonitorBeep(true);
    connection->SetRelay1(true);
    connection->SetRelay2(false);
    connection->SendAirPressure();
    // A live count of zero means every one of them has finished and deleted itself.
    ASSERT_TRUE(WaitFor([] { return SelfDeletingClient::LiveCount() == 0; }));
    EXPECT_TRUE(sink->shown.empty());
    monitor.WithState([](MonitorState& state) {
        // alarmOutput reflects the beeper, and relays[0] and relays[1] relays 1 and 2.
        EXPECT_TRUE(state.alarmOutput);
        EXPECT_TRUE(state.relays[0]);
        EXPECT_FALSE(state.relays[1]);
    });
    const auto lines = monitor.ReceivedLines();
    // The air pressure is sent as a text line containing its value.
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                            [](const std::string& line) { return line.find("98.5") != std::string::npos; }));
}

// An alarm of the sequence on filter A above 40 ppm with the monitor's beeper and relay 2: the first
// record (55 ppm) switches them on, the second (no value) keeps the alarm, the third (29 ppm)
// switches them off again.
TEST_F(ConnectionTest, AnAlarmOfTheSequenceSwitchesTheMonitorsBeeperAndRelay) {
    AlarmDefinition alarm;
    alarm.SetAlarmFilter(0);
    alarm.SetAlarmLimit(40.0f);
    alarm.SetPcSoundAction(false);
    alarm.SetMonitorBeepAction(true);
    alarm.SetRelay2Action(true);
    sequence().Alarms().push_back(alarm);
    std::vector<int> commands;
    AlarmWatcher watcher;
    // The watcher reads the hub's state through the first function and reports each command it
    // issues through the third, which collects them here.
    watcher.Connect({[] { return hub().GetState(); }, {}, [&](int command) { commands.push_back(command); }});
    hub().Attach(&watcher);
    // Reads beeper and relay 2 together from the monitor's state, so both are compared in one
    // condition.
    const auto outputs = [this] {
        return monitor.WithState(
            [](MonitorState& state) { return std::pair(state.alarmOutput, state.relays[1]); });
    };

    ASSERT_TRUE(connection->EnsureConnected(false));
    connection->GetMonitor().Channel(0).uaNumber.Assign("0984"); // filter A installed, with CO2
    FilterBank& bank = connection->GetMonitor().Bank(0, 0);
    bank.gasName.Assign("CO2");
    bank.molecularWeight = 44.01f;
    ASSERT_TRUE(connection->StartSequence(std::time(nullptr), true, 0, false));
    // Read after the start, when the gas name CO2 set on bank 0 has entered the alarm text.
    const std::string alarmText = sequence().Alarms().front().GetAlarmText();
    EXPECT_TRUE(alarmText.starts_with("CO2: 40")) << alarmText;
    ASSERT_TRUE(WaitFor([&] { return State() == MonitorConnection::Active; }));
    QueueSamples(1);
    ASSERT_TRUE(WaitFor([&] { return codes.measurements == 1; }));
    // The first record, at 55 ppm, switches both outputs on.
    ASSERT_TRUE(WaitFor([&] { return outputs() == std::pair(true, true); }));
    QueueSamples(2);
    ASSERT_TRUE(WaitFor([&] { return codes.measurements == 3; }));
    // Two more records: the one without a value keeps the alarm, and the one at 29 ppm switches
    // both outputs off.
    ASSERT_TRUE(WaitFor([&] { return outputs() == std::pair(false, false); }));
    connection->Stop();
    ASSERT_TRUE(WaitFor([&] { return State() == MonitorConnection::Idle; }));
    // Lets the last output commands reach the monitor before its received lines are read.
    Settle();
    hub().Detach(&watcher);
    sequence().Alarms().clear();

    // The message is only streamed on failure, so front() is only read when the list is not empty.
    EXPECT_TRUE(sink->shown.empty()) << sink->shown.front().text;
    std::vector<std::string> outputLines;
    for (const std::string& line : monitor.ReceivedLines()) {
        // Keeps only the beeper lines (A_ST…) and the relay lines (R …).
        if (line.starts_with("A_ST") || line.starts_with("R ")) {
            outputLines.push_back(line);
        }
    }
    // One switch-on group and one switch-off group, nothing repeated for the record without a
    // value.
    EXPECT_EQ(outputLines, (std::vector<std::string>{"A_STA", "R Y", "R 2,Y", "A_STO", "R Y", "R 2,N"}));
    // One alarm status command each time the alarm turns on and off.
    EXPECT_EQ(commands,
              (std::vector<int>{AlarmWatcher::AlarmStatusCommand, AlarmWatcher::AlarmStatusCommand}));
    CORecEvent events;
    events.Open();
    int alarmEvents = 0;
    for (; !events.IsEOF(); events.MoveNext()) {
        // Counts only alarm events whose text matches the alarm read after the start.
        alarmEvents += events.m_EventType == EventAlarm && events.m_EventText == alarmText ? 1 : 0;
    }
    EXPECT_EQ(alarmEvents, 2) << "the record without a value keeps the alarm";
}

TEST_F(ConnectionTest, AFireAndForgetTransactionWithoutMonitorReportsACommunicationError) {
    // Issued without EnsureConnected, so the transaction finds no monitor.
    connection->SetRelay1(true);
    ASSERT_TRUE(WaitFor([] { return SelfDeletingClient::LiveCount() == 0; }));
    // The error is reported with string id 0 and the plain text below.
    EXPECT_EQ(sink->Ids(), std::vector<int>{0});
    EXPECT_EQ(sink->shown.at(0).text, "Communication error");
}

} // namespace

namespace {

// A hub observer that runs an action at the first new measurement.
class FirstMeasurementAction : public Observer {
public:
    explicit FirstMeasurementAction(std::function<void()> action) : action_(std::move(action)) {}
    void Update(Subject* subject) override {
        if (static_cast<NotificationHub*>(subject)->GetState() == NotifyNewMeasurement && action_) {
            // std::exchange empties action_ before calling it, so it runs only once even if it
            // causes another new-measurement notification.
            std::exchange(action_, {})();
        }
    }

private:
    std::function<void()> action_;
};

TEST_F(ConnectionTest, AStopWhileWaitingBetweenQueuedRecordsStillEndsTheSequenceAfterTheLast) {
    // The real pause between records, which runs the event loop, made short.
    MakeConnection([](MonitorConnection::Settings& settings) {
        settings.recordPause = {};
        settings.recordPacing = std::chrono::milliseconds(400);
    });
    // The global accessors follow the connection made last.
    EXPECT_EQ(GetMonitorConnection(), connection.get()) << "the one made last";
    EXPECT_EQ(GetMonitorLink(), connection.get());
    EXPECT_EQ(&GetMonitorSetup(), &connection->GetMonitor().Setup());
    ASSERT_TRUE(connection->EnsureConnected(false));
    ASSERT_TRUE(connection->StartSequence(std::time(nullptr), true, 0, false));
    ASSERT_TRUE(WaitFor([&] { return State() == MonitorConnection::Active; }));
    // The sequence is stopped at the first record; its final hand-over arrives while the
    // connection waits between the records.
    FirstMeasurementAction stopAtFirst([this] { connection->Stop(); });
    hub().Attach(&stopAtFirst);
    QueueSamples(3);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!monitor.WithState([](MonitorState& state) { return state.samples.empty(); }) &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // As in the pacing test: the worker sending another line means all three records are queued.
    ASSERT_TRUE(monitor.WaitForLines(monitor.ReceivedLines().size() + 1, std::chrono::seconds(60)));
    const bool idle = WaitFor([&] { return State() == MonitorConnection::Idle; });
    hub().Detach(&stopAtFirst);
    ASSERT_TRUE(idle);
    // All three records are posted and stored, and the sequence is stopped only once.
    EXPECT_EQ(codes.measurements, 3);
    EXPECT_EQ(codes.Count(NotifySequenceStopped), 1);
    EXPECT_EQ(StoredMeasurements(), 3);
    EXPECT_TRUE(sink->shown.empty());
}

TEST_F(ConnectionTest, CancelledFilterInformationLeavesTheConfigurationUnloaded) {
    ASSERT_TRUE(connection->EnsureConnected(false));
    // Rejects the next modal dialog, which is the filter information dialog.
    AnswerNextModal([](QWidget* dialog) { static_cast<QDialog*>(dialog)->reject(); });
    EXPECT_FALSE(connection->CheckFilterConfiguration(MonitorSerial));
    // 199 and then 211 are shown, and no communication error.
    EXPECT_EQ(sink->Ids(), (std::vector<int>{199, 211})) << "a Cancel is no communication error";
    // The flag stays false so the next check uploads the filter information again.
    EXPECT_FALSE(connection->Retrievals().filterInfo) << "the next call uploads again";
    // Lets pending events finish before teardown.
    Settle();
}

TEST_F(ConnectionTest, EscapeInTheWaitDialogDoesNotEndItBeforeTheTransactionCompletes) {
    // The monitor's link is connected directly, without EnsureConnected.
    ASSERT_TRUE(connection->GetMonitor().Connect());
    // The first replies stay out: the identification takes several link time-outs.
    monitor.InjectFault(SimFault::Silent(2));
    // Rejecting the wait dialog stands for Escape pressed during the wait.
    AnswerNextModal([](QWidget* dialog) { static_cast<QDialog*>(dialog)->reject(); });
    TransactionRetrievals done;
    // Succeeds despite the reject: the dialog stays until the transaction completes.
    EXPECT_TRUE(RetrieveMonitorId(connection->GetMonitor(), done));
    EXPECT_TRUE(done.monitorId);
    // A completion arriving after the dialog had gone would reach its destroyed client.
    Settle();
}

TEST_F(ConnectionTest, GasNamesAndMolecularWeightsOfTheMonitorAreCheckedAgainstTheLockedOnes) {
    struct Case {
        const char* monitorName;
        float monitorWeight;
        MessageAnswer answer;
        bool started;
        std::vector<int> shown;
        const char* sequenceName;
        float sequenceWeight;
    };
    // Trailing spaces and a spare bank are accepted without a message; a different name gives 208,
    // a different weight 209. Answering Ok to both takes the monitor's values into the sequence.
    const Case cases[] = {
        {"N2O  ", 44.01f, MessageAnswer::Cancel, true, {}, "N2O", 44.01f},
        {"_spare", 1.0f, MessageAnswer::Cancel, true, {}, "N2O", 44.01f},
        {"CO2", 44.01f, MessageAnswer::Cancel, false, {208}, "N2O", 44.01f},
        {"N2O", 46.0f, MessageAnswer::Cancel, false, {209}, "N2O", 44.01f},
        {"CO2", 46.0f, MessageAnswer::Ok, true, {208, 209}, "CO2", 46.0f},
    };
    ASSERT_TRUE(connection->EnsureConnected(false));
    connection->GetMonitor().Channel(0).uaNumber.Assign("0984"); // as the loaded configuration has it
    for (const Case& test : cases) {
        SCOPED_TRACE(test.monitorName);
        FilterBank& bank = connection->GetMonitor().Bank(0, 0);
        // Unlocked while the bank is set to N2O at 44.01, then locked again, so those are the
        // locked values before the bank is changed to what the monitor reports.
        sequence().LockFilter(0, false);
        bank.gasName.Assign("N2O");
        bank.molecularWeight = 44.01f;
        sequence().LockFilter(0, true);
        bank.gasName.Assign(test.monitorName);
        bank.molecularWeight = test.monitorWeight;
        sink->shown.clear();
        sink->answer = test.answer;

        EXPECT_EQ(connection->StartSequence(std::time(nullptr), true, 0, false), test.started);
        EXPECT_EQ(sink->Ids(), test.shown);
        EXPECT_EQ(sequence().GetFilterGasName(0), test.sequenceName);
        EXPECT_FLOAT_EQ(sequence().GetFilterMolWeight(0), test.sequenceWeight);
        // Stopped even when the start failed, so every case begins from Idle.
        connection->Stop();
        ASSERT_TRUE(WaitFor([&] { return State() == MonitorConnection::Idle; }));
    }
}

} // namespace

namespace {

TEST_F(ConnectionTest, AConnectionEndedWhileAFireAndForgetTransactionRunsLeavesNoClientBehind) {
    ASSERT_TRUE(connection->EnsureConnected(false));
    monitor.InjectFault(SimFault::Silent(-1));
    connection->SetRelay1(true);
    // The silent monitor keeps the relay transaction running, so its client is still alive.
    EXPECT_EQ(SelfDeletingClient::LiveCount(), 1);
    connection.reset();
    // Destroying the connection also destroys the client still running.
    EXPECT_EQ(SelfDeletingClient::LiveCount(), 0);
    // The global accessors no longer point at the destroyed connection.
    EXPECT_EQ(GetMonitorConnection(), nullptr);
    EXPECT_EQ(GetMonitorLink(), nullptr);
}

// The stop event of the last stored measurement is written once: a cancelled delayed start, a
// stop while the monitor still starts and a start in another task write none.
TEST_F(ConnectionTest, OnlyASequenceWithAStoredMeasurementGetsAStopEvent) {
    ASSERT_TRUE(connection->EnsureConnected(false));
    ASSERT_TRUE(connection->StartSequence(std::time(nullptr), true, 0, false));
    ASSERT_TRUE(WaitFor([&] { return State() == MonitorConnection::Active; }));
    QueueSamples(2);
    ASSERT_TRUE(WaitFor([&] { return codes.measurements == 2; }));
    connection->Stop();
    ASSERT_TRUE(WaitFor([&] { return State() == MonitorConnection::Idle; }));
    const std::vector<int> measured = StoredEventTypes();
    // Exactly one stop event, for the sequence with stored records.
    ASSERT_EQ(std::count(measured.begin(), measured.end(), EventSequenceStopped), 1);

    // Each call waits for exactly one more stop notification, counted from its own start.
    const auto startAndStop = [&](std::time_t start, bool waitForStarting) {
        const int stops = codes.Count(NotifySequenceStopped);
        ASSERT_TRUE(connection->StartSequence(start, true, 0, false));
        if (waitForStarting) {
            // Stopped while the settings go to the monitor, before it measures.
            ASSERT_TRUE(monitor.WaitForLines(monitor.ReceivedLines().size() + 3, std::chrono::seconds(60)));
        }
        connection->Stop();
        ASSERT_TRUE(WaitFor([&] { return codes.Count(NotifySequenceStopped) == stops + 1; }));
    };
    // A start 600 s ahead, cancelled while delayed.
    startAndStop(std::time(nullptr) + 600, false);
    startAndStop(std::time(nullptr), true);
    // Neither of the two runs added an event.
    EXPECT_EQ(StoredEventTypes(), measured);
    EXPECT_EQ(StoredMeasurements(), 2);

    // Another task: a cancelled start there writes nothing at the first task's last record.
    connection->Stop();
    OpenNewTask(MonitorSerial);
    sequence().SetTaskSerialNum(MonitorSerial);
    startAndStop(std::time(nullptr) + 600, false);
    // The new task has no events, and the first task's events stayed out of it.
    EXPECT_TRUE(StoredEventTypes().empty());
    EXPECT_TRUE(sink->shown.empty());
}

// A sequence runs for three months while the PC's clock (injected) moves with the monitor's
// samples: each line carries only its day of the month, and every record keeps its true time,
// across a month end, a year end and the change to summer time. A sample read twice (the monitor
// keeps only its latest) is stored once.
TEST_F(ConnectionTest, ALongSequenceStoresEveryRecordAtItsTrueTimeAndASampleReadTwiceOnce) {
    const std::vector<std::time_t> sampleTimes = {
        ParseDbTime("2025-12-30 22:00:00"), ParseDbTime("2025-12-31 23:59:58"),
        ParseDbTime("2025-12-31 23:59:58"), ParseDbTime("2026-01-01 00:00:10"),
        ParseDbTime("2026-01-31 23:59:30"), ParseDbTime("2026-02-01 00:00:30"),
        ParseDbTime("2026-03-29 01:59:00"), ParseDbTime("2026-03-29 03:00:30"),
        ParseDbTime("2026-03-29 03:00:30")};
    // Shared with the sample source, which moves it; it starts two minutes before the first
    // sample.
    auto pcClock = std::make_shared<std::atomic<std::time_t>>(sampleTimes.front() - 120);
    connection.reset();
    MakeConnection([&](MonitorConnection::Settings& settings) {
        // The connection reads the PC's time from this injected clock.
        settings.monitor.clock = [pcClock] { return pcClock->load(); };
    });
    monitor.WithState([&](MonitorState& state) {
        state.samplingMinuteMs = 60;
        state.sampleSource = [pcClock, sampleTimes](MonitorState& s) {
            // The counter before the increment is the index into sampleTimes; any read past the
            // end repeats the last time.
            const std::size_t next = static_cast<std::size_t>(s.sampleCounter);
            SimMeasurement sample = ScriptedSample(++s.sampleCounter, 0);
            sample.time = sampleTimes[std::min(next, sampleTimes.size() - 1)];
            // The PC reads the line half a minute after the monitor measured.
            pcClock->store(sample.time + 30);
            return sample;
        };
    });
    ASSERT_TRUE(connection->EnsureConnected(false));
    ASSERT_TRUE(connection->StartSequence(0, false, 0, false));
    // Nine times with two repeated give 7 distinct records; later reads repeat the last time and
    // are dropped as duplicates.
    ASSERT_TRUE(WaitFor([&] { return codes.measurements == 7; }));
    connection->Stop();
    ASSERT_TRUE(WaitFor([&] { return State() == MonitorConnection::Idle; }));

    CORecMeas meas;
    // Sorted by number so the stored times can be compared in sequence order.
    meas.m_strSort = "[MeasNo]";
    meas.Open();
    std::vector<std::time_t> stored;
    for (int number = 1; !meas.IsEOF(); meas.MoveNext(), ++number) {
        // Numbers run 1, 2, 3 … with no gap left by the dropped duplicates.
        EXPECT_EQ(meas.m_MeasNo, number);
        stored.push_back(meas.m_MeasTime);
    }
    std::vector<std::time_t> expected = sampleTimes;
    // The repeats are adjacent, so std::unique leaves the 7 distinct times in order.
    expected.erase(std::unique(expected.begin(), expected.end()), expected.end());
    EXPECT_EQ(stored, expected);
    EXPECT_TRUE(sink->shown.empty());
}

} // namespace
