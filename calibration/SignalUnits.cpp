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

void FillChannelUnitCombo(int channel, QComboBox& combo) {
    combo.clear();
    const UnitCode count = IsSignalChannel(channel)
                               ? SignalUnit::Count
                               : (channel == TemperatureChannel ? TemperatureUnitCount : 0);
    for (UnitCode code = 0; code < count; ++code) {
        combo.addItem(QString::fromStdString(GetChannelUnitName(channel, code)));
    }
}

void FillTemperatureUnitCombo(QComboBox& combo) {
    FillChannelUnitCombo(TemperatureChannel, combo);
}
