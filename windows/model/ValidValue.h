#pragma once

#include "MeasRecord.h"
#include "Units.h"

// A value slot is valid when it is not the no-value marker and lies below 1e30. Curves, averages,
// statistics and axis ranges use only valid values.
inline bool IsValidValue(const MeasRecord& record, int slot) {
    const float value = record.GetFilterValue(slot);
    return value != NoValue && value < InvalidValueLimit;
}
