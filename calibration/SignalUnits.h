#pragma once

#include "Units.h"

#include <string>
#include <vector>

class QComboBox;

// The units of the calibration program's channels: channels 0-5 carry the raw signals of filters
// A to E and W (stored in microvolts), channel 6 the temperature (stored in degrees Celsius).
namespace SignalUnit {
inline constexpr UnitCode MilliVolt = 0, MicroVolt = 1, Count = 2;
} // namespace SignalUnit

inline constexpr int TemperatureChannel = 6;

// "mV", "µV" (UTF-8, as on screen and in the database; a Windows-1252 file takes the single
// byte 0xB5 for the micro sign), "n/a" for any other code.
std::string GetSignalUnitName(UnitCode code);
// The value unchanged for equal codes; from millivolts (0) × 1000, from microvolts (1) × 0.001;
// unchanged for any other source code.
double ConvertSignal(UnitCode fromUnit, UnitCode toUnit, double value);
// Signal channels 0-5 name a signal unit, channel 6 a temperature unit; any other "n/a".
std::string GetChannelUnitName(int channel, UnitCode code);
// The channel's unit names in code order: the two signal units for channels 0-5, the three
// temperature units for channel 6, none for any other channel.
std::vector<std::string> ChannelUnitNames(int channel);
// Empties the combo box and adds the channel's unit names in code order (the item index is the
// code): the two signal units for channels 0-5, the three temperature units for channel 6.
void FillChannelUnitCombo(int channel, QComboBox& combo);
void FillTemperatureUnitCombo(QComboBox& combo);
