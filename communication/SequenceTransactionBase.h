#pragma once

#include "CommandTransaction.h"
#include "MeasRecord.h"

#include <ctime>
#include <deque>
#include <mutex>

// A measurement sequence as one long-lived command transaction: its sampling passes read the
// monitor's measurement lines into records, which wait in the record queue until the GUI
// thread takes them.
//
// The record queue has a lock of its own (the worker adds at the head while the GUI takes
// from the tail); where the transaction lock is held as well, it was taken first.
class SequenceTransactionBase : public CommandTransaction {
public:
    using CommandTransaction::CommandTransaction;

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

protected:
    bool HasQueuedRecords() const { return GetPendingCount() > 0; }

private:
    std::time_t referenceTime_ = 0; // guarded by the transaction lock

    std::deque<MeasRecord> records_; // newest at the front (head), oldest at the back (tail)
    mutable std::mutex recordLock_;
};
