#pragma once

#include "SequenceRepair.h"

// The sequence that a close ends: its first and last measurement set, saved and the next one
// appended as a part of the close, and read again from the database when the close could not be
// stored.
class AppendingSequence : public SequenceRepairTarget {
public:
    virtual void ReloadAfterFailedChange() = 0;
};
