/*
 * Maps unit codes to display names: each kind of quantity has a fixed name array indexed by code.
 * The humidity and filter lookups fall back to the gas names for codes 0-5.
 */
#include "Units.h"

#include <array>
#include <string_view>

namespace {

constexpr std::array<std::string_view, 6> GasNames{"g/m³", "mg/m³", "µg/m³", "vol%", "ppm", "ppb"};
constexpr std::array<std::string_view, 3> TemperatureNames{"K", "°C", "°F"};
constexpr std::array<std::string_view, 4> PressureNames{"mBar", "mmHg", "kPa", "hPa"};
constexpr std::array<std::string_view, 2> LengthNames{"m", "ft"};

// A negative code, or one at or past the array's size, gives "n/a", so callers need not check the
// range first.
template <std::size_t N> std::string NameOf(const std::array<std::string_view, N>& names, UnitCode code) {
    if (code < 0 || static_cast<std::size_t>(code) >= N) {
        return NotAvailableText;
    }
    return std::string(names[static_cast<std::size_t>(code)]);
}

} // namespace

std::string GasUnitName(UnitCode code) {
    return NameOf(GasNames, code);
}

std::string HumidityUnitName(UnitCode code, UnitCode temperatureUnit) {
    // Codes 0-5 and any unknown code fall through to the gas names, which answer "n/a" past 5.
    // Code 6 with temperature unit 1 reads "Tdew °C".
    switch (code) {
    case HumidityUnit::DewPoint:
        return "Tdew " + TemperatureUnitName(temperatureUnit);
    case HumidityUnit::KiloPascal:
        return "KPa";
    case HumidityUnit::Pascal:
        return "Pa";
    default:
        return GasUnitName(code);
    }
}

std::string TemperatureUnitName(UnitCode code) {
    return NameOf(TemperatureNames, code);
}

std::string PressureUnitName(UnitCode code) {
    return NameOf(PressureNames, code);
}

std::string LengthUnitName(UnitCode code) {
    return NameOf(LengthNames, code);
}

std::string GetUnitName(int filter, UnitCode code, UnitCode temperatureUnit) {
    if (filter >= 0 && filter <= 4) {
        return GasUnitName(code);
    }
    if (filter == 5) {
        return HumidityUnitName(code, temperatureUnit);
    }
    return NotAvailableText;
}
