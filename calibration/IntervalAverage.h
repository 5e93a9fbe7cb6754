#pragma once

#include <array>
#include <cstddef>

// The averages of one marked interval as the calculations read them: slots 0-5 the
// signals of filters A to E and W in volts, slot 6 the temperature in kelvin.
struct IntervalAverage {
    static constexpr std::size_t SlotCount = 7;
    static constexpr int TemperatureSlot = 6;

    std::array<double, SlotCount> values{};

    double Signal(int channel) const { return values.at(static_cast<std::size_t>(channel)); }
    double Temperature() const { return values[TemperatureSlot]; }

    // From an average record (any record with GetFilterValue(0..6)).
    template <class Record> static IntervalAverage From(const Record& record) {
        IntervalAverage average;
        for (std::size_t i = 0; i < SlotCount; ++i) {
            average.values[i] = record.GetFilterValue(static_cast<int>(i));
        }
        return average;
    }
};
