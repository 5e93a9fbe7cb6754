/*
 * Names and converts the units of the measurement channels. Signal channels 0 to WaterFilterIndex
 * use the signal units, the temperature channel its own three, and any other channel none. The
 * combo fillers list the names in unit-code order, so an item's index is its unit code.
 */
#include "SignalUnits.h"

#include "FilterBank.h"

#include <QComboBox>

namespace {

constexpr UnitCode TemperatureUnitCount = 3;

bool IsSignalChannel(int channel) {
    return channel >= 0 && channel <= WaterFilterIndex;
}

} // namespace

std::string GetSignalUnitName(UnitCode code) {
    switch (code) {
    case SignalUnit::MilliVolt:
        return "mV";
    case SignalUnit::MicroVolt:
        return "\xC2\xB5V";
    default:
        return "n/a";
    }
}

// Only the source unit decides the factor, so any differing target counts as the other signal
// unit: 2.5 mV becomes 2500 µV, and 2500 µV becomes 2.5 mV.
double ConvertSignal(UnitCode fromUnit, UnitCode toUnit, double value) {
    if (fromUnit == toUnit) {
        return value;
    }
    switch (fromUnit) {
    case SignalUnit::MilliVolt:
        return value * 1000.0;
    case SignalUnit::MicroVolt:
        return value * 0.001;
    default:
        return value;
    }
}

std::string GetChannelUnitName(int channel, UnitCode code) {
    if (IsSignalChannel(channel)) {
        return GetSignalUnitName(code);
    }
    return channel == TemperatureChannel ? TemperatureUnitName(code) : "n/a";
}

// An unknown channel gives an empty list, which leaves the combo empty.
std::vector<std::string> ChannelUnitNames(int channel) {
    const UnitCode count = IsSignalChannel(channel)
                               ? SignalUnit::Count
                               : (channel == TemperatureChannel ? TemperatureUnitCount : 0);
    std::vector<std::string> names;
    for (UnitCode code = 0; code < count; ++code) {
        names.push_back(GetChannelUnitName(channel, code));
    }
    return names;
}

void FillChannelUnitCombo(int channel, QComboBox& combo) {
    combo.clear();
    for (const std::string& name : ChannelUnitNames(channel)) {
        combo.addItem(QString::fromStdString(name));
    }
}

void FillTemperatureUnitCombo(QComboBox& combo) {
    FillChannelUnitCombo(TemperatureChannel, combo);
}
