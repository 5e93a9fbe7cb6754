#pragma once

#include "FixedString.h"
#include "OptionalTime.h"
#include "Units.h"

#include <array>
#include <cstdint>
#include <ctime>

inline constexpr int GasFilterCount = 5;   // filters A to E
inline constexpr int WaterFilterIndex = 5; // filter W
inline constexpr int BanksPerFilter = 5;   // banks 0 to 4 (1 to 5 on the wire)

// One bank of calibration values of a gas filter. A new bank has an empty gas name,
// every value the no-value marker and every date not set.
struct FilterBank {
    FixedString<30> gasName;
    float molecularWeight = NoValue;
    std::uint8_t twoPointSpan = 0;
    float spanFactor1 = NoValue;
    float spanFactor2 = NoValue;
    float offsetFactor = NoValue;
    float concentrationLow = NoValue;
    float concentrationHigh = NoValue;
    float humidityFactor = NoValue;
    // Indexed by the other gas filter 0-4; the entry of the bank's own filter is not used.
    std::array<float, GasFilterCount> crossFactors{NoValue, NoValue, NoValue, NoValue, NoValue};
    OptionalTime zeroDate;
    OptionalTime humidityDate;
    OptionalTime spanDate;
    OptionalTime crossDate;
};

// The calibration values of the water-vapour filter W.
struct WaterCalibration {
    float spanFactor = NoValue;
    float offsetFactor = NoValue;
    OptionalTime zeroDate;
    OptionalTime spanDate;
};
