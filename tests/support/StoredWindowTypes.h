#pragma once

// The window layout stored with the open task, as its types (header only: each test program links
// the data code).

#include "TaskRecordsets.h"

#include <vector>

// [OpenWindows].WindowType of each kind of window.
namespace StoredType {
inline constexpr int Numeric = 0;
inline constexpr int Graphic = 1;
inline constexpr int MeasurementStatus = 2;
inline constexpr int AlarmStatus = 3;
inline constexpr int CursorValues = 4;
} // namespace StoredType

// The type of each window stored with the open task, in type order.
inline std::vector<int> StoredWindowTypes() {
    CORecOpenWindows rows;
    rows.m_strSort = "[WindowType]";
    rows.Open();
    std::vector<int> types;
    for (; !rows.IsEOF(); rows.MoveNext()) {
        types.push_back(rows.m_WindowType);
    }
    return types;
}
