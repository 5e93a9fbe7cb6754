#pragma once

#include <memory>
#include <mutex>

class CompletionTarget;
class TransactionExecutor;

// A unit of work against the monitor: made and started on the GUI thread, stepped on the
// executor's worker thread, finished, and completed on the GUI thread through its completion
// target.
//
// Transactions are shared: they are made with std::make_shared, and the executor's lists and
// the worker hold them as long as they need them, so the owner may drop its reference in the
// final completion or abort from the GUI thread while the worker is inside a step.
//
// Locks: every transaction has a recursive lock. Where it is held together with one of the
// executor's locks, the transaction's lock was taken first. The worker releases it while a
// command runs.
class Transaction : public std::enable_shared_from_this<Transaction> {
public:
    enum State : int { Idle = 0, Queued = 1, Finished = 2 };

    Transaction(CompletionTarget& target, TransactionExecutor& executor);
    virtual ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // Queues the transaction (GUI thread).
    virtual void Start() = 0;
    // Sets the abort flag and finishes the transaction unless it has finished already.
    virtual void RequestAbort();
    // Does the next piece of work (worker thread, called with no lock held). An exception that
    // leaves it aborts the transaction (the executor catches it).
    virtual void Step() = 0;
    // Takes the transaction out of the pending list, marks it finished and hands it to the GUI
    // thread. A finished transaction stays finished: later calls do nothing, so exactly one final
    // completion is delivered.
    virtual void Finish();

    // Adds the transaction at the head of the executor's pending list and marks it queued.
    void Enqueue();
    // Hands the transaction to the GUI thread unless it is already waiting there.
    void NotifyGui();
    // GUI thread: delivers the completion to the target. Nothing once the final completion
    // (the one that delivered the finished transaction) has been delivered.
    void Complete();

    int GetState() const;
    bool IsAborted() const;
    // Whether the final completion has been delivered: set just before the completion that
    // hands over the finished transaction. Completion targets test this, not GetState(): the
    // state may change to finished while an earlier completion is still running, and that
    // one is then followed by the final one.
    bool IsCompleted() const;

protected:
    using Lock = std::unique_lock<std::recursive_mutex>;

    Lock TakeLock() const { return Lock(lock_); }
    TransactionExecutor& Executor() const { return executor_; }

    // Puts the transaction at the tail of the pending list, so that the worker steps it next
    // (a re-queued sampling pass); it stays queued.
    void EnqueueAtTail();
    // Takes the transaction out of the pending list without finishing it.
    void RemoveFromPending();

    // Frees what the steps used (the command list) and forgets it wherever the worker keeps it
    // (the command runner's list). Called once after the transaction finished, on the worker
    // thread between two steps (or after the worker has ended), under the transaction lock:
    // never while one of its commands runs.
    virtual void ReleaseCommands() {}

    // Guarded by the lock.
    int aborted_ = 0;
    int state_ = Idle;

private:
    friend class TransactionExecutor;

    // An exception left a step: treated as a device failure.
    void AbortAfterFailure();
    void ReleaseAfterFinish();

    mutable std::recursive_mutex lock_;
    CompletionTarget& target_;      // not owned
    TransactionExecutor& executor_; // not owned
    int guiNotified_ = 0;           // set while waiting in the executor's GUI list
    bool completed_ = false;        // the final completion was delivered
    bool released_ = false;         // ReleaseCommands ran
};
