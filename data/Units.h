#pragma once

#include "MeasRecord.h"

#include <cstdint>
#include <string>

// Unit codes of the five kinds of quantity. One code type serves all kinds; the
// meaning of a code depends on the kind (gas concentration, humidity, temperature,
// pressure, length). Stored values are in ppm (gases and water vapour), kPa (air
// pressure), metres (tube length) and degrees Celsius (normalisation temperature).
using UnitCode = std::int32_t;

// Any value of 1e30 or more counts as no value, like the no-value marker itself.
inline constexpr float InvalidValueLimit = 1e30f;

// True for the no-value marker and every value of 1e30 or more.
inline bool IsNoValue(float value) {
    return value >= InvalidValueLimit;
}

// The text shown for a missing or invalid value and for an unknown unit code.
inline constexpr const char* NotAvailableText = "n/a";

namespace GasUnit {
inline constexpr UnitCode GramPerM3 = 0, MilligramPerM3 = 1, MicrogramPerM3 = 2, VolPercent = 3, Ppm = 4,
                          Ppb = 5;
inline constexpr int Count = 6;
} // namespace GasUnit

namespace HumidityUnit {
// Codes 0-5 as the gas units, then the dew point and the two partial pressures.
inline constexpr UnitCode DewPoint = 6, KiloPascal = 7, Pascal = 8;
inline constexpr int Count = 9;
} // namespace HumidityUnit

namespace TemperatureUnit {
inline constexpr UnitCode Kelvin = 0, Celsius = 1, Fahrenheit = 2;
} // namespace TemperatureUnit

namespace PressureUnit {
inline constexpr UnitCode MilliBar = 0, MmHg = 1, KiloPascal = 2, HectoPascal = 3;
} // namespace PressureUnit

namespace LengthUnit {
inline constexpr UnitCode Metre = 0, Foot = 1;
} // namespace LengthUnit

// Unit names as shown on screen (UTF-8); "n/a" for a code the kind does not have.
std::string GasUnitName(UnitCode code);
// The dew point (code 6) is named "Tdew " followed by the temperature unit's name.
std::string HumidityUnitName(UnitCode code, UnitCode temperatureUnit);
std::string TemperatureUnitName(UnitCode code);
std::string PressureUnitName(UnitCode code);
std::string LengthUnitName(UnitCode code);

// Filters 0-4 (A-E) give the gas-concentration name, filter 5 (W) the humidity name,
// any other filter "n/a".
std::string GetUnitName(int filter, UnitCode code, UnitCode temperatureUnit);
