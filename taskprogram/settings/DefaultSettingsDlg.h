#pragma once

#include "RadioGroup.h"
#include "SettingsDialog.h"

class PropertySheet;
class SequenceSettings;

// "Default": exchanges the sampling settings of the sequence being edited with the measurement
// prototype, whose settings every new task starts with: either the sequence's settings become the
// prototype's ("Use current settings as default") or the prototype's are loaded into the sequence
// ("Load default values"). A database failure is shown and changes nothing; the dialog stays open.
// The calibration program's form derives from it with its own template, Help button, prototype
// and columns.
class CDefaultSettingsDlg : public SettingsDialog {
public:
    enum Choice { UseCurrentAsDefault = 0, LoadDefaults = 1 };
    enum Control { UseCurrentRadio = 1155, LoadDefaultsRadio = 1016 };

    explicit CDefaultSettingsDlg(SequenceSettings& settings, QWidget* parent = nullptr);

    int GetChoice() const { return choice_; }

    // "Default..." of a sequence sheet: the sheet's active page saves its values (a bad value is
    // left as it is), the dialog runs, and after OK the page shows the values again.
    void RunOverActivePage(PropertySheet& sheet);

protected:
    // A form on another prototype: the dialog template and the id of its Help button.
    CDefaultSettingsDlg(int templateId, int helpId, QWidget* parent);

    void CreateControls() override;
    void DoDataExchange(DataExchange& dx) override;
    void OnOK() override;
    // Runs the chosen exchange with the prototype; false after a database failure (shown).
    virtual bool ExchangeWithPrototype();

private:
    SequenceSettings* settings_ = nullptr;
    int helpId_ = HelpId;
    int choice_ = LoadDefaults;
    RadioGroup choices_;
};
