#pragma once

#include "TaskRecordsets.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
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

// The measurement numbers first to last, in order (none when last is below first).
inline std::vector<std::int32_t> NumbersFromTo(std::int32_t first, std::int32_t last) {
    std::vector<std::int32_t> numbers(static_cast<std::size_t>(std::max(0, last - first + 1)));
    std::iota(numbers.begin(), numbers.end(), first);
    return numbers;
}
