#pragma once

#include "AlarmDefinition.h"
#include "PropertyPage.h"
#include "RadioGroup.h"

#include <array>

class CAlarmListBox;
class CDataComboBox;
class CFloatEdit;
class CIntEdit;
class QCheckBox;
class SequenceSettings;

// "Alarms": the alarms of the sequence in a list; the controls above it show the selected alarm,
// and every change in them is written into the selected entry at once. "Add New" appends a copy of
// what the controls show and selects it, "Insert Before" puts the copy before the selected entry
// and selects it, "Remove" selects the entry before the removed one (none when the first went)
// and shows it. The list is the working
// set while the sheet is open; the settings get it when the page is saved. While the monitor
// measures, and on a read-only page, nothing can be changed.
class CAlarmsPage : public PropertyPage {
public:
    enum Control {
        GasCombo = 1079,
        LimitEdit = 1020,
        LimitSpin = 1021,
        MinutesEdit = 1024,
        MinutesSpin = 1025,
        UnitText = 1078,
        MaximumRadio = 1018,
        MinimumRadio = 1019,
        InstantaneousRadio = 1137,
        RollingRadio = 1023,
        PcSoundCheck = 1004,
        BeepCheck = 1001,
        Relay1Check = 1002,
        Relay2Check = 1003,
        AddButton = 1085,
        InsertButton = 1087,
        RemoveButton = 1088,
        AlarmList = 1138,
    };

    CAlarmsPage(SequenceSettings& settings, bool readOnly);

    bool OnSetActive() override;
    const AlarmDefinition& EditedAlarm() const { return edited_; }

protected:
    void CreateControls() override;
    void OnInitDialog() override;
    void DoDataExchange(DataExchange& dx) override;

    bool UpdateDataGuarded(bool saving);
    void UpdateLimitUnitText();
    SequenceSettings& Settings() const { return settings_; }
    // Whether the exchange running is that of the edited alarm (not of the whole list).
    bool IsExchangingAlarm() const { return exchanging_; }

private:
    void SetLimitRange();
    void ExchangeAlarm(DataExchange& dx);
    // The controls into the edited alarm; on success (or always) the selected entry takes it.
    void ModifySelected(bool always);
    void OnListSelection();

    SequenceSettings& settings_;
    bool readOnly_;
    bool exchanging_ = false;
    AlarmDefinition edited_;
    CAlarmListBox* list_ = nullptr;
    CDataComboBox* gas_ = nullptr;
    CFloatEdit* limit_ = nullptr;
    CIntEdit* minutes_ = nullptr;
    RadioGroup limitKind_;
    RadioGroup average_;
    std::array<QCheckBox*, 4> actions_{};
};
