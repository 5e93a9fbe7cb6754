#pragma once

#include "IntervalAverage.h"
#include "SettingsDialog.h"

#include <array>
#include <string>

class QLineEdit;

// The averages of one marked interval before a calculation uses them: the signals of filters A
// to E and W in volts, the temperature, and the gas concentration of the calibration. OK writes
// the edited values back into the interval's averages, so the calculation uses them.
class CIntervalValuesDlg : public SettingsDialog {
public:
    static constexpr std::array<int, 6> SignalIds{1038, 1039, 1027, 1030, 1031, 1053};
    enum Control { Temperature = 1040, SystemGain = 1041, Concentration = 1219 };

    CIntervalValuesDlg(IntervalAverage& average, std::string caption, double concentration,
                       QWidget* parent = nullptr);

protected:
    void CreateControls() override;
    void OnInitDialog() override;
    void DoDataExchange(DataExchange& dx) override;

private:
    IntervalAverage& average_;
    std::string caption_;
    double concentration_;
    std::array<QLineEdit*, IntervalAverage::SlotCount> edits_{};
};
