#pragma once

#include "WorkerThread.h"

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

class GuiHandOver;
class Transaction;

// Runs transactions on its worker thread and hands finished and progressing ones to the GUI
// thread.
//
// Pending list: a started transaction joins at the head; the worker steps the one at the tail
// (the oldest) until it finishes, so transactions run one after another in start order. A
// transaction put back at the tail (a sampling pass) is stepped next, between two steps of the
// transaction that was running.
//
// GUI list: transactions waiting for their completion on the GUI thread, each at most once. The
// first one to join an empty list posts the completion command through the hand-over; the GUI
// thread's ProcessCompletedTransactions then completes the whole list in one go.
class TransactionExecutor final : public WorkerThread {
public:
    // completionCommand is the command id the hand-over posts (kTransactionsDoneCommand, or
    // kCalibrationTransactionsDoneCommand in calibration).
    TransactionExecutor(GuiHandOver& handOver, int completionCommand);
    ~TransactionExecutor() override;

    // Sets the running flag and starts the worker (on connecting).
    void StartRunning();
    // Clears the running flag, wakes the worker and waits until it has ended (on disconnecting).
    // Transactions still pending stay queued.
    void StopRunning();
    bool IsRunning() const;

    // Worker thread: the transaction at the tail of the pending list, left in the list; waits
    // while the list is empty; none once the executor no longer runs.
    std::shared_ptr<Transaction> WaitForNext();

    // GUI thread, the handler of the completion command: completes every transaction waiting in
    // the GUI list, in the order they joined it.
    void ProcessCompletedTransactions();

protected:
    // Worker thread: steps the transaction that WaitForNext gives until there is none.
    void Run() override;

private:
    friend class Transaction;

    using TransactionPtr = std::shared_ptr<Transaction>;

    // Called by transactions under their own lock.
    void AddAtHead(TransactionPtr transaction);
    void AddAtTail(TransactionPtr transaction);
    void RemovePending(const Transaction& transaction);
    void Retire(TransactionPtr transaction);
    void HandOver(TransactionPtr transaction);

    void RemovePendingLocked(const Transaction& transaction);
    void WakeWorkerLocked();
    // Releases the commands of finished transactions; called with no lock held.
    void ReleaseRetired(std::unique_lock<std::mutex>& pendingLock);

    GuiHandOver& handOver_;
    const int completionCommand_;

    std::deque<TransactionPtr> pending_;  // head at the front, tail at the back
    std::vector<TransactionPtr> retired_; // finished, commands not released yet
    mutable std::mutex pendingLock_;
    std::condition_variable wakeUp_;
    bool running_ = false;
    bool workerWaiting_ = false;

    std::deque<TransactionPtr> gui_;
    std::mutex guiLock_;
};
