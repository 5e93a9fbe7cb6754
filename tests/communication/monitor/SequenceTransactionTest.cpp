/*
 * Drives the sequence transaction against the simulated monitor. It checks both the command lines
 * the monitor received and the measurement records handed to the owner. SequenceClient is the
 * completion target: at each completion it pops every queued record and counts the final
 * completions, and tests wait on those counters through DrainUntil. Connect must run before a
 * sequence starts, and StartMeasuring waits for the first completion so that the phase is
 * Measuring before ticks or stops are sent. A check transaction started afterwards serves as a
 * barrier, because it runs after anything queued before it. Planned start and stop times are
 * checked against the fixture's fake timer list, partly in a parameterized suite.
 */
#include "MonitorFixture.h"

#include <algorithm>
#include <latch>

namespace {

using Lines = std::vector<std::string>;

// The sequence's owner on the GUI thread: takes the queued records at every completion.
class SequenceClient final : public CompletionTarget {
public:
    // Called at every completion, after a pass as well as at the end. The transaction is cast to
    // SequenceTransactionBase to reach its record queue.
    void OnComplete(Transaction& transaction) override {
        auto& sequence = static_cast<SequenceTransactionBase&>(transaction);
        // Pops until the queue is empty, so records of several passes queued between two
        // completions are all taken, in the order PopRecord gives them.
        while (sequence.GetPendingCount() > 0) {
            records.push_back(sequence.PopRecord());
        }
        ++completions;
        // Only a completion after which IsCompleted holds counts as final. aborted keeps the abort
        // flag of the last such completion.
        if (transaction.IsCompleted()) {
            ++finalCompletions;
            aborted = transaction.IsAborted();
        }
    }
    // Records in the order popped, across all completions.
    std::vector<MeasRecord> records;
    // Every completion, final or not; StartMeasuring waits for this to turn positive.
    int completions = 0;
    int finalCompletions = 0;
    bool aborted = false;
};

// std::count yields a signed difference; the cast lets tests compare it with unsigned literals
// such as 1u.
std::size_t Count(const Lines& lines, const std::string& line) {
    return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), line));
}

// The lines from the first occurrence of `from` on.
Lines From(const Lines& lines, const std::string& from) {
    // When from is absent, find returns end and the result is empty, which the callers' size
    // assertions catch before indexing.
    const auto found = std::find(lines.begin(), lines.end(), from);
    return Lines(found, lines.end());
}

class SequenceTransactionTest : public MonitorFixture {
protected:
    void Connect() {
        serial.SetTimeouts(5000, 5000); // no read times out here
        // Channels 0 and 1 are both put in use before Connect; channel 0 gets a 1.0 integration
        // time and channel 1 an alarm limit of 5.0.
        MonitorSetup& setup = gasMonitor->Setup();
        setup.samplingInterval = 1;
        setup.channels[0].use = 1;
        setup.channels[0].integrationTime = 1.0f;
        setup.channels[1].use = 1;
        setup.channels[1].alarmLimit = 5.0f;
        ASSERT_TRUE(gasMonitor->Connect());
        ASSERT_TRUE(monitor.WaitForLines(2, std::chrono::seconds(5))); // "EX_S?" and "K_L Y"
    }

    std::shared_ptr<SequenceTransaction> StartMeasuring() {
        // Uses the fixture's client member, so its counters cover every sequence a test starts.
        auto sequence = gasMonitor->CreateSequenceTransaction(client);
        sequence->Start();
        // EXPECT rather than ASSERT, since gtest's fatal assertions need a void function and this
        // helper returns the sequence.
        EXPECT_TRUE(DrainUntil([&] { return client.completions > 0; }));
        EXPECT_EQ(sequence->GetPhase(), SequenceTransactionBase::Measuring);
        return sequence;
    }

    // Appends one sample with only filter 0 set to the simulated monitor's queue, under WithState;
    // the next sample query pops it.
    void QueueSample(float valueA) {
        SimMeasurement sample;
        sample.filters[0].value = valueA;
        sample.time = std::time(nullptr);
        monitor.WithState([&](MonitorState& s) { s.samples.push_back(sample); });
    }

    SequenceClient client;
};

