#pragma once

#include "BankRecordsets.h"
#include "RadioGroup.h"
#include "SettingsDialog.h"

#include <array>
#include <string>

class CalibrationSequenceSettings;
class GasMonitor;
class QCheckBox;
class QListWidget;

// "Download Banks to Gas Monitor": writes a saved set of all banks, or a saved single bank (of
// the kinds checked), back into the monitor; then the monitor's current set holds the model's
// banks. When the set was saved with other optical filters than the monitor now has, the user
// chooses whether the values of the changed filters are blanked or nothing is downloaded.
class CODownloadBanksDlg : public SettingsDialog {
public:
    enum Control {
        AllBanks = 1006,
        SingleBank = 1008,
        ZeroPoint = 1000,
        Humidity = 1001,
        GasSpan = 1002,
        SetList = 1050,
        Help = 1223,
    };

    CODownloadBanksDlg(GasMonitor& monitor, const CalibrationSequenceSettings& settings,
                       QWidget* parent = nullptr);

    // Lists the saved sets of the chosen type and enables the kinds for a single bank.
    void OnTypeChanged();
    // Compares the loaded set's optical filters with the monitor's; when any differs, asks
    // whether to blank their values (Yes gives true). True when none differs.
    bool CompareFilterConfiguration();
    // In the model: the monitor's optical filters put back and, for all banks (filter -1), the
    // banks of every changed filter blanked; the cross factors that refer to a changed filter
    // blanked in every bank of the unchanged filters, or of the one filter given.
    void BlankChangedFilters(int filter);
    // What OK transferred, for the status bar; empty when nothing reached the monitor.
    const QString& DoneText() const { return done_; }

protected:
    void CreateControls() override;
    void DoDataExchange(DataExchange& dx) override;
    void OnInitDialog() override;
    void OnOK() override;

private:
    void DownloadAllBanks(std::int32_t setId);
    void DownloadSingleBank(std::int32_t setId, int zeroPoint, int humidity, int gasSpan);

    GasMonitor& monitor_;
    const CalibrationSequenceSettings& settings_;
    int type_ = 0; // 0 all banks, 1 single bank
    int zeroPoint_ = 1;
    int humidity_ = 1;
    int gasSpan_ = 1;
    CORecBankSet sets_;
    std::array<std::string, GasFilterCount> monitorUaNumbers_;
    std::array<bool, GasFilterCount> changed_{};
    bool allUnchanged_ = true;
    QString done_;
    RadioGroup typeGroup_;
    QCheckBox* zeroPointCheck_ = nullptr;
    QCheckBox* humidityCheck_ = nullptr;
    QCheckBox* gasSpanCheck_ = nullptr;
    QListWidget* list_ = nullptr;
};
