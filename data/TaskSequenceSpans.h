#pragma once

#include "TaskRecordsets.h"

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

// [Sequence] of the open task, only those columns, sorted by NumCount.
class CORecSequenceSpan : public TaskRecordset {
public:
    CORecSequenceSpan() { m_strSort = "[NumCount]"; }
    const SequenceSpan& Row() const { return row_; }

    std::string GetDefaultSQL() const override { return "[Sequence]"; }
    void DoFieldExchange(CFieldExchange& fx) override;

private:
    SequenceSpan row_;
};

// The recorded sequences of the open task as the Interval pages list and look them up, each read
// on a recordset of its own, so the program's current sequence stays where it is. A database
// failure ends a listing where it happened and makes a look-up find nothing. The listed sequences
// and the n-th one carry the instants their first and last measurement were measured at (a time
// stored in the hour the clock repeats reads as its first pass, ClockPasses); a look-up by times
// compares the stored times.
namespace TaskSequenceSpans {

// The rows in NumCount order that hold measurements of their own: their last measurement is
// numbered above those of every row before them. So the sequence prepared for the next run, and
// any row that repeats the numbers of the one before it, are left out. A last row without numbers
// of its own stays when measurements numbered above the earlier rows exist: a sequence that
// measured and was never closed.
std::vector<SequenceSpan> ListRecorded();
// The n-th row (from 1) in NumCount order; none for n below 1 or beyond the last row.
std::optional<SequenceSpan> GoToSequence(int n);
// The first row (by NumCount) with exactly these start and stop times, or numbers.
std::optional<SequenceSpan> FindSequenceByTimes(std::time_t start, std::time_t stop);
std::optional<SequenceSpan> FindSequenceByNumbers(std::int32_t first, std::int32_t last);

} // namespace TaskSequenceSpans
