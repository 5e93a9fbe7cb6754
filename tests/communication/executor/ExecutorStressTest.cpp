// Many transactions started and aborted from the GUI side while the worker runs them and a
// periodic timer keeps re-queueing a sampling pass. Every transaction must be completed exactly
// once, its commands released once and never under a running command, and nothing may leak.

#include "Exceptions.h"
#include "PeriodicTimer.h"
#include "TransactionTestSupport.h"

#include <gtest/gtest.h>
#include <random>
#include <stdexcept>

using namespace transaction_test;

namespace {

constexpr int kTransactions = 2000;

// A GUI-side owner: holds its transaction until the final completion, then lets go.
class OwningTarget final : public CompletionTarget {
public:
    void OnComplete(Transaction& transaction) override {
        if (transaction.IsCompleted()) {
            ++finalCompletions;
            aborted = transaction.IsAborted();
            owned.reset();
        } else if (auto* progress = dynamic_cast<ProgressTransaction*>(&transaction)) {
            progress->GetPercent();
            ++progressReports;
        }
    }

    std::shared_ptr<Transaction> owned;
    int finalCompletions = 0;
    int progressReports = 0;
    bool aborted = false;
};

bool IsOver(const std::weak_ptr<Transaction>& watched) {
    const auto transaction = watched.lock();
    return !transaction || transaction->GetState() == Transaction::Finished;
}

std::function<void()> RandomCommand(std::mt19937& random, std::atomic<long>& work) {
    switch (random() % 12) {
    case 0:
        return [] { throw DeviceTarnException(); };
    case 1:
        return [] { throw std::runtime_error("bad reply"); };
    case 2:
        return [] { throw Scans::ScanError; };
    case 3:
    case 4:
        // A command that takes a while, so that ticks and aborts come while it runs. It keeps the
        // processor rather than yielding it: on a busy machine every yield can wait out the
        // time slices of all the other processes, and the test would then measure the load.
        return [&work] {
            for (int i = 0; i < 2000; ++i) {
                work.fetch_add(1);
            }
        };
    default:
        return [&work] { work.fetch_add(1); };
    }
}

TEST(ExecutorStressTest, EveryTransactionIsCompletedExactlyOnce) {
    TestCommandTargets commandTargets;
    RecordingHandOver handOver;
    TransactionExecutor executor(handOver, kTransactionsDoneCommand);
    executor.StartRunning();

    std::atomic<long> work{0};
    std::atomic<int> passes{0};
    RecordingTarget passTarget;
    auto pass = std::make_shared<RequeuedPass>(passTarget, executor, [&passes] { ++passes; });
    PeriodicTimer timer(kSamplingTimerResolution);
    timer.Start(std::chrono::milliseconds(1),
                std::make_shared<TimerCallback<RequeuedPass>>(pass, &RequeuedPass::OnTick));

    std::mt19937 random(20261214);
    std::vector<std::unique_ptr<OwningTarget>> targets;
    std::vector<std::shared_ptr<ReleaseRecord>> records;
    std::vector<std::weak_ptr<Transaction>> watched;
    int abortsInsideCommand = 0;
    std::size_t oldest = 0;
    for (int i = 0; i < kTransactions; ++i) {
        std::vector<std::function<void()>> script;
        const int commands = 1 + static_cast<int>(random() % 6);
        for (int c = 0; c < commands; ++c) {
            script.push_back(RandomCommand(random, work));
        }
        targets.push_back(std::make_unique<OwningTarget>());
        records.push_back(std::make_shared<ReleaseRecord>());
        std::shared_ptr<Transaction> transaction;
        if (random() % 4 == 0) {
            transaction = std::make_shared<ScriptedProgress>(*targets.back(), executor,
                                                             commandTargets.targets, script, records.back());
        } else {
            transaction = std::make_shared<Scripted>(*targets.back(), executor, script, records.back());
        }
        targets.back()->owned = transaction;
        watched.push_back(transaction);
        transaction->Start();

        if (random() % 3 == 0) {
            // Half of the aborts go to the oldest unfinished transaction, the one the worker runs.
            while (oldest < watched.size() && IsOver(watched[oldest])) {
                ++oldest;
            }
            const std::size_t index = random() % 2 == 0 ? oldest : random() % watched.size();
            const auto victim = index < watched.size() ? watched[index].lock() : nullptr;
            if (victim) {
                if (const auto* scripted = dynamic_cast<const Scripted*>(victim.get());
                    scripted && scripted->CommandRunning()) {
                    ++abortsInsideCommand;
                }
                victim->RequestAbort();
            }
        }
        if (random() % 5 == 0) {
            executor.ProcessCompletedTransactions();
        }
        if (random() % 50 == 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1)); // lets ticks and steps interleave
        }
    }

    const auto allCompleted = [&] {
        executor.ProcessCompletedTransactions();
        for (const auto& target : targets) {
            if (target->finalCompletions == 0) {
                return false;
            }
        }
        return true;
    };
    ASSERT_TRUE(WaitUntil(allCompleted, std::chrono::seconds(120)));

    timer.Stop();
    pass->RequestAbort();
    ASSERT_TRUE(WaitUntil([&] {
        executor.ProcessCompletedTransactions();
        return passTarget.finalCompletions == 1;
    }));
    executor.StopRunning();
    executor.ProcessCompletedTransactions();

    int aborted = 0;
    for (int i = 0; i < kTransactions; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(targets[i]->finalCompletions, 1);
        EXPECT_EQ(records[i]->releases, 1);
        EXPECT_EQ(records[i]->duringCommand, 0);
        EXPECT_EQ(records[i]->beforeFinish, 0);
        EXPECT_TRUE(watched[i].expired());
        aborted += targets[i]->aborted ? 1 : 0;
    }
    EXPECT_GT(aborted, 0);
    EXPECT_LT(aborted, kTransactions);
    EXPECT_GT(passes.load(), 0);
    ::testing::Test::RecordProperty("abortsInsideCommand", abortsInsideCommand);
}

} // namespace
