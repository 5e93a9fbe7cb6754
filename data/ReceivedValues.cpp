/*
 * Converts the gas and water values of a received record from mg/m³ to ppm at the standard air
 * pressure. No-value entries are passed through untouched by StoredValue. Each gas filter uses its
 * own molecular weight and the gas temperature, and the water filter uses the humidity conversion
 * with the water temperature and its unit.
 */
#include "ReceivedValues.h"

#include "MeasRecord.h"
#include "UnitsConversion.h"

namespace {

template <typename Convert> float StoredValue(float received, Convert convert) {
    // The no-value marker is returned as it is, so it never reaches a conversion.
    if (IsNoValue(received)) {
        return NoValue;
    }
    return convert(received);
}

} // namespace

void ConvertReceivedValues(MeasRecord& record, const ReceivedValueConditions& conditions) {
    for (int filter = 0; filter < GasFilterCount; ++filter) {
        // Filter i takes molecular weight i, so the array must be in filter order.
        const float weight = conditions.molecularWeights[static_cast<std::size_t>(filter)];
        record.SetFilterValue(filter, StoredValue(record.GetFilterValue(filter), [&](float value) {
                                  return ConvertConcentration(GasUnit::MilligramPerM3, GasUnit::Ppm, value,
                                                              weight, conditions.gasTemperature,
                                                              StandardAirPressure);
                              }));
    }
    // The water filter sits after the gas filters and is converted by the humidity formula rather
    // than by a molecular weight.
    record.SetFilterValue(
        WaterFilterIndex, StoredValue(record.GetFilterValue(WaterFilterIndex), [&](float value) {
            return ConvertHumidity(GasUnit::MilligramPerM3, GasUnit::Ppm, conditions.temperatureUnit, value,
                                   conditions.waterTemperature, StandardAirPressure);
        }));
}
