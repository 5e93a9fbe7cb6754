#pragma once

#include "PropertyPage.h"
#include "RadioGroup.h"

class CDataComboBox;
class CFloatEdit;
class CalibrationSequenceSettings;
class QCheckBox;

// "Calibration": which calibration the sequence serves (zero point, humidity, gas span), with its
// options and gas concentrations, and the current air pressure. While the monitor measures only
// the air pressure can be changed; a read-only page changes nothing.
class CCalibrationPage : public PropertyPage {
public:
    enum Control {
        TypeGroup = 1122,
        ZeroPointRadio = 1063,
        HumidityRadio = 1124,
        GasSpanRadio = 1125,
        PressureGroup = 1144,
        AirPressureEdit = 1037,
        AirPressureSpin = 1040,
        PressureUnitText = 1136,
        ParametersGroup = 1214,
        WaterSpanCheck = 1148,
        WaterLabel = 1129,
        WaterEdit = 1065,
        WaterSpin = 1130,
        WaterUnitText = 1057,
        HumidityInterferenceCheck = 1149,
        FilterLabel = 1132,
        FilterCombo = 1058,
        TwoPointCheck = 1213,
        ConcentrationLabel = 1134,
        MeasureHighRadio = 1220,
        MeasureLowRadio = 1221,
        HighEdit = 1038,
        HighSpin = 1023,
        HighUnitText = 1061,
        LowEdit = 1138,
        LowSpin = 1022,
        LowUnitText = 1062,
        CrossCheck = 1135,
    };

    CCalibrationPage(CalibrationSequenceSettings& settings, bool readOnly, bool monitorIdle);

    bool OnSetActive() override;
    // Shows the controls that the chosen calibration type and options use.
    void UpdateControls();

protected:
    void CreateControls() override;
    void OnInitDialog() override;
    void DoDataExchange(DataExchange& dx) override;

private:
    // One item per installed gas filter (its channel label), keeping the selected filter.
    void FillFilterCombo();

    CalibrationSequenceSettings& settings_;
    bool readOnly_;
    bool monitorIdle_;
    CDataComboBox* filter_ = nullptr;
    CFloatEdit* water_ = nullptr;
    CFloatEdit* high_ = nullptr;
    CFloatEdit* low_ = nullptr;
    CFloatEdit* airPressure_ = nullptr;
    QCheckBox* waterSpan_ = nullptr;
    QCheckBox* humidityInterference_ = nullptr;
    QCheckBox* twoPoint_ = nullptr;
    QCheckBox* cross_ = nullptr;
    RadioGroup type_;
    RadioGroup measure_; // 0 low, 1 high
};
