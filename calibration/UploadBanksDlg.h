#pragma once

#include "RadioGroup.h"
#include "SettingsDialog.h"

#include <ctime>
#include <functional>

class CDataComboBox;
class CalibrationSequenceSettings;
class GasMonitor;
class MonitorFilterInfo;
class QLineEdit;

// "Upload Banks from Gas Monitor": reads all banks, or one bank, from the monitor and saves them
// as a new bank set with a description; then the monitor's current set holds the model's banks.
class COUploadBanksDlg : public SettingsDialog {
public:
    enum Control {
        AllBanks = 1006,
        SingleBank = 1008,
        FilterCombo = 1041,
        BankCombo = 1042,
        FilterLabel = 1217,
        BankLabel = 1218,
        Description = 1061,
        Help = 1224,
    };
    using Clock = std::function<std::time_t()>;

    // connection: the monitor's identity and its one-time filter-information upload.
    COUploadBanksDlg(
        GasMonitor& monitor, MonitorFilterInfo& connection, const CalibrationSequenceSettings& settings,
        QWidget* parent = nullptr, Clock clock = [] { return std::time(nullptr); });

    // Fills the bank combo for the selected filter: the water filter's one set, or the five banks
    // of a gas filter with their gas names, its active bank selected.
    void FillBankCombo();
    // Writes the description that the choice suggests (replacing what was typed) and enables the
    // filter and bank choice for a single bank.
    void UpdateDescription();
    // What OK transferred, for the status bar; empty when nothing was saved.
    const QString& DoneText() const { return done_; }

protected:
    void CreateControls() override;
    void DoDataExchange(DataExchange& dx) override;
    void OnInitDialog() override;
    void OnOK() override;

private:
    GasMonitor& monitor_;
    MonitorFilterInfo& connection_;
    const CalibrationSequenceSettings& settings_;
    Clock clock_;
    int type_ = 0; // 0 all banks, 1 single bank
    QString description_;
    QString done_;
    RadioGroup typeGroup_;
    CDataComboBox* filterCombo_ = nullptr;
    CDataComboBox* bankCombo_ = nullptr;
    QLineEdit* descriptionEdit_ = nullptr;
};
