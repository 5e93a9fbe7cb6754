#pragma once

#include "CalibrationSheetLinks.h"
#include "PropertyPage.h"
#include "SitCombos.h"

#include <array>

class CDataComboBox;
class QLineEdit;
class QComboBox;
class QLabel;
struct CalibrationValues;

// "Gas" of the calibration sheet: per installed gas filter the bank whose values are calibrated
// (an editable combo of the five banks' gas names, so the gas can be renamed) with its molecular
// weight, and the sample integration times. The working calibration values it edits are the
// sheet's copy; choosing another bank loads that bank's values from the monitor model into the
// copy, after asking when the filter's working values hold calculated values that were not
// downloaded. "Reload Filter Info" reads the monitor's filter information again.
class COGasPage : public PropertyPage {
public:
    static constexpr int GasFilters = 5;
    static constexpr int Filters = 6;
    static constexpr int MaxGasName = 29;
    enum Control {
        GasGroup = SitCombos::FilterGroup,
        SitLabel = 1054,
        SitGroup = SitCombos::SitGroup,
        ModeCombo = SitCombos::ModeCombo,
        ReloadButton = SitCombos::ReloadButton,
        MolWeightLabel = 1152
    };
    static constexpr std::array<int, GasFilters> UaLabelIds{1142, 1148, 1149, 1150, 1151};
    static constexpr std::array<int, GasFilters> BankLabelIds{1222, 1223, 1224, 1225, 1226};
    static constexpr std::array<int, GasFilters> GasComboIds{1089, 1028, 1029, 1030, 1031};
    static constexpr std::array<int, GasFilters> MolWeightIds{1143, 1144, 1145, 1146, 1147};
    static constexpr std::array<int, Filters> SitComboIds{1007, 1013, 1014, 1015, 1016, 1017};

    // settings: the edited settings; values: the edited working calibration values.
    COGasPage(CalibrationSequenceSettings& settings, CalibrationValues& values,
              const CalibrationSheetLinks& links, bool readOnly);

    void FillGasCombos();
    void UpdateSitControls();

protected:
    void CreateControls() override;
    void OnInitDialog() override;
    void DoDataExchange(DataExchange& dx) override;

private:
    void OnGasSelected(int filter);
    void RefreshBankLabels();
    void ReloadFilterInfo();
    // The working values belong to the current sequence's active bank of the filter.
    bool IsWorkingBank(int filter, int bank) const;
    float ShownMolWeight(int filter, int bank) const;
    // Asks whether the working values of the filter, calculated and not downloaded, may be
    // replaced by another bank's; true when there are none or the user agrees.
    bool MayReplaceWorkingValues(int filter) const;

    CalibrationSequenceSettings& settings_;
    CalibrationValues& values_;
    CalibrationSheetLinks links_;
    bool readOnly_;
    std::array<int, GasFilters> initialBanks_{};
    std::array<int, GasFilters> selectedBanks_{};
    std::array<std::array<float, 5>, GasFilters> monitorMolWeights_{};
    std::array<CDataComboBox*, GasFilters> gasCombos_{};
    std::array<QLineEdit*, GasFilters> molWeights_{};
    std::array<QComboBox*, Filters> sitCombos_{};
    QComboBox* mode_ = nullptr;
};
