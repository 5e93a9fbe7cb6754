/*
 * Supplies the measurement windows with the calibration program's channel rules: channels below
 * TemperatureChannel are signals, and TemperatureChannel is the temperature. Labels and the newest
 * measurement come from the sequence that the stored source function returns on each call, so
 * every method reads the sequence current at that moment. A new window gets one curve per active
 * filter plus the temperature. The channel list offers the installed filters followed by the
 * temperature.
 */
#include "CalibrationChannelForm.h"

#include "CalibrationSequenceSettings.h"
#include "CurrentSequence.h"
#include "CurveEntry.h"
#include "FilterBank.h"
#include "SignalUnits.h"
#include "SystemDatabase.h"

namespace {

// Negative channels and channels from TemperatureChannel up are not signals; DefaultUnit and
// UnitItemAfterChannelChange leave their units alone.
bool IsSignalChannel(int channel) {
    return channel >= 0 && channel < TemperatureChannel;
}

} // namespace

CalibrationChannelForm::CalibrationChannelForm(SequenceSource currentSequence)
    : currentSequence_(std::move(currentSequence)) {}

std::string CalibrationChannelForm::CurveLabel(const CurveEntry& curve) const {
    return currentSequence_().GetFilterGasLabel(curve.GetFilter());
}

std::string CalibrationChannelForm::UnitText(int channel, UnitCode unit) const {
    return GetChannelUnitName(channel, unit);
}

UnitCode CalibrationChannelForm::BareDefaultUnit() const {
    return SignalUnit::MicroVolt;
}

UnitCode CalibrationChannelForm::DefaultUnit(int channel, UnitCode current) const {
    if (IsSignalChannel(channel)) {
        return SignalUnit::MicroVolt;
    }
    // A channel that is neither a signal nor the temperature keeps its current unit unchanged.
    return channel == TemperatureChannel ? GetSystemDatabase().GetTemperatureUnit() : current;
}

NewestMeasurement CalibrationChannelForm::SequenceNewest() const {
    const CalibrationSequenceSettings& sequence = currentSequence_();
    return {sequence.GetLastMeasTime(), sequence.GetLastMeasNo()};
}

std::vector<CurveEntry> CalibrationChannelForm::DefaultCurves(const WindowSettings* owner) const {
    const CalibrationSequenceSettings& sequence = currentSequence_();
    std::vector<CurveEntry> curves;
    // The loop includes TemperatureChannel itself. The temperature curve is always added, on axis
    // 1, while signal curves go on axis 0 and only for active filters. Filter, colour number and
    // channel use the same index.
    for (int channel = 0; channel <= TemperatureChannel; ++channel) {
        if (channel != TemperatureChannel && !sequence.IsFilterActive(channel)) {
            continue;
        }
        CurveEntry curve;
        curve.SetAxis(channel == TemperatureChannel ? 1 : 0);
        curve.SetFilter(channel);
        curve.SetColorNum(channel);
        curve.SetPenStyle(0);
        curve.SetDefaultUnit();
        // The labels come from the calibration sequence; the measurement sequence is only the
        // curve's binding.
        curve.SetContext(&GetCurrentSequence().Settings(), owner);
        curves.push_back(curve);
    }
    return curves;
}

std::vector<ChannelChoice> CalibrationChannelForm::ChannelChoices() const {
    const CalibrationSequenceSettings& sequence = currentSequence_();
    std::vector<ChannelChoice> choices;
    // Installed filters are offered in channel order; the temperature entry always closes the
    // list, so it is never empty.
    for (int channel = 0; channel < TemperatureChannel; ++channel) {
        if (sequence.IsFilterInstalled(channel)) {
            choices.push_back({sequence.GetFilterGasLabel(channel), channel});
        }
    }
    choices.push_back({"Temperature", TemperatureChannel});
    return choices;
}

std::vector<std::string> CalibrationChannelForm::UnitNames(int channel) const {
    return ChannelUnitNames(channel);
}

int CalibrationChannelForm::UnitItemAfterChannelChange(int channel, UnitCode unit, bool graphic) const {
    // The axis page falls back to µV, the column page to mV.
    const UnitCode fallback = graphic ? SignalUnit::MicroVolt : SignalUnit::MilliVolt;
    // Example: on the column page the fallback is mV, so a signal channel whose unit compares
    // above mV becomes mV. A unit at or below mV is kept, and so is any unit of a non-signal
    // channel.
    return IsSignalChannel(channel) && unit > fallback ? fallback : unit;
}
