/*
 * Checks the Qt hand-over that carries a command id from a worker thread to the GUI thread. A post
 * made on another thread is not dispatched at once. It is dispatched only when the Qt event loop
 * runs, and on the thread that runs it. The second test wires the hand-over to a
 * TransactionExecutor, so that processing events drains the transactions the worker finished.
 */
#include "GuiHandOverQt.h"

#include "TransactionTestSupport.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

using namespace transaction_test;

namespace {

// Gives the hand-over the QCoreApplication it dispatches through. argc and argv are declared
// before application so they are initialised first, since QCoreApplication keeps referring to them
// for its whole lifetime.
class GuiHandOverQtTest : public ::testing::Test {
protected:
    int argc = 1;
    char name[16] = "test";
    char* argv[2] = {name, nullptr};
    QCoreApplication application{argc, argv};
};

TEST_F(GuiHandOverQtTest, DispatchesThePostedCommandOnTheGuiThreadLater) {
    std::vector<int> dispatched;
    std::thread::id dispatchThread;
    GuiHandOverQt handOver([&](int commandId) {
        dispatched.push_back(commandId);
        dispatchThread = std::this_thread::get_id();
    });
    // The post comes from a thread that has already been joined, so the empty vector shows that
    // posting alone dispatches nothing.
    std::thread([&] { handOver.PostCommand(kCalibrationTransactionsDoneCommand); }).join();
    EXPECT_TRUE(dispatched.empty());

    // One turn of the event loop delivers the queued post, on this thread.
    QCoreApplication::processEvents();
    EXPECT_EQ(dispatched, std::vector<int>{226});
    EXPECT_EQ(dispatchThread, std::this_thread::get_id());
}

TEST_F(GuiHandOverQtTest, EventLoopCompletesTheTransactionsTheWorkerFinished) {
    // The callback needs the executor and the executor needs the hand-over, so the pointer is set
    // after both exist and before any event is processed.
    TransactionExecutor* executor = nullptr;
    GuiHandOverQt handOver([&](int commandId) {
        if (commandId == kTransactionsDoneCommand) {
            executor->ProcessCompletedTransactions();
        }
    });
    TransactionExecutor running(handOver, kTransactionsDoneCommand);
    executor = &running;
    RecordingTarget targets[3];
    std::vector<std::shared_ptr<Scripted>> transactions;
    for (RecordingTarget& target : targets) {
        transactions.push_back(
            std::make_shared<Scripted>(target, running, std::vector<std::function<void()>>{[] {}}));
        transactions.back()->Start();
    }
    running.StartRunning();

    // Each turn pumps the event loop so posted hand-overs reach the executor. Because transactions
    // run in start order, the last target finishing implies the first two were delivered too.
    ASSERT_TRUE(WaitUntil([&] {
        QCoreApplication::processEvents();
        return targets[2].finalCompletions == 1;
    }));
    EXPECT_EQ(targets[0].finalCompletions, 1);
    EXPECT_EQ(targets[1].finalCompletions, 1);
    // Stops the worker before the targets and transactions it uses leave scope.
    running.StopRunning();
}

} // namespace
