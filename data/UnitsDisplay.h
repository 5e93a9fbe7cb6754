#pragma once

#include "Units.h"

#include <array>
#include <concepts>
#include <string>

// What the display conversions need from the current settings: the display units
// and normalisation temperature of the system database and the molecular weight of
// each gas filter from the current sequence settings.
struct DisplayUnitSettings {
    UnitCode gasUnit = GasUnit::Ppm;
    UnitCode humidityUnit = GasUnit::Ppm;
    UnitCode temperatureUnit = TemperatureUnit::Celsius;
    float normTemperature = 20.0f; // °C
    std::array<float, 5> molecularWeights{1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
};

// A stored value (ppm) of a filter in a display unit: filters 0-4 as gas
// concentrations, filter 5 and above as water vapour, at the normalisation
// temperature and 101.33 kPa.
float ConvertToUnit(float storedValue, int filter, UnitCode unit, const DisplayUnitSettings& settings);

// The Measurement Status window's value text: "n/a" for no value, else the value
// in the current gas or humidity unit at 20 °C and 101.33 kPa, "%.3e" from 1000 on
// (by magnitude), else "%.2f".
std::string FormatValue(float storedValue, int filter, const DisplayUnitSettings& settings);

// The Numeric window's cell text: "n/a" for no value; slot 6 with one decimal of
// its converted value; any other slot ConvertToUnit and NumberText::FormatNumber.
std::string FormatCell(float storedValue, int filter, UnitCode unit, const DisplayUnitSettings& settings);
// The cell text of a value already in its display unit: slot 6 with one decimal, any other
// slot NumberText::FormatNumber.
std::string FormatConvertedCell(float value, int filter);

// The same for a measurement record's slot.
template <class Record>
concept FilterValueRecord = requires(const Record& record, int index) {
    { record.GetFilterValue(index) } -> std::convertible_to<float>;
};

template <FilterValueRecord Record>
float ConvertToUnit(const Record& record, int filter, UnitCode unit, const DisplayUnitSettings& settings) {
    return ConvertToUnit(record.GetFilterValue(filter), filter, unit, settings);
}

template <FilterValueRecord Record>
std::string FormatValue(const Record& record, int filter, const DisplayUnitSettings& settings) {
    return FormatValue(record.GetFilterValue(filter), filter, settings);
}

template <FilterValueRecord Record>
std::string FormatCell(const Record& record, int filter, UnitCode unit, const DisplayUnitSettings& settings) {
    return FormatCell(record.GetFilterValue(filter), filter, unit, settings);
}
