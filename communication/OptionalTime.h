#pragma once

#include <ctime>

// A time stamp in whole seconds with a valid flag (0 = not set).
struct OptionalTime {
    std::time_t time = 0;
    int valid = 0;

    bool IsSet() const { return valid != 0; }
    friend bool operator==(const OptionalTime&, const OptionalTime&) = default;
};
