#pragma once

#include "RadioGroup.h"
#include "SettingsDialog.h"

class SequenceSettings;

// "Default": exchanges the sampling settings of the sequence being edited with the measurement
// prototype, whose settings every new task starts with: either the sequence's settings become the
// prototype's ("Use current settings as default") or the prototype's are loaded into the sequence
// ("Load default values"). A database failure is shown and changes nothing; the dialog stays open.
class CDefaultSettingsDlg : public SettingsDialog {
public:
    enum Choice { UseCurrentAsDefault = 0, LoadDefaults = 1 };
    enum Control { UseCurrentRadio = 1155, LoadDefaultsRadio = 1016 };

    explicit CDefaultSettingsDlg(SequenceSettings& settings, QWidget* parent = nullptr);

    int GetChoice() const { return choice_; }

protected:
    void CreateControls() override;
    void DoDataExchange(DataExchange& dx) override;
    void OnOK() override;

private:
    // Runs the chosen exchange with the prototype; false after a database failure (shown).
    bool ExchangeWithPrototype();

    SequenceSettings& settings_;
    int choice_ = LoadDefaults;
    RadioGroup choices_;
};
