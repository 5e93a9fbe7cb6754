/*
 * Moves shared transactions between three lists: a pending deque that the worker steps, a retired
 * list whose commands are released between steps, and a GUI deque that the completion command
 * drains. The executor never takes a transaction's lock while it holds one of its own.
 */
#include "TransactionExecutor.h"

#include "GuiHandOver.h"
#include "Transaction.h"

#include <algorithm>

TransactionExecutor::TransactionExecutor(GuiHandOver& handOver, int completionCommand)
    : handOver_(handOver), completionCommand_(completionCommand) {}

TransactionExecutor::~TransactionExecutor() {
    StopRunning();
}

void TransactionExecutor::StartRunning() {
    {
        const std::lock_guard lock(pendingLock_);
        running_ = true;
    }
    Start();
}

void TransactionExecutor::StopRunning() {
    {
        const std::lock_guard lock(pendingLock_);
        running_ = false;
        // Done under the lock, so a worker that is about to wait cannot miss the wake-up.
        WakeWorkerLocked();
    }
    Join();
    // The worker has ended: what it left to release is released here.
    std::unique_lock lock(pendingLock_);
    ReleaseRetired(lock);
}

bool TransactionExecutor::IsRunning() const {
    const std::lock_guard lock(pendingLock_);
    return running_;
}

void TransactionExecutor::Run() {
    while (const TransactionPtr transaction = WaitForNext()) {
        try {
            transaction->Step();
        } catch (...) {
            // Marks the transaction aborted and requests its abort.
            transaction->AbortAfterFailure();
        }
    }
}

TransactionExecutor::TransactionPtr TransactionExecutor::WaitForNext() {
    std::unique_lock lock(pendingLock_);
    for (;;) {
        // Released on this thread between steps, so none of their commands is running.
        ReleaseRetired(lock);
        if (!running_) {
            return nullptr;
        }
        if (!pending_.empty()) {
            // Left in place; only Retire or RemovePending takes it out, so the same transaction is
            // stepped until then.
            return pending_.back();
        }
        // Set only while waiting, so WakeWorkerLocked notifies only then; the loop checks again
        // after a spurious wake-up.
        workerWaiting_ = true;
        wakeUp_.wait(lock);
    }
}

void TransactionExecutor::ReleaseRetired(std::unique_lock<std::mutex>& pendingLock) {
    while (!retired_.empty()) {
        std::vector<TransactionPtr> retired;
        // Swapped out, so transactions retired while the lock is open are caught by the next
        // round.
        retired.swap(retired_);
        pendingLock.unlock(); // a transaction's lock is never taken inside the pending lock
        for (const TransactionPtr& transaction : retired) {
            transaction->ReleaseAfterFinish();
        }
        // The references are dropped before relocking, so any destruction runs without the lock.
        retired.clear();
        pendingLock.lock();
    }
}

void TransactionExecutor::ProcessCompletedTransactions() {
    std::unique_lock lock(guiLock_);
    while (!gui_.empty()) {
        const TransactionPtr transaction = std::move(gui_.front());
        gui_.pop_front();
        // guiLock_ is not recursive and HandOver takes it, so a completion that leads to a
        // hand-over must find it free.
        lock.unlock();
        transaction->Complete();
        lock.lock();
    }
}

void TransactionExecutor::AddAtHead(TransactionPtr transaction) {
    const std::lock_guard lock(pendingLock_);
    WakeWorkerLocked();
    pending_.push_front(std::move(transaction));
}

void TransactionExecutor::AddAtTail(TransactionPtr transaction) {
    const std::lock_guard lock(pendingLock_);
    WakeWorkerLocked();
    pending_.push_back(std::move(transaction));
}

void TransactionExecutor::RemovePending(const Transaction& transaction) {
    const std::lock_guard lock(pendingLock_);
    RemovePendingLocked(transaction);
}

void TransactionExecutor::Retire(TransactionPtr transaction) {
    const std::lock_guard lock(pendingLock_);
    RemovePendingLocked(*transaction);
    retired_.push_back(std::move(transaction));
    WakeWorkerLocked();
}

void TransactionExecutor::HandOver(TransactionPtr transaction) {
    const std::lock_guard lock(guiLock_);
    if (gui_.empty()) {
        // One post per batch: three hand-overs before the GUI thread runs give one command and
        // three completions.
        handOver_.PostCommand(completionCommand_);
    }
    gui_.push_back(std::move(transaction));
}

void TransactionExecutor::RemovePendingLocked(const Transaction& transaction) {
    const auto found = std::find_if(pending_.begin(), pending_.end(), [&](const TransactionPtr& queued) {
        return queued.get() == &transaction;
    });
    if (found != pending_.end()) {
        pending_.erase(found);
    }
}

void TransactionExecutor::WakeWorkerLocked() {
    if (workerWaiting_) {
        workerWaiting_ = false;
        wakeUp_.notify_one();
    }
}
