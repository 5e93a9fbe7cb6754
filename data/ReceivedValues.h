#pragma once

#include "FilterBank.h"
#include "Units.h"

#include <array>

class MeasRecord;

// What the values the monitor reports in mg/m³ are converted with: the molecular weight of each
// gas filter and the normalisation temperatures (°C) of the gases and of the water vapour, at the
// standard air pressure.
struct ReceivedValueConditions {
    std::array<float, GasFilterCount> molecularWeights{};
    float gasTemperature = 0.0f;
    float waterTemperature = 0.0f;
    UnitCode temperatureUnit = 1;
};

// Turns the values of a received record into stored ones: the no-value marker stays, any value of
// 1e30 or more becomes the marker, every other value is converted from mg/m³ to ppm.
void ConvertReceivedValues(MeasRecord& record, const ReceivedValueConditions& conditions);
