#pragma once

#include "FilterBank.h"
#include "FixedString.h"
#include "MonitorSetup.h"
#include "OpticalFilterTable.h"

#include <array>
#include <ctime>
#include <optional>
#include <string_view>

// The calibration program's working calibration values: one bank per gas filter
// A to E and the water-vapour filter's values.
struct CalibrationValues {
    std::array<FilterBank, GasFilterCount> banks;
    WaterCalibration water;
    // Per filter (5: the water filter), the bank of the monitor's stored current banks that its
    // values were loaded from, while that stored row is damaged: such values are not downloaded
    // while the row is. None for values loaded from a sound row or elsewhere.
    std::array<std::optional<int>, GasFilterCount + 1> damagedSource{};
    // The values of such a filter as they were loaded: what is still so was made up from the
    // damaged row, and takes the row's values once it is sound again.
    std::array<FilterBank, GasFilterCount> loadedBanks{};
    WaterCalibration loadedWater;
};

// The PC's picture of the connected monitor: its setup (identification, units,
// sampling, flushing, compensation and the filter channels with their banks), the
// optical-filter entry of each gas channel, the values read with "F_M?", the last
// message it reported and the calibration program's working values.
//
// Replies of the monitor are written straight into these fields by bound commands,
// through the references that the accessors give. The monitor connection itself
// (protocol, executor, connect and disconnect, the transactions) builds on this class.
class GasMonitorModel {
public:
    static constexpr int MonitorValueCount = 10;

    GasMonitorModel() = default;

    // Copy the setup part out of or into the model as a whole.
    MonitorSetup GetSetup() const { return setup_; }
    void SetSetup(const MonitorSetup& setup) { setup_ = setup; }
    void SetSequenceTimes(std::time_t start, bool startSet, std::time_t stop, bool stopSet);

    MonitorSetup& Setup() { return setup_; }
    const MonitorSetup& Setup() const { return setup_; }

    // Channels 0-4 (A to E); banks 0-4. Out-of-range indexes throw std::out_of_range.
    FilterChannel& Channel(int channel);
    const FilterChannel& Channel(int channel) const;
    FilterBank& Bank(int channel, int bank);
    const FilterBank& Bank(int channel, int bank) const;
    WaterChannel& Water() { return setup_.water; }
    const WaterChannel& Water() const { return setup_.water; }

    // The alarm limit of every gas channel becomes the no-value marker.
    void ClearAlarmLimits();

    // Points the channel's optical-filter entry at the table row whose UA number
    // equals the text exactly ("____" is the catch-all row). An unknown UA number
    // leaves the entry as it was; returns whether a row was found.
    bool LookupFilter(int channel, std::string_view uaNumber);
    // The channel's table entry, or nullptr while none has been looked up.
    const OpticalFilterEntry* FilterEntry(int channel) const;
    // The channel has been looked up and holds a real filter, not the catch-all row.
    bool HasKnownFilter(int channel) const;

    // The answer to "F_M?" n, for n 1 to 10; the no-value marker until read.
    float GetMonitorValue(int n) const;
    float& MonitorValue(int n);

    // The message of the last message check.
    LinkBuffer& Message() { return message_; }
    const LinkBuffer& Message() const { return message_; }

    CalibrationValues& GetCalibrationValues() { return calibrationValues_; }
    const CalibrationValues& GetCalibrationValues() const { return calibrationValues_; }

private:
    std::array<const OpticalFilterEntry*, GasFilterCount> filterEntries_{};
    std::array<float, MonitorValueCount> monitorValues_{NoValue, NoValue, NoValue, NoValue, NoValue,
                                                        NoValue, NoValue, NoValue, NoValue, NoValue};
    CalibrationValues calibrationValues_;
    LinkBuffer message_;
    MonitorSetup setup_;
};
