/*
 * Tests the single worker of TransactionExecutor. Transactions run one after another in start
 * order, and a requeued pass can slip in between two commands of the running transaction. Finished
 * transactions are announced by one posted hand-over until the GUI drains them, and an exception
 * or abort ends only the affected transaction. The fixture guards its log with a mutex because
 * commands write it on the worker while the test thread reads it. TearDown stops the executor.
 */
#include "Exceptions.h"
#include "TransactionTestSupport.h"

#include <gtest/gtest.h>
#include <latch>
#include <stdexcept>

using namespace transaction_test;

namespace {

class TransactionExecutorTest : public ::testing::Test {
protected:
    void TearDown() override { executor.StopRunning(); }

    std::shared_ptr<Scripted> Make(CompletionTarget& target, std::vector<std::function<void()>> script) {
        return std::make_shared<Scripted>(target, executor, std::move(script));
    }
    // Returns a command that appends entry to the log under the mutex. The entry is copied into
    // the closure, so callers may pass temporaries.
    std::function<void()> Log(std::string entry) {
        return [this, entry] {
            const std::lock_guard lock(logMutex);
            log.push_back(entry);
        };
    }
    // Returns a copy taken under the lock, so the caller can compare it while the worker may still
    // write.
    std::vector<std::string> Logged() {
        const std::lock_guard lock(logMutex);
        return log;
    }
    static bool Finished(const std::shared_ptr<Transaction>& transaction) {
        return transaction->GetState() == Transaction::Finished;
    }

    std::mutex logMutex;
    std::vector<std::string> log;
    // Enough targets for the eleven transactions of the largest test.
    RecordingTarget targets[12];
    TestCommandTargets commandTargets;
    RecordingHandOver handOver;
    // Declared after handOver because it is constructed with a reference to it.
    TransactionExecutor executor{handOver, kTransactionsDoneCommand};
};

TEST_F(TransactionExecutorTest, RunsTransactionsInStartOrderOneAfterTheOther) {
    auto first = Make(targets[0], {Log("a1"), Log("a2"), Log("a3")});
    int stateOfFirstWhenSecondBegan = -1;
    // The second transaction's first command records the first transaction's state at the moment
    // it runs. Finished there proves the two did not interleave.
    auto second =
        Make(targets[1], {[&, first] { stateOfFirstWhenSecondBegan = first->GetState(); }, Log("b2")});
    first->Start();
    second->Start();
    // Before StartRunning, Start only queues.
    EXPECT_EQ(first->GetState(), Transaction::Queued);
    executor.StartRunning();

    ASSERT_TRUE(WaitUntil([&] { return Finished(second); }));
    EXPECT_EQ(Logged(), (std::vector<std::string>{"a1", "a2", "a3", "b2"}));
    EXPECT_EQ(stateOfFirstWhenSecondBegan, Transaction::Finished);
    // Completions reach the targets only when the GUI side drains.
    executor.ProcessCompletedTransactions();
    EXPECT_EQ(targets[0].finalCompletions, 1);
    EXPECT_EQ(targets[1].finalCompletions, 1);
    EXPECT_FALSE(targets[0].finalAborted);
}

TEST_F(TransactionExecutorTest, RequeuedPassRunsBetweenTwoCommandsOfTheRunningTransaction) {
    auto pass = std::make_shared<RequeuedPass>(targets[0], executor, Log("pass"));
    // The first command requeues the pass while it is still running. The expected log c1, pass,
    // c2, d1 shows the pass ran between c1 and c2, ahead of the later transaction.
    auto running = Make(targets[1], {[&] {
                                         Log("c1")();
                                         pass->Requeue(); // the timer's tick while a command runs
                                     },
                                     Log("c2")});
    auto later = Make(targets[2], {Log("d1")});
    running->Start();
    later->Start();
    executor.StartRunning();

    ASSERT_TRUE(WaitUntil([&] { return Finished(later); }));
    EXPECT_EQ(Logged(), (std::vector<std::string>{"c1", "pass", "c2", "d1"}));
    // Step removes the pass from the pending list without finishing it, so it stays Queued and can
    // be requeued.
    EXPECT_EQ(pass->GetState(), Transaction::Queued) << "a pass leaves the pending list unfinished";
}

TEST_F(TransactionExecutorTest, TenCompletionsBeforeTheGuiDrainsPostOneHandOver) {
    std::vector<int> finishingOrder;
    std::vector<std::shared_ptr<Scripted>> transactions;
    for (int i = 0; i < 10; ++i) {
        targets[i].onFinal = [&finishingOrder, i](Transaction&) { finishingOrder.push_back(i); };
        transactions.push_back(Make(targets[i], {Log("x")}));
        transactions.back()->Start();
    }
    executor.StartRunning();
    ASSERT_TRUE(WaitUntil([&] { return Finished(transactions.front()); }));
    ASSERT_TRUE(WaitUntil([&] { return Finished(transactions.back()); }));

    // Ten transactions finished but there was one post: while the completed list is undrained,
    // further finishes add to it without posting again.
    EXPECT_EQ(handOver.Posts(), 1);
    EXPECT_EQ(handOver.LastCommand(), 214);
    executor.ProcessCompletedTransactions();
    // The drain delivers in start order.
    EXPECT_EQ(finishingOrder, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));

