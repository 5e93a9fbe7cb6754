/*
 * Adds a timed start and stop to the measurement sequence, using GUI timers whose callbacks hold
 * only a weak reference to the transaction. Timer ids live in startTimer_ and stopTimer_ under the
 * transaction lock: a firing callback claims its id by zeroing it, and Stop kills the ids still
 * non-zero, so a fired timer is not killed and a killed one that still fires does nothing.
 */
#include "SequenceTransaction.h"

#include "GasMonitorModel.h"
#include "GuiTimers.h"
#include "MonitorProtocol.h"

SequenceTransaction::SequenceTransaction(CompletionTarget& target, TransactionExecutor& executor,
                                         const CommandTargets& targets, const SequenceTiming& timing,
                                         GuiTimers& timers)
    : SequenceTransactionBase(target, executor, targets, timing), model_(targets.model), timers_(timers),
      second_(timing.second) {}

void SequenceTransaction::Start() {
    const Lock lock = TakeLock();
    const std::time_t now = Builder().Targets().protocol.Now();
    const OptionalTime& plannedStart = model_.Setup().plannedStart;
    const OptionalTime& plannedStop = model_.Setup().plannedStop;
    // A start less than 61 s ahead, or already past, runs at once; e.g. 60 s ahead starts now, 61
    // s sets a timer.
    if (plannedStart.IsSet() && plannedStart.time - now >= ImmediateStartWithin) {
        startTimer_ = SetTimer(plannedStart.time - now, &SequenceTransaction::OnStartTimer);
    } else {
        StartNow();
    }
    // A stop 120 s ahead or less, or already past, gets no timer; e.g. 121 s ahead sets one.
    if (plannedStop.IsSet() && plannedStop.time - now > TimedStopBeyond) {
        stopTimer_ = SetTimer(plannedStop.time - now, &SequenceTransaction::OnStopTimer);
    }
}

int SequenceTransaction::SetTimer(std::time_t seconds, void (SequenceTransaction::*onTimer)()) {
    // 64-bit milliseconds: a stop a month ahead is far beyond what an int of milliseconds holds.
    const std::chrono::milliseconds delay = second_ * static_cast<std::int64_t>(seconds);
    // The weak reference lets the transaction be destroyed while a timer is pending; its callback
    // then does nothing.
    const std::weak_ptr<SequenceTransaction> weak =
        std::static_pointer_cast<SequenceTransaction>(shared_from_this());
    return timers_.SetTimer(delay, [weak, onTimer] {
        if (const auto sequence = weak.lock()) {
            ((*sequence).*onTimer)();
        }
    });
}

bool SequenceTransaction::ClaimTimer(int& id) {
    const Lock lock = TakeLock();
    if (id == 0) {
        return false; // killed meanwhile
    }
    // Zeroing the id keeps Stop from killing a timer that has already fired.
    id = 0;
    return true;
}

void SequenceTransaction::OnStartTimer() {
    // Holding the lock across the claim and StartNow keeps Stop from running between them.
    const Lock lock = TakeLock();
    if (ClaimTimer(startTimer_)) {
        StartNow();
    }
}

void SequenceTransaction::OnStopTimer() {
    // Stop takes the transaction lock on its own, so none is held across the call.
    if (ClaimTimer(stopTimer_)) {
        Stop();
    }
}

void SequenceTransaction::Stop() {
    {
        const Lock lock = TakeLock();
        // A killed timer is zeroed so that a late callback's ClaimTimer returns false.
        for (int* timer : {&startTimer_, &stopTimer_}) {
            if (*timer != 0) {
                timers_.KillTimer(*timer);
                *timer = 0;
            }
        }
    }
    // The lock is released before the base Stop, which takes it itself and may complete the
    // transaction.
    SequenceTransactionBase::Stop();
}

bool SequenceTransaction::WaitsForStart() const {
    const Lock lock = TakeLock();
    return startTimer_ != 0;
}

bool SequenceTransaction::HasStopTimer() const {
    const Lock lock = TakeLock();
    return stopTimer_ != 0;
}
