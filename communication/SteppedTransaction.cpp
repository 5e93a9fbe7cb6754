/*
 * Runs a transaction's prebuilt command list one command per worker step, then finishes it.
 */
#include "SteppedTransaction.h"

void SteppedTransaction::Start() {
    const Lock lock = TakeLock();
    BuildCommands();
    RewindCommands();
    Enqueue();
}

void SteppedTransaction::Step() {
    Lock lock = TakeLock();
    if (state_ != Queued) {
        return; // finished (aborted) after the worker had picked it
    }
    if (const std::function<void()> command = TakeNextCommand()) {
        // Released so that an abort from the GUI thread is not held up by the command.
        lock.unlock();
        command();
    } else {
        Finish();
    }
}
