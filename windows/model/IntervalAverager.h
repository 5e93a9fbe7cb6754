#pragma once

#include "MeasQuery.h"
#include "MeasRecord.h"

#include <cstdint>
#include <deque>

class WindowSettings;

// Reads a window's records through its query and, with rolling averaging on, replaces each
// record's values by the mean of the valid values over the last interval (a number of
// measurements or of seconds). Averages never reach across a sequence stop.
class IntervalAverager {
public:
    // Sets the query's range and the interval: 1 (no averaging) when averaging is off, else the
    // average length in measurements (number mode) or minutes × 60 seconds (time mode).
    void ConfigureAverager(const WindowSettings& settings);
    // Reads up to the first record at or after the range start; the records before it only fill
    // the interval.
    void ReadFirstAverage();
    void ReadNextAverage();
    bool IsAveragerAtEnd() const { return query_.IsEndOfQuery(); }
    // The query's record without averaging, else the averaged record.
    const MeasRecord& GetCurrentAverage() const;
    void CloseAverager() { query_.CloseQuery(); }
    // The query reads on the task connection (MeasQuery::ReadOnTaskConnection).
    void ReadOnTaskConnection() { query_.ReadOnTaskConnection(); }
    std::int32_t GetInterval() const { return interval_; }

private:
    bool BeforeStart() const;
    void DropLeftRecords();
    void AverageSlots();

    std::int32_t interval_ = 1;
    bool numberMode_ = false;
    std::int64_t startBound_ = 0;
    std::deque<MeasRecord> rolling_;
    MeasRecord averaged_;
    MeasQuery query_;
};
