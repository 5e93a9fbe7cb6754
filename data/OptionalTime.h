#pragma once

#include <ctime>

// A time stamp in whole seconds with a valid flag (0 = not set): calibration dates
// and the planned start and stop of a sequence.
struct OptionalTime {
    std::time_t time = 0;
    int valid = 0;

    bool IsSet() const { return valid != 0; }
    void Set(std::time_t value) {
        time = value;
        valid = 1;
    }
    void Clear() {
        time = 0;
        valid = 0;
    }
    // The current time, set.
    static OptionalTime Now() {
        OptionalTime now;
        now.Set(std::time(nullptr));
        return now;
    }
    friend bool operator==(const OptionalTime&, const OptionalTime&) = default;
};
