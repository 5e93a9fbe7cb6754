#pragma once

#include <cstdint>
#include <string>

// What a task closed on a full disk says of the measurements first to last that waited for room,
// of its sequence that could not be closed and, when it closes without the program ending, of its
// window layout.
inline std::string LostAtCloseText(std::int32_t first, std::int32_t last, bool layoutLost) {
    return "The task closes with " + std::to_string(last - first + 1) +
           " measurements that could not be stored (" + std::to_string(first) + " to " +
           std::to_string(last) +
           "): they are lost. Its last sequence could not be closed: opening the task again closes it at its "
           "last "
           "stored measurement." +
           (layoutLost ? " Its window layout could not be stored: database or disk is full." : "");
}
