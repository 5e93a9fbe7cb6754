/*
 * Keeps a transaction's state, abort and completion flags under its recursive lock and moves it
 * between the executor's pending, retired and GUI lists. Finish retires it and hands it to the GUI
 * thread once; Complete then delivers completions to the target and marks the final one.
 */
#include "Transaction.h"

#include "CompletionTarget.h"
#include "TransactionExecutor.h"

Transaction::Transaction(CompletionTarget& target, TransactionExecutor& executor)
    : target_(target), executor_(executor) {}

Transaction::~Transaction() = default;

void Transaction::RequestAbort() {
    const Lock lock = TakeLock();
    if (state_ != Finished) {
        aborted_ = 1;
        Finish();
    }
}

void Transaction::Finish() {
    const Lock lock = TakeLock();
    if (state_ == Finished) {
        return;
    }
    state_ = Finished;
    // Taken while the transaction lock is held, which keeps the order of transaction lock before
    // executor lock.
    executor_.Retire(shared_from_this());
    NotifyGui();
}

void Transaction::Enqueue() {
    const Lock lock = TakeLock();
    executor_.AddAtHead(shared_from_this());
    // The lock is still held, so a worker step that waits for it sees Queued.
    state_ = Queued;
}

void Transaction::EnqueueAtTail() {
    const Lock lock = TakeLock();
    executor_.AddAtTail(shared_from_this());
    state_ = Queued;
}

void Transaction::RemoveFromPending() {
    const Lock lock = TakeLock();
    executor_.RemovePending(*this);
}

void Transaction::NotifyGui() {
    Lock lock = TakeLock();
    if (guiNotified_) {
        return;
    }
    guiNotified_ = 1;
    // Released before the executor's GUI lock is taken; the flag already stops a second entry.
    lock.unlock();
    executor_.HandOver(shared_from_this());
}

void Transaction::Complete() {
    {
        const Lock lock = TakeLock();
        if (completed_) {
            return;
        }
        // Cleared so that the next NotifyGui queues the transaction again.
        guiNotified_ = 0;
        completed_ = state_ == Finished;
    }
    target_.OnComplete(*this);
}

int Transaction::GetState() const {
    const Lock lock = TakeLock();
    return state_;
}

bool Transaction::IsAborted() const {
    const Lock lock = TakeLock();
    return aborted_ != 0;
}

bool Transaction::IsCompleted() const {
    const Lock lock = TakeLock();
    return completed_;
}

void Transaction::AbortAfterFailure() {
    const Lock lock = TakeLock();
    aborted_ = 1;
    try {
        RequestAbort();
    } catch (...) {
        // The qualified call skips any derived override.
        Transaction::Finish(); // the derived abort failed as well: end the transaction plainly
    }
}

void Transaction::ReleaseAfterFinish() {
    const Lock lock = TakeLock();
    if (!released_) {
        released_ = true;
        ReleaseCommands();
    }
}
