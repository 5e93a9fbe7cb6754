#pragma once

#include <cstdint>
#include <ctime>

// What the interrupted-sequence repair reads and changes in the current sequence (the last
// [Sequence] row, loaded).
class SequenceRepairTarget {
public:
    virtual ~SequenceRepairTarget() = default;
    virtual std::int32_t GetSequenceNumber() const = 0;
    virtual void SetFirstMeasNo(std::int32_t number) = 0;
    virtual void SetFirstMeasTime(std::time_t time) = 0;
    virtual void SetLastMeasNo(std::int32_t number) = 0;
    virtual void SetLastMeasTime(std::time_t time) = 0;
    virtual void SaveSequence() = 0;
    virtual void AppendSequence() = 0;
};

// The repair of the open task's last sequence when the program that measured it ended without
// closing it. It decides from the [Sequence] rows and the stored measurements: the records
// numbered above the last number of the sequence before the current one belong to the current
// sequence; when there are any, the sequence was measured and never closed, so its first and
// last measurement are set from them, its start and stop events are written where missing, it
// is saved and the next sequence appended. A current sequence without records is left alone,
// but the sequence before it gets its stop event when that is missing. Running it again on a
// repaired task changes nothing. Only rows of the highest numbers are read, never a table.
// Throws CDBException.
void RepairInterruptedSequence(SequenceRepairTarget& sequence, int stoppedTextId, int startedTextId);
