#pragma once

#include <array>
#include <ctime>
#include <optional>
#include <string>

// One filter's part of a measurement line.
struct SimFilterReading {
    std::optional<float> value;  // none: written as the no-value dots
    bool alignmentError = false; // 'F'
    bool alarm = false;          // 'A'
    bool notComputable = false;  // the underscore run in place of the value
};

// A measurement as the monitor reports it on the sample query: six filter fields
// (A to E, W), a counter, the power-failure and warning flags, a short text, the day
// of the month and the time of day.
struct SimMeasurement {
    std::array<SimFilterReading, 6> filters{};
    int counter = 0;
    int powerFailure = 0; // 1 reports a power failure
    int warning = 0;      // 1 reports a warning
    std::string text = "OK";
    std::time_t time = 0; // local time; only day, hour, minute and second go on the line

    // The line without its terminator.
    std::string Format() const;
};