    auto next = Make(targets[10], {Log("y")});
    next->Start();
    ASSERT_TRUE(WaitUntil([&] { return Finished(next); }));
    // After the drain, the next finish posts a fresh hand-over.
    EXPECT_EQ(handOver.Posts(), 2) << "the drained list takes a new hand-over";
}

// name becomes the test's name suffix, and fail is the command that throws.
struct FailureCase {
    const char* name;
    std::function<void()> fail;
};

class TransactionFailureTest : public TransactionExecutorTest,
                               public ::testing::WithParamInterface<FailureCase> {};

// The second command throws, so f3 never runs, but the next transaction still does. The failing
// transaction completes once, as aborted and Finished, and the executor keeps running. Its
// commands are released once, outside any running command, which is why the test waits for the
// release.
TEST_P(TransactionFailureTest, ExceptionFromACommandAbortsOnlyThatTransaction) {
    auto failing = Make(targets[0], {Log("f1"), GetParam().fail, Log("f3")});
    auto next = Make(targets[1], {Log("n1")});
    failing->Start();
    next->Start();
    executor.StartRunning();

    ASSERT_TRUE(WaitUntil([&] { return Finished(next); }));
    executor.ProcessCompletedTransactions();
    EXPECT_EQ(Logged(), (std::vector<std::string>{"f1", "n1"}));
    EXPECT_EQ(targets[0].completions, 1);
    EXPECT_TRUE(targets[0].finalAborted);
    EXPECT_EQ(targets[0].finalState, Transaction::Finished);
    EXPECT_FALSE(targets[1].finalAborted);
    EXPECT_TRUE(executor.IsRunning());
    ASSERT_TRUE(WaitUntil([&] { return failing->Record().releases == 1; }));
    EXPECT_EQ(failing->Record().duringCommand, 0);
}

// One case for each exception kind used here: device, scan, system error via the macro,
// communication, and a standard exception.
INSTANTIATE_TEST_SUITE_P(
    Exceptions, TransactionFailureTest,
    ::testing::Values(FailureCase{"DeviceFailure", [] { throw DeviceTarnException(); }},
                      FailureCase{"ScanError", [] { throw Scans::ScanError; }},
                      FailureCase{"SystemError", [] { TARN_THROW_SYSTEM_ERROR("Unable to read"); }},
                      FailureCase{"HandshakeFailure", [] { throw CommException(CommException::Read); }},
                      FailureCase{"StandardException", [] { throw std::runtime_error("bad reply"); }}),
    [](const auto& info) { return std::string(info.param.name); });

// The abort comes from the test thread while the worker sits in the first command. The state turns
// Finished at once and the final aborted completion is delivered. The owner drops its pointer in
// onFinal, yet the worker keeps the transaction alive and does not release its commands until the
// blocked command returns. After that the second command is skipped and release happens once, on
// the worker thread.
TEST_F(TransactionExecutorTest, AbortFromTheGuiDuringACommandKeepsItValidAndCompletesOnce) {
    std::latch entered(1);
    std::latch leave(1);
    // Atomic because the worker writes it and the test thread reads it.
    std::atomic<std::thread::id> workerThread{};
    auto record = std::make_shared<ReleaseRecord>();
    auto transaction =
        std::make_shared<Scripted>(targets[0], executor,
                                   std::vector<std::function<void()>>{[&] {
                                                                          workerThread =
                                                                              std::this_thread::get_id();
                                                                          entered.count_down();
                                                                          leave.wait();
                                                                      },
                                                                      Log("must not run")},
                                   record);
    // Watches the lifetime after the test's own pointer is reset in onFinal.
    const std::weak_ptr<Transaction> watched = transaction;
    targets[0].onFinal = [&](Transaction&) { transaction.reset(); }; // the owner lets go at once
    transaction->Start();
    executor.StartRunning();
    entered.wait();

    // The test still holds the transaction here, so lock() yields a live object.
    watched.lock()->RequestAbort();
    EXPECT_EQ(watched.lock()->GetState(), Transaction::Finished);
    executor.ProcessCompletedTransactions();
    EXPECT_EQ(targets[0].finalCompletions, 1);
    EXPECT_TRUE(targets[0].finalAborted);
    EXPECT_FALSE(watched.expired()) << "the worker still holds the transaction it is inside";
    EXPECT_EQ(record->releases, 0) << "commands are not freed under the running command";

    leave.count_down();
    ASSERT_TRUE(WaitUntil([&] { return watched.expired(); }));
    executor.ProcessCompletedTransactions();
    EXPECT_EQ(targets[0].completions, 1);
    EXPECT_TRUE(Logged().empty());
    EXPECT_EQ(record->releases, 1);
    EXPECT_EQ(record->duringCommand, 0);
    EXPECT_EQ(record->thread.load(), workerThread.load());
}