// Runs a whole sequence with the monitor producing its own samples: a 40 ms sampling period on the
// PC against a 30 ms sampling minute on the monitor.
TEST_F(SequenceTransactionTest, RunsAgainstTheMonitorFromDownloadToStop) {
    GasMonitor::Settings settings = TestSettings();
    settings.sequenceTiming.samplingPeriod = std::chrono::milliseconds(40);
    MakeGasMonitor(settings);
    // One sampling minute lasts 30 ms; the first two samples are scripted.
    monitor.WithState([](MonitorState& s) {
        s.samplingMinuteMs = 30;
        // Each call numbers the sample. Sample 1 carries filter 0 at 412.5 with its alarm flag,
        // sample 2 marks filter 1 not computable and reports a power failure, and later samples
        // hold 400.0. Filter 1 is 2.0 unless overwritten.
        s.sampleSource = [](MonitorState& state) {
            SimMeasurement sample;
            sample.counter = ++state.sampleCounter;
            sample.time = std::time(nullptr);
            sample.filters[1].value = 2.0f;
            if (sample.counter == 1) {
                sample.filters[0].value = 412.5f;
                sample.filters[0].alarm = true;
            } else if (sample.counter == 2) {
                sample.filters[1] = SimFilterReading{std::nullopt, false, false, true};
                sample.powerFailure = 1;
            } else {
                sample.filters[0].value = 400.0f;
            }
            return sample;
        };
    });
    Connect();
    const auto sequence = gasMonitor->CreateSequenceTransaction(client);
    sequence->Start();
    // Three records mean at least three passes have read a sample.
    ASSERT_TRUE(DrainUntil([&] { return client.records.size() >= 3; }));
    // The final completion comes only after the stop steps and one last poll.
    sequence->Stop();
    ASSERT_TRUE(DrainUntil([&] { return client.finalCompletions > 0; }));
    EXPECT_FALSE(client.aborted);
    EXPECT_EQ(client.finalCompletions, 1);

    const Lines lines = Received();
    // The start is located by the service-request setting that opens it; if that line is missing
    // the list is empty and the size check fails first.
    const Lines start = From(lines, "CO_SRQ 1,1");
    ASSERT_GE(start.size(), 4u);
    // What the monitor holds ready from before is read and dropped before it starts (nothing here).
    EXPECT_EQ(Lines(start.begin(), start.begin() + 5),
              (Lines{"CO_SRQ 1,1", "CO_SRQ? 1,MEM", "STA_M", "EX_S?", "A_M?"}));
    EXPECT_EQ(Count(lines, "SE US_F,F_A,Y"), 1u) << "the settings were downloaded first";
    EXPECT_EQ(Count(lines, "C_P F_B,1,A_L,1.0E32"), 1u) << "the alarm limits are the PC's";
    EXPECT_GE(Count(lines, "CO_SRQ? 1,MEM"), 4u) << "polled every period, and once after the stop";
    const Lines stop = From(lines, "STOP_M");
    ASSERT_GE(stop.size(), 3u);
    // The size check on stop guarantees STOP_M is present, so the line before it can be
    // dereferenced; it must be the message query.
    EXPECT_EQ(*(std::find(lines.begin(), lines.end(), "STOP_M") - 1), "A_M?");
    EXPECT_EQ(stop[1], "EX_S?");
    EXPECT_EQ(stop[2], "CO_SRQ? 1,MEM") << "the final pass";
    // The monitor's execution state is 0 again after the stop.
    EXPECT_EQ(monitor.WithState([](MonitorState& s) { return s.executionState; }), 0);

    ASSERT_GE(client.records.size(), 3u);
    const MeasRecord& first = client.records[0];
    EXPECT_FLOAT_EQ(first.GetFilterValue(0), 412.5f);
    ASSERT_EQ(first.Events().size(), 1u);
    EXPECT_EQ(first.Events()[0].GetEventType(), EventAlarm);
    EXPECT_EQ(first.Events()[0].GetFilterIndex(), 0);
    const MeasRecord& second = client.records[1];
    // Sample 2 sets no value for filter 0, and filter 1 is not computable, so both read as
    // NoValue.
    EXPECT_EQ(second.GetFilterValue(0), NoValue);
    EXPECT_EQ(second.GetFilterValue(1), NoValue);
    // The not-computable event on filter 1 precedes the power-failure event.
    ASSERT_EQ(second.Events().size(), 2u);
    EXPECT_EQ(second.Events()[0].GetEventType(), EventNotComputable);
    EXPECT_EQ(second.Events()[0].GetFilterIndex(), 1);
    EXPECT_EQ(second.Events()[1].GetEventType(), EventPowerFailure);
    // Record 3 comes from the last branch, whose time is the current clock; 120 s allows for the
    // run.
    EXPECT_LE(std::abs(client.records[2].GetTime() - std::time(nullptr)), 120);
}

