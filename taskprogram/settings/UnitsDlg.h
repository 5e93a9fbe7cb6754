#pragma once

#include "RadioGroup.h"
#include "SettingsDialog.h"

#include <array>

class CDataComboBox;

// "Units": the display units of humidity, pressure, temperature, gas concentration and length,
// and the normalisation temperature (0, 20 or 25 °C, listed in the checked temperature unit).
// OK stores them in the global settings and tells the task's windows (hint 14).
class CUnitsDlg : public SettingsDialog {
public:
    static constexpr int NormTemperatureCombo = 1041;
    enum Group { Humidity = 0, Pressure, Temperature, GasConcentration, Length, GroupCount };

    // templateId: 134 in the online program, 147 in the presentation program.
    explicit CUnitsDlg(QWidget* parent = nullptr, int templateId = 134);

    // Lists 0, 20 and 25 °C in the checked temperature unit, keeping the selected position.
    void FillNormTempCombo();

protected:
    void CreateControls() override;
    void DoDataExchange(DataExchange& dx) override;
    void OnInitDialog() override;
    void OnOK() override;

private:
    void SelectNormTemperature();

    std::array<RadioGroup, GroupCount> groups_;
    CDataComboBox* normTemperature_ = nullptr;
};
