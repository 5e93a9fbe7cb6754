/*
 * Runs the sequence's phase machine: Start and Stop come from the GUI thread, OnTick from the
 * periodic timer, and Finish from the worker thread each time a command list runs out, all
 * coordinating through phase_, busy_, stopRequested_ and aborted_ under the transaction lock. Each
 * phase change replaces the command list with the start, sample or stop commands and rewinds it;
 * sampling passes are requeued by ticks, while the stop and final pass follow directly. Records
 * reach the GUI through the record queue, whose own lock serves QueueRecord and PopRecord.
 */
#include "SequenceTransactionBase.h"

#include "CommandRunner.h"

SequenceTransactionBase::SequenceTransactionBase(CompletionTarget& target, TransactionExecutor& executor,
                                                 const CommandTargets& targets, const SequenceTiming& timing)
    : CommandTransaction(target, executor, targets), timing_(timing), periodic_(timing.timerResolution) {}

void SequenceTransactionBase::Start() {
    StartNow();
}

void SequenceTransactionBase::StartNow() {
    const Lock lock = TakeLock();
    phase_ = Starting;
    // The flags are reset before the start commands are queued, so Finish and OnTick see phase 0
    // with no pass or stop pending.
    busy_ = false;
    stopRequested_ = false;
    CommandTransaction::Start();
}

bool SequenceTransactionBase::CompleteUnstarted() {
    {
        const Lock lock = TakeLock();
        // Only an Idle transaction counts as unstarted; once it is marked Finished, a second Stop
        // returns at the Queued check below.
        if (state_ != Idle) {
            return false;
        }
        state_ = Finished;
    }
    const auto self = shared_from_this(); // the completion may drop the owner's reference
    Complete();
    return true;
}

void SequenceTransactionBase::Stop() {
    if (CompleteUnstarted()) {
        return;
    }
    const Lock lock = TakeLock();
    // Only a queued transaction has anything to stop.
    if (state_ != Queued) {
        return;
    }
    if (busy_ || phase_ == Starting) {
        // The pass's Finish carries the stop out; the start's once the monitor may measure: the
        // start commands may have reached it already, and it is not left measuring on its own.
        stopRequested_ = true;
    } else if (phase_ == Measuring) {
        BeginStop();
    }
    // Stopping or reading the last sample: the stop is under way already.
}

void SequenceTransactionBase::RequestAbort() {
    {
        const Lock lock = TakeLock();
        if (state_ == Finished) {
            return;
        }
        // The flag makes Finish end the transaction at once instead of advancing the phase.
        aborted_ = 1;
    }
    // Stop runs without the lock, since it takes it itself; afterwards the periodic timer is
    // stopped in any phase.
    Stop();
    const Lock lock = TakeLock();
    periodic_.Stop();
    Transaction::Finish();
}

void SequenceTransactionBase::BeginStop() {
    if (phase_ == Measuring) {
        periodic_.Stop();
    }
    phase_ = Stopping;
    // The rebuilt stop list is rewound to its first command, and the transaction goes to the tail,
    // where the next pass would run.
    Commands().DeleteAll();
    BuildStop();
    RewindCommands();
    EnqueueAtTail();
}

void SequenceTransactionBase::ReplaceCommands(void (SequenceTransactionBase::*build)()) {
    Commands().DeleteAll();
    // Unlike BeginStop, this clears the runner list; the Measuring case of Finish clears it itself
    // before calling BeginStop.
    Runner().ClearRunnerList();
    (this->*build)();
    RewindCommands();
}

void SequenceTransactionBase::Finish() {
    const Lock lock = TakeLock();
    // An aborted sequence, or one no longer queued, ends without changing phase.
    if (aborted_ || state_ != Queued) {
        Transaction::Finish();
        return;
    }
    switch (phase_) {
    case Starting:
        if (stopRequested_) {
            // Stopped while starting: the stop commands run next, then the final pass.
            phase_ = Stopping;
            ReplaceCommands(&SequenceTransactionBase::BuildStop);
            break;
        }
        // The transaction leaves the pending list between passes, and each tick queues it again;
        // busy_ is still false from StartNow, so the first tick can queue a pass.
        RemoveFromPending();
        ReplaceCommands(&SequenceTransactionBase::BuildSample);
        phase_ = Measuring;
        periodic_.Start(timing_.samplingPeriod,
                        std::make_shared<TimerCallback<SequenceTransactionBase>>(
                            std::static_pointer_cast<SequenceTransactionBase>(shared_from_this()),
                            &SequenceTransactionBase::OnTick));
        // The GUI is told once the start has run, even with no records queued.
        NotifyGui();
        break;
    case Measuring:
        RemoveFromPending();
        // Clearing busy_ lets the next tick queue a pass; a stop requested during the pass is
        // acted on only here, after its samples were queued.
        busy_ = false;
        if (HasQueuedRecords()) {
            NotifyGui();
        }
        if (stopRequested_) {
            Runner().ClearRunnerList();
            BeginStop();
        }
        break;
    case Stopping:
        // The stop commands have run; one more sampling pass reads the last measurement.
        phase_ = ReadingLastSample;
        ReplaceCommands(&SequenceTransactionBase::BuildSample); // stays at the tail: the final pass runs next
        break;
    case ReadingLastSample:
        busy_ = false;
        if (HasQueuedRecords()) {
            NotifyGui();
        }
        // Records from the final pass are announced before the transaction finishes.
        Transaction::Finish();
        break;
    }
}

void SequenceTransactionBase::OnTick() {
    const Lock lock = TakeLock();
    // A tick that was already under way when the timer was stopped finds another phase.
    if (state_ != Queued || phase_ != Measuring || busy_) {
        return;
    }
    // busy_ stays true until Finish handles the pass, so ticks in between are dropped instead of
    // queuing a second pass.
    busy_ = true;
    RewindCommands();
    EnqueueAtTail();
}

void SequenceTransactionBase::BuildCommands() {
    Builder().ClearAlarmLimits();
    Builder().AddDownloadSettings();
    Builder().AddSequenceStart();
}

void SequenceTransactionBase::BuildSample() {
    // The builder gets the transaction itself, the kind of target
    // SampleQueryHelper::ReadSampleIntoQueue queues records into.
    Builder().AddSample(*this);
}

void SequenceTransactionBase::BuildStop() {
    Builder().AddSequenceStop();
}

int SequenceTransactionBase::GetPhase() const {
    const Lock lock = TakeLock();
    return phase_;
}

std::time_t SequenceTransactionBase::ReferenceTime() const {
    const Lock lock = TakeLock();
    return referenceTime_;
}

void SequenceTransactionBase::SetReferenceTime(std::time_t time) {
    const Lock lock = TakeLock();
    referenceTime_ = time;
}

void SequenceTransactionBase::QueueRecord(const MeasRecord& record) {
    // No transaction lock is taken: the record queue's own lock guards it, so the worker can queue
    // while the GUI pops.
    records_.Push(record);
}

int SequenceTransactionBase::GetPendingCount() const {
    return records_.PendingCount();
}

MeasRecord SequenceTransactionBase::PopRecord() {
    return records_.Pop();
}
