#pragma once

#include "TaskRecordsets.h"

#include <cstdint>
#include <vector>

// The numbers of the open task's stored measurements, in order.
inline std::vector<std::int32_t> StoredMeasNumbers() {
    CORecMeas meas;
    meas.m_strSort = "[MeasNo]";
    meas.Open();
    std::vector<std::int32_t> numbers;
    for (; !meas.IsEOF(); meas.MoveNext()) {
        numbers.push_back(meas.m_MeasNo);
    }
    return numbers;
}