TEST_F(SequenceTransactionTest, StopDuringAPassFinishesThePassThenStopsThenReadsOnceMore) {
    Connect();
    const auto sequence = StartMeasuring();
    // entered opens once the handler runs and leave lets it answer, so the test can tick and stop
    // while a pass is inside the sample query.
    std::latch entered(1);
    std::latch leave(1);
    // Replaces the sample command: the handler blocks on the latch, then pops the sample queued by
    // QueueSample and answers with its formatted line.
    monitor.AddCommand("O_SP_C? SA_DA,AL",
                       [&](MonitorState& state, std::string_view) -> std::optional<SimReply> {
                           entered.count_down();
                           leave.wait();
                           SimMeasurement sample = state.samples.front();
                           state.samples.pop_front();
                           return SimReply{sample.Format(), true};
                       });
    QueueSample(7.0f);
    // Cleared after StartMeasuring so that only this pass and the stop are compared.
    monitor.ClearReceived();
    sequence->OnTick();
    entered.wait();
    sequence->OnTick(); // a pass is running: dropped
    sequence->Stop();   // a pass is running: carried out when it is done
    // The stop is deferred while the pass runs, so the phase has not changed yet.
    EXPECT_EQ(sequence->GetPhase(), SequenceTransactionBase::Measuring);
    leave.count_down();
    ASSERT_TRUE(DrainUntil([&] { return client.finalCompletions > 0; }));
    EXPECT_FALSE(client.aborted);
    // A single memory poll before the sample shows that the second tick was dropped; the stop
    // steps follow the pass, then one final poll.
    EXPECT_EQ(Received(), (Lines{"CO_SRQ? 1,MEM", "CO_SRQ? 1", "O_SP_C? SA_DA,AL", "A_M?", "STOP_M", "EX_S?",
                                 "CO_SRQ? 1,MEM"}));
    ASSERT_EQ(client.records.size(), 1u);
    EXPECT_FLOAT_EQ(client.records[0].GetFilterValue(0), 7.0f);
}

// Records of several passes stay queued until popped, oldest first.
TEST_F(SequenceTransactionTest, RecordsOfThreePassesComeOutOldestFirst) {
    Connect();
    const auto sequence = StartMeasuring();
    monitor.ClearReceived();
    // Three passes before the GUI drains: each reads one sample.
    for (int pass = 1; pass <= 3; ++pass) {
        QueueSample(static_cast<float>(pass));
        sequence->OnTick();
        // WaitUntil does not drain completions to the client, so nothing is popped and the pending
        // count grows by one per pass.
        ASSERT_TRUE(transaction_test::WaitUntil([&] { return sequence->GetPendingCount() == pass; }));
        // A later transaction runs after anything queued before it.
        const auto check = gasMonitor->CreateCheckTransaction(client);
        check->Start();
        ASSERT_TRUE(transaction_test::WaitUntil([&] { return check->GetState() == Transaction::Finished; }));
    }
    // Each pass polled exactly once.
    EXPECT_EQ(Count(Received(), "CO_SRQ? 1,MEM"), 3u);
    for (int expected = 3; expected > 0; --expected) {
        EXPECT_EQ(sequence->GetPendingCount(), expected);
        // The pending counts run 3, 2, 1 while the values come out 1, 2, 3: with 3 pending, 4 - 3
        // = 1 comes first.
        EXPECT_FLOAT_EQ(sequence->PopRecord().GetFilterValue(0), static_cast<float>(4 - expected));
    }
    EXPECT_EQ(sequence->GetPendingCount(), 0);
    // Ends the sequence, which is still measuring.
    sequence->RequestAbort();
}

TEST_F(SequenceTransactionTest, AbortWhileMeasuringSendsNoStopCommands) {
    Connect();
    const auto sequence = StartMeasuring();
    sequence->RequestAbort();
    ASSERT_TRUE(DrainUntil([&] { return client.finalCompletions > 0; }));
    EXPECT_TRUE(client.aborted);
    // After the final completion both calls are ignored.
    sequence->OnTick(); // a late tick does nothing
    sequence->Stop();   // nor does a stop after the end
    // Started as a barrier, so anything the late calls queued has run before the lines are read.
    const auto check = gasMonitor->CreateCheckTransaction(client);
    check->Start();
    ASSERT_TRUE(transaction_test::WaitUntil([&] { return check->GetState() == Transaction::Finished; }));
    EXPECT_EQ(Count(Received(), "STOP_M"), 0u);
    // From "STA_M" on, no memory poll appears.
    EXPECT_EQ(Count(From(Received(), "STA_M"), "CO_SRQ? 1,MEM"), 0u) << "no pass once started";
    EXPECT_EQ(client.finalCompletions, 1);
}

