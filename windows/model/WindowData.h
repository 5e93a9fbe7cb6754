#pragma once

#include "IntervalAverager.h"
#include "MeasRecord.h"

#include <cstdint>
#include <deque>

class WindowSettings;

// The records a window shows. The first pass after AttachSettings reads them through the
// interval averager from the task database and keeps them; every later pass (drawing, cursor
// searches, analysis) reads the kept records without touching the database. A live record can be
// appended to a complete cache without reading the range again.
class WindowData {
public:
    enum State { Reading = 0, Complete = 1 };

    // Forgets the kept records, closes the query (and its connections) and sets the averager to
    // the settings, which must outlive the data's reads.
    void AttachSettings(const WindowSettings& settings);
    void ReadFirst();
    void ReadNext();
    // Makes the kept records complete: a whole pass unless a complete one exists already.
    void ReadAll();
    bool IsAtEnd() const;
    const MeasRecord& GetCurrent() const;
    // After a complete pass: the last number read - the first number + 1 (0 for an empty pass);
    // -1 before.
    std::int32_t GetRecordCount() const { return count_; }
    std::int32_t GetFirstNumber() const { return firstNumber_; }
    State GetState() const { return state_; }
    // Closes the query and its connections; the next attach opens them on the task current then.
    void CloseData() { averager_.CloseAverager(); }

    // Changes whenever the kept records change, so a picture made from them can be kept as long
    // as it stays the same.
    std::uint64_t GetGeneration() const { return generation_; }

    std::size_t CachedRecords() const { return cache_.size(); }
    const MeasRecord& CachedRecord(std::size_t index) const { return cache_.at(index); }
    // The number of the last kept record; 0 when none is kept.
    std::int32_t LastKeptNumber() const { return cache_.empty() ? 0 : cache_.back().GetNumber(); }

    // Appends the measurement that follows the last kept one (averaged like the pass would have)
    // to a complete cache and drops the kept records that now lie before the settings' range
    // start. False, with nothing changed, while no complete pass exists, when nothing is kept, or
    // when the record does not follow the last kept one: the range must then be read again.
    bool AppendRecord(const MeasRecord& record);

private:
    void Append(const MeasRecord& record);
    void DropBeforeRangeStart();

    std::deque<MeasRecord> cache_;
    std::int32_t firstNumber_ = -1;
    std::int32_t count_ = -1;
    std::size_t index_ = 0;
    IntervalAverager averager_;
    State state_ = Reading;
    std::uint64_t generation_ = 0;
    const WindowSettings* settings_ = nullptr;
};
