#pragma once

#include "PropertyPage.h"
#include "SitCombos.h"

#include <array>

class CDataComboBox;
class QCheckBox;
class QComboBox;
class QLabel;
class SequenceSettings;

// "Gas": which filters are measured, the bank (the gas) of each installed gas filter that is not
// yet fixed by an earlier sequence, and the sample integration time: one mode for all filters or,
// in "Advanced", one per filter. "Reload Filter Info" reads the monitor's filter information
// again. While the monitor measures, and on a read-only page, nothing can be changed.
class CGasPage : public PropertyPage {
public:
    static constexpr int GasFilters = 5;
    static constexpr int Filters = 6;
    enum Control {
        GasGroup = SitCombos::FilterGroup,
        SitGroup = SitCombos::SitGroup,
        ModeCombo = SitCombos::ModeCombo,
        SitLabel = 1054,
        ReloadButton = SitCombos::ReloadButton
    };
    static constexpr std::array<int, Filters> CheckIds{1000, 1001, 1090, 1091, 1004, 1005};
    static constexpr std::array<int, Filters> NameIds{1055, 1056, 1057, 1058, 1059, 1060};
    static constexpr std::array<int, GasFilters> GasComboIds{1089, 1028, 1029, 1030, 1031};
    static constexpr std::array<int, Filters> SitComboIds{1007, 1013, 1014, 1015, 1016, 1017};

    // settings: the edited settings; gases: the settings whose frozen gas names are shown.
    CGasPage(SequenceSettings& settings, const SequenceSettings& gases, bool readOnly);

    // Refills the gas combos and shows, per filter, the combo or the fixed gas name.
    void FillGasCombos();
    void UpdateSitControls();

protected:
    void CreateControls() override;
    void OnInitDialog() override;
    void DoDataExchange(DataExchange& dx) override;

private:
    void ReloadFilterInfo();

    SequenceSettings& settings_;
    const SequenceSettings& gases_;
    bool readOnly_;
    std::array<int, GasFilters> initialBanks_{};
    std::array<QCheckBox*, Filters> checks_{};
    std::array<QLabel*, Filters> names_{};
    std::array<CDataComboBox*, GasFilters> gasCombos_{};
    std::array<QComboBox*, Filters> sitCombos_{};
    QComboBox* mode_ = nullptr;
};
