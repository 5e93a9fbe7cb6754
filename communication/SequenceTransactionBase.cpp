#include "SequenceTransactionBase.h"

#include <stdexcept>

std::time_t SequenceTransactionBase::ReferenceTime() const {
    const Lock lock = TakeLock();
    return referenceTime_;
}

void SequenceTransactionBase::SetReferenceTime(std::time_t time) {
    const Lock lock = TakeLock();
    referenceTime_ = time;
}

void SequenceTransactionBase::QueueRecord(const MeasRecord& record) {
    const std::lock_guard lock(recordLock_);
    records_.push_front(record);
}

int SequenceTransactionBase::GetPendingCount() const {
    const std::lock_guard lock(recordLock_);
    return static_cast<int>(records_.size());
}

MeasRecord SequenceTransactionBase::PopRecord() {
    const std::lock_guard lock(recordLock_);
    if (records_.empty()) {
        throw std::logic_error("no queued measurement record");
    }
    MeasRecord record = std::move(records_.back());
    records_.pop_back();
    return record;
}
