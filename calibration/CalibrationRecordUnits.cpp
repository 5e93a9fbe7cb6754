/*
 * Rewrites a received calibration sample in place: each signal slot from 0 to WaterFilterIndex is
 * scaled from volts, then the temperature channel is converted to Celsius.
 */
#include "CalibrationRecordUnits.h"

#include "FilterBank.h"
#include "MeasRecord.h"
#include "SignalUnits.h"
#include "UnitsConversion.h"

namespace {

constexpr float MicrovoltsPerVolt = 1e6f;

} // namespace

void ToStoredCalibrationUnits(MeasRecord& record, UnitCode temperatureUnit) {
    for (int slot = 0; slot <= WaterFilterIndex; ++slot) {
        const float volts = record.GetFilterValue(slot);
        // Example: 0.0125 V is stored as 12500 µV.
        record.SetFilterValue(slot, IsNoValue(volts) ? NoValue : volts * MicrovoltsPerVolt);
    }
    const float temperature = record.GetFilterValue(TemperatureChannel);
    if (temperature != NoValue) {
        record.SetFilterValue(TemperatureChannel,
                              ConvertTemperatureUnit(temperatureUnit, TemperatureUnit::Celsius, temperature));
    }
}
