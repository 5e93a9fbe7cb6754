#pragma once

#include "CommandTable.h"

// Registers the monitor's command set in the table.
void AddMonitorCommands(CommandTable& table);

// Fills the state with the banks and settings of a monitor fresh from the maker.
void FillFactorySettings(MonitorState& state);

// A sample of the current settings at the given time: used filters get a value, the others none.
SimMeasurement DefaultSample(MonitorState& state, std::time_t time);

// The oldest sample ready for the sample query, taken out; a new one of the current settings
// when none is ready.
SimMeasurement TakeSample(MonitorState& state);

// The filter index of "F_A".."F_E", "F_W", or -1.
int SimFilterIndex(std::string_view name);
