/*
 * Tests how a ProgressTransaction throttles its progress reports to the GUI. While the GUI has not
 * read a percentage, no further hand-over is posted, and the final completion takes over any
 * unread report. When the GUI keeps reading, reports come at least two percent apart. The fixture
 * owns a recording target and hand-over and an executor. TearDown stops the executor so its worker
 * ends before those members are destroyed.
 */
#include "TransactionTestSupport.h"

#include <gtest/gtest.h>
#include <latch>

using namespace transaction_test;

namespace {

class ProgressTransactionTest : public ::testing::Test {
protected:
    void TearDown() override { executor.StopRunning(); }

    // Builds count empty commands. When blockingIndex is not negative, that command counts down
    // entered and then waits on leave, which holds the worker mid-transaction. Both latches must
    // then be non-null. Example: Commands(1000, 500, ...) stops the worker halfway through.
    static std::vector<std::function<void()>>
    Commands(int count, int blockingIndex = -1, std::latch* entered = nullptr, std::latch* leave = nullptr) {
        std::vector<std::function<void()>> commands(count, [] {});
        if (blockingIndex >= 0) {
            commands[blockingIndex] = [entered, leave] {
                entered->count_down();
                leave->wait();
            };
        }
        return commands;
    }

    RecordingTarget target;
    TestCommandTargets commandTargets;
    RecordingHandOver handOver;
    TransactionExecutor executor{handOver, kTransactionsDoneCommand};
};

TEST_F(ProgressTransactionTest, NotifiesNoFurtherWhileTheGuiHasNotReadThePercentage) {
    std::latch entered(1);
    std::latch leave(1);
    auto transaction = std::make_shared<ScriptedProgress>(target, executor, commandTargets.targets,
                                                          Commands(1000, 500, &entered, &leave));
    transaction->Start();
    executor.StartRunning();
    // The worker is now blocked inside command 500 of 1000. The one post so far is the early
    // report, and because the GUI never read it, no further report was posted.
    entered.wait();
    EXPECT_EQ(handOver.Posts(), 1) << "the first 2 percent are reported";

    leave.count_down();
    ASSERT_TRUE(WaitUntil([&] { return transaction->GetState() == Transaction::Finished; }));
    EXPECT_EQ(handOver.Posts(), 1);
    // The single drain delivers one call, and it is the final one. The percentage is then 100, not
    // the halfway value of the unread report.
    executor.ProcessCompletedTransactions();
    EXPECT_EQ(target.completions, 1) << "the unread report is taken by the final completion";
    EXPECT_EQ(target.finalCompletions, 1);
    EXPECT_EQ(transaction->GetPercent(), 100);
}

TEST_F(ProgressTransactionTest, ReportsAtMostEveryTwoPercentWhenTheGuiReadsEachTime) {
    std::vector<int> percentages;
    int finalPercent = -1;
    target.onFinal = [&](Transaction& t) {
        finalPercent = static_cast<ProgressTransaction&>(t).GetPercent();
    };
    // Every tenth command waits until the GUI has read a percentage, so the GUI keeps up.
    std::atomic<int> reads{0};
    target.onProgress = [&](Transaction& t) {
        percentages.push_back(static_cast<ProgressTransaction&>(t).GetPercent());
        ++reads;
    };
    std::vector<std::function<void()>> commands(1000, [] {});
    // Gates commands 30, 80, ..., 980, twenty in all. Each waits until the GUI has read i / 50 + 1
    // reports: 1 at command 30, 2 at 80, 20 at 980. A gate gives up after 5 s, so a slow GUI
    // delays the run but cannot hang it.
    for (int i = 30; i < 1000; i += 50) {
        commands[i] = [&reads, expected = i / 50 + 1] {
            WaitUntil([&] { return reads.load() >= expected; }, std::chrono::seconds(5));
        };
    }
    auto transaction = std::make_shared<ScriptedProgress>(target, executor, commandTargets.targets, commands);
    transaction->Start();
    executor.StartRunning();

    int seen = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // Waits up to 50 ms for a new post, then drains every time, so each report is read soon and
    // the gates can open.
    while (target.finalCompletions == 0 && std::chrono::steady_clock::now() < deadline) {
        seen = handOver.WaitForPostsAbove(seen, std::chrono::milliseconds(50));
        executor.ProcessCompletedTransactions();
    }
    ASSERT_EQ(target.finalCompletions, 1);
    EXPECT_EQ(finalPercent, 100);
    EXPECT_GE(percentages.size(), 10u);
    // At least two percent between reports allows no more than 50 reports over 100 percent.
    EXPECT_LE(percentages.size(), 50u);
    for (std::size_t i = 1; i < percentages.size(); ++i) {
        EXPECT_GE(percentages[i], percentages[i - 1] + 2) << "report " << i;
    }
}

} // namespace
