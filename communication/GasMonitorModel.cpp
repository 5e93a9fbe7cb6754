/*
 * Gives bounds-checked access to the model's setup, filter entries and monitor values. Every index
 * passes through Index, which throws std::out_of_range carrying the given label when the index is
 * negative or too large.
 */
#include "GasMonitorModel.h"

#include <stdexcept>

namespace {

std::size_t Index(int value, int count, const char* what) {
    if (value < 0 || value >= count) {
        throw std::out_of_range(what);
    }
    return static_cast<std::size_t>(value);
}

} // namespace

void GasMonitorModel::SetSequenceTimes(std::time_t start, bool startSet, std::time_t stop, bool stopSet) {
    setup_.plannedStart.time = start;
    // The valid flags are stored as 1 or 0.
    setup_.plannedStart.valid = startSet ? 1 : 0;
    setup_.plannedStop.time = stop;
    setup_.plannedStop.valid = stopSet ? 1 : 0;
}

FilterChannel& GasMonitorModel::Channel(int channel) {
    return setup_.channels[Index(channel, GasFilterCount, "gas channel")];
}

const FilterChannel& GasMonitorModel::Channel(int channel) const {
    return setup_.channels[Index(channel, GasFilterCount, "gas channel")];
}

FilterBank& GasMonitorModel::Bank(int channel, int bank) {
    return Channel(channel).banks[Index(bank, BanksPerFilter, "bank")];
}

const FilterBank& GasMonitorModel::Bank(int channel, int bank) const {
    return Channel(channel).banks[Index(bank, BanksPerFilter, "bank")];
}

void GasMonitorModel::ClearAlarmLimits() {
    for (FilterChannel& channel : setup_.channels) {
        channel.alarmLimit = NoValue;
    }
}

bool GasMonitorModel::LookupFilter(int channel, std::string_view uaNumber) {
    // The channel is checked before the table lookup, so a bad channel throws even when the UA
    // number is unknown.
    const std::size_t index = Index(channel, GasFilterCount, "gas channel");
    const OpticalFilterEntry* entry = OpticalFilterTable::Instance().Find(uaNumber);
    if (entry == nullptr) {
        return false;
    }
    filterEntries_[index] = entry;
    return true;
}

const OpticalFilterEntry* GasMonitorModel::FilterEntry(int channel) const {
    return filterEntries_[Index(channel, GasFilterCount, "gas channel")];
}

bool GasMonitorModel::HasKnownFilter(int channel) const {
    const OpticalFilterEntry* entry = FilterEntry(channel);
    // A channel that points at the catch-all row counts as unknown, just like one that was never
    // looked up.
    return entry != nullptr && !OpticalFilterTable::Instance().IsCatchAll(entry);
}

float GasMonitorModel::GetMonitorValue(int n) const {
    // n is counted from 1: n 1 reads slot 0, n 10 reads slot 9, and n 0 or 11 throws.
    return monitorValues_[Index(n - 1, MonitorValueCount, "monitor value")];
}

float& GasMonitorModel::MonitorValue(int n) {
    return monitorValues_[Index(n - 1, MonitorValueCount, "monitor value")];
}
