#pragma once

#include "WindowChannelForm.h"

#include <functional>

class CalibrationSequenceSettings;

// The windows of the calibration program show seven channels: the signals of gas filters A-E and
// of W (stored in µV, shown in mV or µV) and the temperature (stored in °C, shown in K, °C or °F),
// labelled by the current calibration sequence. A new window counts in measurement numbers and
// shows every channel the sequence measures on the left axis and the temperature on the right.
class CalibrationChannelForm : public WindowChannelForm {
public:
    using SequenceSource = std::function<const CalibrationSequenceSettings&()>;

    explicit CalibrationChannelForm(SequenceSource currentSequence);

    std::string CurveLabel(const CurveEntry& curve) const override;
    std::string CursorRowLabel(const CurveEntry& curve) const override { return CurveLabel(curve); }
    std::string UnitText(int channel, UnitCode unit) const override;
    UnitCode BareDefaultUnit() const override;
    UnitCode DefaultUnit(int channel, UnitCode current) const override;

    bool NewWindowInNumberMode() const override { return true; }
    NewestMeasurement SequenceNewest() const override;
    std::vector<CurveEntry> DefaultCurves(const WindowSettings* owner) const override;

    std::string ChannelCaption() const override { return "Select &type:"; }
    std::vector<ChannelChoice> ChannelChoices() const override;
    std::vector<std::string> UnitNames(int channel) const override;
    int UnitItemAfterChannelChange(int channel, UnitCode unit, bool graphic) const override;

    bool ShowsSlope() const override { return true; }

private:
    SequenceSource currentSequence_;
};
