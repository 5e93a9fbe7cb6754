#pragma once

#include "GasMonitorModel.h"
#include "SettingsDialog.h"

#include <array>
#include <functional>

class QLineEdit;

// "Calibration Values": the working calibration values of filters A to E and W, one column per
// filter. A factor reads "n/a" when it holds no value, and typing "n/a" takes the value away; a
// number typed must lie between -1e18 and 1e18, as no larger one is read back as a value. A
// filter's values are a two-point span exactly when its conversion factor 2 holds a value. OK
// writes the values back and tells the caller, which shows their new state.
class CBankValuesDlg : public SettingsDialog {
public:
    static constexpr std::array<int, GasFilterCount + 1> OffsetIds{1156, 1157, 1158, 1159, 1160, 1191};
    static constexpr std::array<int, GasFilterCount> HumidityIds{1161, 1162, 1163, 1164, 1165};
    static constexpr std::array<int, GasFilterCount> GasNameIds{1206, 1207, 1208, 1209, 1211};
    static constexpr std::array<int, GasFilterCount> MolWeightIds{1143, 1144, 1145, 1146, 1147};
    static constexpr std::array<int, GasFilterCount + 1> Span1Ids{1074, 1075, 1076, 1077, 1078, 1192};
    static constexpr std::array<int, GasFilterCount> Span2Ids{1084, 1085, 1086, 1087, 1088};
    // The four cross edits of each filter, for the other filters in ascending order.
    static constexpr std::array<std::array<int, 4>, GasFilterCount> CrossIds{{{1171, 1176, 1181, 1186},
                                                                              {1172, 1177, 1182, 1187},
                                                                              {1173, 1178, 1183, 1188},
                                                                              {1174, 1179, 1184, 1189},
                                                                              {1175, 1180, 1185, 1190}}};

    CBankValuesDlg(CalibrationValues& values, std::function<void()> changed, QWidget* parent = nullptr);

    // The edit of filter's cross factor with respect to the other filter.
    static int CrossId(int filter, int other);

protected:
    void CreateControls() override;
    void DoDataExchange(DataExchange& dx) override;
    void OnOK() override;

private:
    QLineEdit* Edit(int id) const;

    CalibrationValues& values_;
    std::function<void()> changed_;
};
