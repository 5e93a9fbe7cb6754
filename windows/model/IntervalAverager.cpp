/*
 * Reads a window's records through a MeasQuery and, when averaging is on, keeps a deque of the
 * records inside the interval and writes the mean of each slot's valid values into a copy of the
 * newest record. ConfigureAverager must run before any read, since it sets both the query range
 * and the interval. ReadFirstAverage skips records before the range start, which only fill the
 * deque. ReadNextAverage and AverageAppended each pass one record through TakeRecord. With an
 * interval of 1 nothing is kept, and records pass through unchanged.
 */
#include "IntervalAverager.h"

#include "ValidValue.h"
#include "WindowSettings.h"

namespace {

// The bound of AverageSlots: only slots 0 to 5 are averaged, and the rest keep the newest record's
// value.
constexpr int AveragedSlots = 6; // filters A to E and W

} // namespace

void IntervalAverager::ConfigureAverager(const WindowSettings& settings) {
    query_.SetQueryRange(settings);
    numberMode_ = settings.IsNumberMode();
    startBound_ =
        numberMode_ ? settings.GetRangeFirstNum() : static_cast<std::int64_t>(settings.GetRangeFirstTime());
    if (!settings.IsAveraging()) {
        interval_ = 1;
    } else {
        // In time mode the length is in minutes, so 5 becomes an interval of 300 seconds.
        interval_ = numberMode_ ? settings.GetAverageLength() : settings.GetAverageLength() * 60;
    }
}

void IntervalAverager::ReadFirstAverage() {
    query_.ReadFirstRecord();
    rolling_.clear();
    // Without averaging GetCurrentAverage hands out the query's record, so nothing is copied or
    // kept.
    if (interval_ == 1) {
        return;
    }
    // The first record starts the deque on its own; it is not passed through TakeRecord.
    averaged_ = query_.GetCurrentRecord();
    rolling_.push_back(averaged_);
    // Records before the range start are read only so that the first averaged record has a full
    // interval behind it.
    while (BeforeStart() && !query_.IsEndOfQuery()) {
        ReadNextAverage();
    }
}

void IntervalAverager::ReadNextAverage() {
    query_.ReadNextRecord();
    if (query_.IsEndOfQuery() || interval_ == 1) {
        return;
    }
    TakeRecord(query_.GetCurrentRecord());
}

const MeasRecord& IntervalAverager::AverageAppended(const MeasRecord& record) {
    if (interval_ == 1) {
        return record;
    }
    TakeRecord(record);
    return averaged_;
}

void IntervalAverager::TakeRecord(const MeasRecord& record) {
    // A record carrying EventSequenceStopped closes the deque, so the next record starts a fresh
    // average and no mean spans a stop.
    if (!rolling_.empty() && rolling_.back().HasEvent(EventSequenceStopped)) {
        rolling_.clear();
    }
    // The copy gives the result the newest record's number, time, events and any slots left
    // unaveraged.
    averaged_ = record;
    rolling_.push_back(averaged_);
    DropLeftRecords();
    AverageSlots();
}

const MeasRecord& IntervalAverager::GetCurrentAverage() const {
    return interval_ == 1 ? query_.GetCurrentRecord() : averaged_;
}

bool IntervalAverager::BeforeStart() const {
    return numberMode_ ? averaged_.GetNumber() < startBound_ : averaged_.GetTime() < startBound_;
}

void IntervalAverager::DropLeftRecords() {
    if (numberMode_) {
        // Number mode keeps exactly the last interval numbers: newest 100 with interval 5 keeps 96
        // to 100.
        const std::int64_t oldest = static_cast<std::int64_t>(averaged_.GetNumber()) - interval_;
        std::erase_if(rolling_, [oldest](const MeasRecord& record) { return record.GetNumber() <= oldest; });
    } else {
        // Time mode keeps records at or after newest minus interval: newest at 12:10:00 with 300
        // seconds keeps those from 12:05:00 on.
        const std::time_t oldest = averaged_.GetTime() - interval_;
        std::erase_if(rolling_, [oldest](const MeasRecord& record) { return record.GetTime() < oldest; });
    }
}

void IntervalAverager::AverageSlots() {
    for (int slot = 0; slot < AveragedSlots; ++slot) {
        double sum = 0.0;
        int count = 0;
        for (const MeasRecord& record : rolling_) {
            if (IsValidValue(record, slot)) {
                sum += record.GetFilterValue(slot);
                ++count;
            }
        }
        // A slot with no valid value in the deque keeps the newest record's own value.
        if (count != 0) {
            averaged_.SetFilterValue(slot, static_cast<float>(sum / count));
        }
    }
}