TEST_F(SequenceTransactionTest, StopBeforeTheDelayedStartCompletesAtOnceWithNothingSent) {
    now = 1'800'000'000;
    // Start at now + 61 and stop at now + 3600, both enabled, so a start timer and a stop timer
    // are pending.
    gasMonitor->SetSequenceTimes(now + 61, true, now + 3600, true);
    Connect();
    monitor.ClearReceived();
    const auto sequence = gasMonitor->CreateSequenceTransaction(client);
    sequence->Start();
    EXPECT_TRUE(sequence->WaitsForStart());
    EXPECT_EQ(timers->pending.size(), 2u);
    // Stop before the start cancels both timers and completes synchronously.
    sequence->Stop();
    EXPECT_EQ(client.finalCompletions, 1) << "completed at once, on the calling thread";
    EXPECT_FALSE(client.aborted);
    EXPECT_EQ(sequence->GetState(), Transaction::Finished);
    EXPECT_TRUE(timers->pending.empty());
    const auto check = gasMonitor->CreateCheckTransaction(client);
    check->Start();
    ASSERT_TRUE(transaction_test::WaitUntil([&] { return check->GetState() == Transaction::Finished; }));
    // After the clear, only the check transaction's message query reached the monitor, so the
    // sequence sent nothing.
    EXPECT_EQ(Received(), Lines{"A_M?"});
}

TEST_F(SequenceTransactionTest, PlannedStopTimerStopsTheSequence) {
    now = 1'800'000'000;
    // No planned start; a stop 121 s ahead is just over the 120 s threshold, so one stop timer is
    // set.
    gasMonitor->SetSequenceTimes(0, false, now + 121, true);
    Connect();
    const auto sequence = StartMeasuring();
    ASSERT_TRUE(sequence->HasStopTimer());
    ASSERT_EQ(timers->pending.size(), 1u);
    // Firing the only pending timer by its id stops the sequence. It then sends STOP_M once and
    // clears its stop timer.
    timers->Fire(timers->pending.begin()->first);
    ASSERT_TRUE(DrainUntil([&] { return client.finalCompletions > 0; }));
    EXPECT_FALSE(client.aborted);
    EXPECT_EQ(Count(Received(), "STOP_M"), 1u);
    EXPECT_FALSE(sequence->HasStopTimer());
}

// One row per case: offsets from now in seconds, and the expected timer delays in ms, with 0 for
// no timer.
struct PlannedTimes {
    std::time_t startAhead; // 0: no planned start
    std::time_t stopAhead;  // 0: no planned stop
    std::int64_t startTimerMs;
    std::int64_t stopTimerMs;
};

class PlannedTimesTest : public MonitorFixture, public ::testing::WithParamInterface<PlannedTimes> {};

// A stop a month ahead is timed to the millisecond: no 32-bit overflow of the delay.
TEST_P(PlannedTimesTest, TimersAreSetOnlyForAStartAtLeast61AndAStopMoreThan120SecondsAhead) {
    const PlannedTimes& times = GetParam();
    now = 1'800'000'000;
    gasMonitor->SetSequenceTimes(now + times.startAhead, times.startAhead != 0, now + times.stopAhead,
                                 times.stopAhead != 0);
    SequenceClient client;
    const auto sequence = gasMonitor->CreateSequenceTransaction(client);
    sequence->Start();
    std::int64_t startTimer = 0;
    std::int64_t stopTimer = 0;
    int startId = 0;
    // The timer with id 1 counts as the start timer only when a start timer is expected. Any other
    // timer is taken as the stop timer, so a lone stop timer with id 1 still lands in stopTimer.
    for (const auto& [id, timer] : timers->pending) {
        if (id == 1 && times.startTimerMs != 0) {
            startTimer = timer.delay.count();
            startId = id;
        } else {
            stopTimer = timer.delay.count();
        }
    }
    EXPECT_EQ(startTimer, times.startTimerMs);
    EXPECT_EQ(stopTimer, times.stopTimerMs);
    // Idle while the start timer is pending, Queued otherwise.
    EXPECT_EQ(sequence->GetState(), times.startTimerMs != 0 ? Transaction::Idle : Transaction::Queued);
    if (startId != 0) {
        // Firing the start timer queues the sequence and ends the wait.
        timers->Fire(startId);
        EXPECT_EQ(sequence->GetState(), Transaction::Queued);
        EXPECT_FALSE(sequence->WaitsForStart());
    }
    // The abort cancels any timer still pending.
    sequence->RequestAbort();
    EXPECT_TRUE(timers->pending.empty());
}

// Starts 30 s ahead get no timer and 61 s gets 61'000 ms; stops 100 s ahead get none and 121 s
// gets 121'000 ms. The last stop is 31 × 86400 = 2'678'400 s, i.e. 2'678'400'000 ms, above the
// 32-bit signed maximum of 2'147'483'647.
INSTANTIATE_TEST_SUITE_P(Sequence, PlannedTimesTest,
                         ::testing::Values(PlannedTimes{0, 0, 0, 0}, PlannedTimes{30, 0, 0, 0},
                                           PlannedTimes{61, 0, 61'000, 0}, PlannedTimes{0, 100, 0, 0},
                                           PlannedTimes{0, 121, 0, 121'000},
                                           PlannedTimes{3600, 31 * 86400, 3'600'000, 2'678'400'000}));

} // namespace