TEST_F(TransactionExecutorTest, FinishingDuringAnEarlierCompletionIsDeliveredOnceAfterIt) {
    std::latch leave(1);
    std::vector<std::function<void()>> commands(100, [] {});
    // Command 5 blocks until onProgress counts leave down.
    commands[5] = [&] { leave.wait(); }; // holds the worker until the GUI has the progress report
    auto transaction =
        std::make_shared<ScriptedProgress>(targets[0], executor, commandTargets.targets, commands);
    // Starts true so the expectation fails if onProgress never runs.
    bool sawCompletedEarly = true;
    // On the GUI side: releases the worker, waits until the transaction has finished, then checks
    // IsCompleted. False means this report, begun before the finish, is not treated as the final
    // one.
    targets[0].onProgress = [&](Transaction& t) {
        leave.count_down();
        WaitUntil([&] { return t.GetState() == Transaction::Finished; });
        sawCompletedEarly = t.IsCompleted();
    };
    transaction->Start();
    executor.StartRunning();
    // Waits for the post of the progress report.
    handOver.WaitForPostsAbove(0, std::chrono::seconds(60));

    executor.ProcessCompletedTransactions();
    EXPECT_FALSE(sawCompletedEarly) << "the report that began before the finish is not the final one";
    // One drain gives two calls: the progress report, and then the final completion that happened
    // during it. A second drain adds nothing.
    EXPECT_EQ(targets[0].completions, 2);
    EXPECT_EQ(targets[0].finalCompletions, 1);
    executor.ProcessCompletedTransactions();
    EXPECT_EQ(targets[0].completions, 2);
}

TEST_F(TransactionExecutorTest, AbortOfAQueuedTransactionRunsNoneOfItsCommands) {
    auto transaction = Make(targets[0], {Log("q1")});
    transaction->Start();
    // Aborted while still queued and before the worker runs, so q1 never runs, yet the target
    // still gets one aborted completion.
    transaction->RequestAbort();
    executor.StartRunning();
    auto next = Make(targets[1], {Log("n1")});
    next->Start();

    ASSERT_TRUE(WaitUntil([&] { return Finished(next); }));
    executor.ProcessCompletedTransactions();
    EXPECT_EQ(Logged(), std::vector<std::string>{"n1"});
    EXPECT_EQ(targets[0].completions, 1);
    EXPECT_TRUE(targets[0].finalAborted);
}

TEST_F(TransactionExecutorTest, RequestAbortOfAFinishedTransactionDoesNothing) {
    auto transaction = Make(targets[0], {Log("r1")});
    transaction->Start();
    executor.StartRunning();
    ASSERT_TRUE(WaitUntil([&] { return Finished(transaction); }));
    executor.ProcessCompletedTransactions();

    // After it finished and was delivered, an abort neither marks it aborted nor posts or
    // completes again.
    transaction->RequestAbort();
    executor.ProcessCompletedTransactions();
    EXPECT_FALSE(transaction->IsAborted());
    EXPECT_EQ(handOver.Posts(), 1);
    EXPECT_EQ(targets[0].completions, 1);
}

TEST_F(TransactionExecutorTest, StoppedExecutorKeepsItsPendingTransactionsUntilItRunsAgain) {
    executor.StartRunning();
    executor.StopRunning();
    EXPECT_FALSE(executor.IsRunning());
    auto transaction = Make(targets[0], {Log("p1")});
    transaction->Start();
    // A stopped executor hands out no transaction. The started one stays Queued and runs once the
    // executor starts again.
    EXPECT_EQ(executor.WaitForNext(), nullptr);
    EXPECT_EQ(transaction->GetState(), Transaction::Queued);

    executor.StartRunning();
    ASSERT_TRUE(WaitUntil([&] { return Finished(transaction); }));
    EXPECT_EQ(Logged(), std::vector<std::string>{"p1"});
}

} // namespace
