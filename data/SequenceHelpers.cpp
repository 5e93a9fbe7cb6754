/*
 * Small helpers for sequence settings. They trim text and fill in numbers, map measuring-time
 * settings to integration seconds, and exchange the per-filter bank and time columns with a
 * CFieldExchange. They also copy the user's display units from the system database into a monitor
 * setup.
 */
#include "SequenceHelpers.h"

#include "MonitorSetup.h"
#include "SystemDatabase.h"
#include "UnitsConversion.h"

#include <iterator>

std::string WithoutTrailingBlanks(std::string_view text) {
    // Only spaces are trimmed; tabs and other white space stay.
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    return std::string(text);
}

std::string WithNumber(std::string text, int number) {
    // Only the first "%d" is replaced: "Gas %d" with 3 gives "Gas 3", and a text without the
    // marker is returned unchanged.
    const auto marker = text.find("%d");
    if (marker != std::string::npos) {
        text.replace(marker, 2, std::to_string(number));
    }
    return text;
}

float FilterIntegrationTime(int measTimeMode, int measTimeIndex) {
    static constexpr float byMode[] = {1.0f, 5.0f, 20.0f};
    // A mode from 0 to 2 fixes the time (mode 1 gives 5 s). Any other mode falls back to the index
    // table: index 4 gives 10 s, and an index out of range gives 5 s.
    if (measTimeMode >= 0 && measTimeMode < static_cast<int>(std::size(byMode))) {
        return byMode[measTimeMode];
    }
    static constexpr float byIndex[] = {0.5f, 1.0f, 2.0f, 5.0f, 10.0f, 20.0f, 50.0f};
    return measTimeIndex >= 0 && measTimeIndex < static_cast<int>(std::size(byIndex)) ? byIndex[measTimeIndex]
                                                                                      : 5.0f;
}

void ExchangeActiveBanks(CFieldExchange& fx, std::array<std::uint8_t, GasFilterCount>& banks) {
    static constexpr const char* names[] = {"ActiveBank1", "ActiveBank2", "ActiveBank3", "ActiveBank4",
                                            "ActiveBank5"};
    // Element i is exchanged with column ActiveBank(i+1), one per gas filter.
    for (std::size_t i = 0; i < banks.size(); ++i) {
        fx.Byte(names[i], banks[i]);
    }
}

void ExchangeMeasTimes(CFieldExchange& fx, std::array<std::uint8_t, WaterFilterIndex + 1>& times) {
    static constexpr const char* names[] = {"MeasTime1", "MeasTime2", "MeasTime3",
                                            "MeasTime4", "MeasTime5", "MeasTime6"};
    // Six columns: one for each gas filter and, last, one for the water filter.
    for (std::size_t i = 0; i < times.size(); ++i) {
        fx.Byte(names[i], times[i]);
    }
}

void FillDisplayUnits(MonitorSetup& setup) {
    const SystemDatabase& system = GetSystemDatabase();
    setup.humidityUnit = system.GetHumidityUnit();
    setup.lengthUnit = system.GetLengthUnit();
    setup.concentrationUnit = system.GetGasConcUnit();
    setup.pressureUnit = system.GetPressureUnit();
    setup.temperatureUnit = system.GetTemperatureUnit();
    // The norm temperature is held in Celsius and stored converted into the user's temperature
    // unit, like the other display units.
    setup.normTemperature =
        ConvertNormTemperature(system.GetNormTemperatureCelsius(), system.GetTemperatureUnit());
}
