/*
 * Maps between the monitor's uploaded set-up and a task's sequence settings, in both directions.
 * SetFromMonitorSetup copies intervals, flush times, modes, and per-filter integration times, use
 * flags and banks into the sequence, clamping the byte-sized columns. FillMonitorSetup goes the
 * other way: the sequence fills the set-up, then each gas filter's alarm limit is overwritten with
 * the ppm limit converted to mg/m³ by GetAlarmLimitForMonitor.
 */
#include "OfflineSequenceSetup.h"

#include "AlarmDefinition.h"
#include "MonitorSetup.h"
#include "SequenceSettings.h"
#include "SystemDatabase.h"
#include "UnitsConversion.h"

#include <algorithm>
#include <array>

namespace {

// Interval and flush times share the byte column limit, so ByteValue clamps each to 0-255: 300 min
// stores 255, and a negative value stores 0.
constexpr int ByteColumnLimit = LongestSampleInterval;
constexpr int PerFilterMeasTimeMode = 3;
constexpr int DefaultMeasTimeIndex = 3;
// Matched by exact float equality: 20 s gives index 5, while 3 s gives the default index 3.
constexpr std::array<float, 7> MeasTimeSeconds = {0.5f, 1.0f, 2.0f, 5.0f, 10.0f, 20.0f, 50.0f};

int ByteValue(int value) {
    return std::clamp(value, 0, ByteColumnLimit);
}

} // namespace

void SetMeasTimeFromSeconds(SequenceSettings& sequence, int n, float seconds) {
    const auto found = std::find(MeasTimeSeconds.begin(), MeasTimeSeconds.end(), seconds);
    const int index = found == MeasTimeSeconds.end() ? DefaultMeasTimeIndex
                                                     : static_cast<int>(found - MeasTimeSeconds.begin());
    sequence.SetMeasTimeIndex(n, index);
}

void SetFromMonitorSetup(SequenceSettings& sequence, const MonitorSetup& setup) {
    // The byte column cannot hold a longer interval: the longest it can hold is stored.
    sequence.SetSampleInterval(ByteValue(setup.samplingInterval));
    // The monitor reports both in the units it was set to, which Download Settings sets to the
    // current ones.
    sequence.SetSequenceAirPressure(setup.airPressure);
    sequence.SetSequenceTubeLength(setup.tubeLength);
    sequence.SetChamberTime(ByteValue(setup.chamberFlushTime));
    sequence.SetTubeTime(ByteValue(setup.tubeFlushTime));
    // Interval sampling is the opposite of continuous sampling, so the flag is inverted.
    sequence.EnableIntervalSampling(setup.continuousSampling == 0);
    sequence.EnableWaterCompensation(setup.waterCompensation != 0);
    sequence.EnableCrossCompensation(setup.crossCompensation != 0);
    sequence.EnableFixedTimeFlushing(setup.fixedFlushTimes != 0);
    sequence.SetMeasTimeMode(PerFilterMeasTimeMode);
    for (int n = 0; n < GasFilterCount; ++n) {
        const FilterChannel& channel = setup.channels[static_cast<std::size_t>(n)];
        SetMeasTimeFromSeconds(sequence, n, channel.integrationTime);
        sequence.SetFilterActive(n, channel.use != 0);
        sequence.SetActiveBank(n, channel.selectedBank);
    }
    // The water filter takes an integration time and a use flag but no active bank.
    SetMeasTimeFromSeconds(sequence, WaterFilterIndex, setup.water.integrationTime);
    sequence.SetFilterActive(WaterFilterIndex, setup.water.use != 0);
}

float GetAlarmLimitForMonitor(const AlarmDefinition& alarm, const SequenceSettings& sequence) {
    const SystemDatabase& system = GetSystemDatabase();
    const float limit = alarm.GetStoredLimit();
    const float temperature = system.GetNormTemperatureCelsius();
    const int filter = alarm.GetAlarmFilter();
    // Gas limits convert with the filter's molar weight, while water uses the humidity conversion
    // with the system's temperature unit.
    if (filter >= 0 && filter < GasFilterCount) {
        return ConvertConcentration(GasUnit::Ppm, GasUnit::MilligramPerM3, limit,
                                    sequence.GetFilterMolWeight(filter), temperature, StandardAirPressure);
    }
    if (filter == WaterFilterIndex) {
        return ConvertHumidity(GasUnit::Ppm, GasUnit::MilligramPerM3, system.GetTemperatureUnit(), limit,
                               temperature, StandardAirPressure);
    }
    return limit;
}

void FillMonitorSetup(const SequenceSettings& sequence, MonitorSetup& setup) {
    sequence.FillMonitorSetup(setup);
    for (const AlarmDefinition& alarm : sequence.Alarms()) {
        const int filter = alarm.GetAlarmFilter();
        // Alarms on the water filter or any other index are skipped, and when several alarms share
        // a gas filter, the later one overwrites the earlier.
        if (filter >= 0 && filter < GasFilterCount) {
            setup.channels[static_cast<std::size_t>(filter)].alarmLimit =
                GetAlarmLimitForMonitor(alarm, sequence);
        }
    }
}
