#pragma once

#include "MeasRecord.h"

#include <deque>
#include <mutex>
#include <stdexcept>

// The measurement records a transaction hands from the worker thread to the GUI thread, oldest
// first out, each operation under the queue's own lock (nothing else is taken while it is held).
class RecordQueue {
public:
    // Worker thread: adds a copy of the record.
    void Push(const MeasRecord& record) {
        const std::lock_guard lock(lock_);
        records_.push_front(record);
    }

    int PendingCount() const {
        const std::lock_guard lock(lock_);
        return static_cast<int>(records_.size());
    }

    // Removes the oldest record and returns it; the queue must not be empty.
    MeasRecord Pop() {
        const std::lock_guard lock(lock_);
        if (records_.empty()) {
            throw std::logic_error("no queued measurement record");
        }
        MeasRecord record = std::move(records_.back());
        records_.pop_back();
        return record;
    }

private:
    std::deque<MeasRecord> records_; // newest at the front, oldest at the back
    mutable std::mutex lock_;
};
