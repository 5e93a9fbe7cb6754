#pragma once

#include "CommandTransaction.h"
#include "MeasRecord.h"
#include "PeriodicTimer.h"
#include "RecordQueue.h"

#include <chrono>
#include <ctime>

// The periods of a measurement sequence; tests shorten them.
struct SequenceTiming {
    // A sampling pass is queued every period.
    std::chrono::milliseconds samplingPeriod = kSamplingPeriod;
    std::chrono::milliseconds timerResolution = kSamplingTimerResolution;
    // How long one second of a delayed start or a planned stop lasts.
    std::chrono::milliseconds second{1000};
};

// A measurement sequence as one long-lived command transaction. Started, it downloads the
// settings and starts the monitor (phase 0); then a periodic timer queues a sampling pass at
// the tail of the pending list, so that it runs next (phase 1); each pass reads a measurement
// line into a record when the monitor has one ready. Stopped, it stops the monitor (phase 2),
// reads the last sample (phase 3) and finishes. After the start and after every pass that left
// records queued the transaction is handed to the GUI thread, which takes the records out of
// the queue oldest first.
//
// Locks: the transaction lock guards the phase and the flags; the record queue has a lock of
// its own (the worker adds at the head while the GUI takes from the tail). Where both are
// held, the transaction lock was taken first.
class SequenceTransactionBase : public CommandTransaction {
public:
    enum Phase : int { Starting = 0, Measuring = 1, Stopping = 2, ReadingLastSample = 3 };

    SequenceTransactionBase(CompletionTarget& target, TransactionExecutor& executor,
                            const CommandTargets& targets, const SequenceTiming& timing);

    // GUI thread: starts at once (StartNow).
    void Start() override;
    // GUI thread: stops the sequence. A pass that is running finishes first; the stop
    // commands then run, then one final pass. A sequence still starting finishes its start
    // first, so that the monitor is not left measuring; one never started completes at once
    // without sending anything.
    virtual void Stop();
    // Ends the sequence aborted without sending the stop commands.
    void RequestAbort() override;

    // Timer thread: queues a sampling pass at the tail of the pending list, unless one is
    // queued or running (the tick is then dropped).
    void OnTick();

    // The time that dates the measurement lines of the sampling passes (the year and month of
    // a line come from it); fixed when the sampling commands are built.
    std::time_t ReferenceTime() const;
    void SetReferenceTime(std::time_t time);

    // Worker thread: adds a record at the head of the queue.
    void QueueRecord(const MeasRecord& record);
    // The number of queued records.
    int GetPendingCount() const;
    // Removes the oldest record and returns it; the queue must not be empty.
    MeasRecord PopRecord();

    int GetPhase() const;

protected:
    // Under the transaction lock: phase 0 with the flags clear, then the start commands queued.
    void StartNow();
    // The phase machine: runs when a list has run out (worker thread), or on abort.
    void Finish() override;

    // The start commands: no alarm limits, the settings download and the start.
    void BuildCommands() override;
    virtual void BuildSample();
    virtual void BuildStop();

    // Completes a sequence that was never started; false when it was started.
    bool CompleteUnstarted();

private:
    // Under the transaction lock: the stop commands replace the sample commands and the
    // transaction goes to the tail of the pending list.
    void BeginStop();
    // Under the transaction lock, on the worker thread: the commands are replaced by the ones
    // the builder operation makes, rewound.
    void ReplaceCommands(void (SequenceTransactionBase::*build)());
    bool HasQueuedRecords() const { return GetPendingCount() > 0; }

    // Guarded by the transaction lock.
    std::time_t referenceTime_ = 0;
    int phase_ = Starting;
    bool busy_ = false; // a sampling pass is queued or running
    bool stopRequested_ = false;

    SequenceTiming timing_;
    PeriodicTimer periodic_;

    RecordQueue records_;
};
