#pragma once

#include "CalibrationRun.h"
#include "SettingsDialog.h"

#include <array>

class CalibrationSequenceSettings;

// "Calculation finished": which calibration values the calculation produced, as check boxes that
// the user reads but cannot change; the gas-span rows carry the channel labels of filters A to E.
class CCalculationResultDlg : public SettingsDialog {
public:
    enum Control { ZeroPoint = 1141, WaterSpan = 1065, HumidityInterference = 1066 };
    static constexpr std::array<int, GasFilterCount> SinglePointIds{1067, 1068, 1069, 1070, 1071};
    static constexpr std::array<int, GasFilterCount> TwoPointIds{1212, 1138, 1139, 1145, 1146};
    static constexpr std::array<int, GasFilterCount> CrossIds{1137, 1140, 1142, 1143, 1144};
    static constexpr std::array<int, GasFilterCount> RowLabelIds{1206, 1207, 1208, 1209, 1211};

    CCalculationResultDlg(const CalculationResult& result, const CalibrationSequenceSettings& settings,
                          QWidget* parent = nullptr);

protected:
    void CreateControls() override;
    void DoDataExchange(DataExchange& dx) override;

private:
    CalculationResult result_;
    const CalibrationSequenceSettings& settings_;
};
