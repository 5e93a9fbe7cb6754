/*
 * Turns stored ppm values into display units and text at 101.33 kPa. Filters 0-4 convert as gas
 * concentrations with their own molecular weight; every other filter converts as water vapour.
 * Table values use the normalisation temperature, and status values use a fixed 20 °C.
 */
#include "UnitsDisplay.h"

#include "NumberText.h"
#include "UnitsConversion.h"

namespace {

constexpr float StatusTemperature = 20.0f; // °C

// Filters outside 0-4, negative ones included, take the humidity branch, so molecularWeights is
// indexed only with 0-4.
float ConvertFromPpm(float ppm, int filter, UnitCode unit, const DisplayUnitSettings& settings,
                     float temperature) {
    if (filter >= 0 && filter <= 4) {
        return ConvertConcentration(GasUnit::Ppm, unit, ppm, settings.molecularWeights[filter], temperature,
                                    StandardAirPressure);
    }
    return ConvertHumidity(GasUnit::Ppm, unit, settings.temperatureUnit, ppm, temperature,
                           StandardAirPressure);
}

} // namespace

float ConvertToUnit(float storedValue, int filter, UnitCode unit, const DisplayUnitSettings& settings) {
    return ConvertFromPpm(storedValue, filter, unit, settings, settings.normTemperature);
}

std::string FormatValue(float storedValue, int filter, const DisplayUnitSettings& settings) {
    if (IsNoValue(storedValue)) {
        return NotAvailableText;
    }
    const bool gas = filter >= 0 && filter <= 4;
    const float value = ConvertFromPpm(storedValue, filter, gas ? settings.gasUnit : settings.humidityUnit,
                                       settings, StatusTemperature);
    NumberText text;
    // Magnitudes of 1000 or more switch to exponent form: 999.99 keeps "%.2f", while -1000 uses
    // "%.3e".
    if (value >= 1000.0f || value <= -1000.0f) {
        text.FormatWithFormat("%.3e", value);
    } else {
        text.FormatWithFormat("%.2f", value);
    }
    return text.Text();
}

std::string FormatCell(float storedValue, int filter, UnitCode unit, const DisplayUnitSettings& settings) {
    if (IsNoValue(storedValue)) {
        return NotAvailableText;
    }
    // Filter 6 is converted as water vapour too, before its one-decimal formatting.
    return FormatConvertedCell(ConvertToUnit(storedValue, filter, unit, settings), filter);
}

std::string FormatConvertedCell(float value, int filter) {
    NumberText text;
    if (filter == 6) {
        text.FormatOneDecimal(value);
    } else {
        text.FormatNumber(value);
    }
    return text.Text();
}
