#pragma once

#include "Transaction.h"

#include <functional>

// A transaction whose work is a list of commands built when it starts and run one per step on
// the worker thread, with the transaction lock released while a command runs. When the list
// has run out, the next step finishes the transaction.
//
// The list itself is the derived class's: it builds, rewinds and hands out its commands through
// the hooks below, and frees them in ReleaseCommands, which never runs while one of them is
// running (also when the transaction is aborted from the GUI thread during a command).
class SteppedTransaction : public Transaction {
public:
    using Transaction::Transaction;

    // Under the lock: BuildCommands, RewindCommands, Enqueue.
    void Start() override;
    // Under the lock: runs the next command with the lock released, or finishes when there is
    // none. Does nothing once the transaction is no longer queued.
    void Step() override;

protected:
    // Fills the command list (GUI thread, inside Start, under the lock).
    virtual void BuildCommands() = 0;
    // Sets the list's position to its first command (under the lock).
    virtual void RewindCommands() = 0;
    // The command at the list's position, moving the position on; empty at the end (worker
    // thread, under the lock). The returned call runs without the lock; what it uses stays valid
    // until ReleaseCommands.
    virtual std::function<void()> TakeNextCommand() = 0;
    // The number of commands in the list (under the lock).
    virtual int CommandCount() const = 0;
};
