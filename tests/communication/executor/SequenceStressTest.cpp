// Sequences against the simulated monitor, stopped or aborted from the GUI side at random
// moments while the worker runs their passes and the periodic timer queues more: each one must
// end with exactly one final completion, and the monitor must stay usable.

#include "monitor/MonitorFixture.h"

#include <random>

namespace {

class CountingClient final : public CompletionTarget {
public:
    void OnComplete(Transaction& transaction) override {
        auto& sequence = static_cast<SequenceTransactionBase&>(transaction);
        while (sequence.GetPendingCount() > 0) {
            sequence.PopRecord();
            ++records;
        }
        if (transaction.IsCompleted()) {
            ++finalCompletions;
        }
    }
    int records = 0;
    int finalCompletions = 0;
};

class SequenceStressTest : public MonitorFixture {};

TEST_F(SequenceStressTest, StopsAndAbortsAtRandomMomentsEndEverySequenceOnce) {
    GasMonitor::Settings settings = TestSettings();
    settings.sequenceTiming.samplingPeriod = std::chrono::milliseconds(3);
    MakeGasMonitor(settings);
    serial.SetTimeouts(5000, 5000);
    monitor.WithState([](MonitorState& s) { s.samplePeriodMs = 2; });
    gasMonitor->Setup().samplingInterval = 1;
    gasMonitor->Setup().channels[0].use = 1;
    ASSERT_TRUE(gasMonitor->Connect());

    std::mt19937 random(20261214);
    int records = 0;
    for (int round = 0; round < 12; ++round) {
        CountingClient client;
        auto sequence = gasMonitor->CreateSequenceTransaction(client);
        sequence->Start();
        std::this_thread::sleep_for(std::chrono::milliseconds(random() % 600));
        gasMonitor->ProcessCompletedTransactions();
        if (random() % 3 == 0) {
            sequence->RequestAbort();
        } else {
            sequence->Stop();
        }
        if (random() % 2 == 0) {
            sequence.reset(); // the client lets go; the lists that hold it keep it alive
        }
        ASSERT_TRUE(DrainUntil([&] { return client.finalCompletions > 0; })) << round;
        // Nothing more arrives for a finished sequence.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        gasMonitor->ProcessCompletedTransactions();
        EXPECT_EQ(client.finalCompletions, 1) << round;
        records += client.records;
    }
    EXPECT_GT(records, 0);

    // The monitor is idle and answers the next transaction.
    transaction_test::RecordingTarget target;
    const auto check = gasMonitor->CreateCheckTransaction(target);
    check->Start();
    ASSERT_TRUE(DrainUntil([&] { return target.finalCompletions > 0; }));
    EXPECT_FALSE(target.finalAborted);
}

} // namespace
