#pragma once

#include "DefaultSettingsDlg.h"

class CalibrationSequenceSettings;

// "Default" of the calibration sheet: exchanges the settings columns of the sequence being edited
// with the calibration prototype, whose settings every new calibration task starts with.
class CalibrationDefaultSettingsDlg : public CDefaultSettingsDlg {
public:
    static constexpr int HelpButtonId = 1223;

    explicit CalibrationDefaultSettingsDlg(CalibrationSequenceSettings& settings, QWidget* parent = nullptr);

protected:
    bool ExchangeWithPrototype() override;

private:
    CalibrationSequenceSettings& settings_;
};
