/*
 * Narrows the shared alarms page to one maximum limit per installed gas filter. Start-up hides the
 * limit kinds, averaging and actions, and fills the gas choice with installed filters only. Saving
 * refuses an alarm when no gas filter exists, and refuses a list with two alarms on one filter.
 */
#include "OfflineAlarmsPage.h"

#include "AlarmListBox.h"
#include "DataComboBox.h"
#include "FilterBank.h"
#include "Messages.h"
#include "SequenceSettings.h"

#include <QCheckBox>
#include <QLineEdit>
#include <array>

namespace {

enum HiddenControl {
    MinutesLabel = 1152,
    ActionGroup = 1153,
};

constexpr const char* NoGasFilterText = "An alarm of the gas monitor must be on a gas filter (A to E)";

} // namespace

void COfflineAlarmsPage::OnInitDialog() {
    CAlarmsPage::OnInitDialog();
    Controls().ShowItems({MaximumRadio, MinimumRadio, InstantaneousRadio, RollingRadio, MinutesEdit,
                          MinutesLabel, MinutesSpin, PcSoundCheck, BeepCheck, Relay1Check, Relay2Check,
                          ActionGroup},
                         false);
    // Set after hiding, so this hidden check box stays checked whatever the user does.
    Item<QCheckBox>(PcSoundCheck)->setChecked(true);

    // Each entry carries its filter index as data, e.g. with filters 0 and 2 installed the entries
    // hold 0 and 2, skipping 1.
    auto* gas = dynamic_cast<CDataComboBox*>(Item(GasCombo));
    gas->clear();
    for (int filter = 0; filter < GasFilterCount; ++filter) {
        if (Settings().IsFilterInstalled(filter)) {
            gas->AddStringWithData(QString::fromStdString(Settings().GetFilterGasName(filter)), filter);
        }
    }
    // With no filter installed the combo is empty and this selects nothing, which the save check
    // below catches.
    gas->setCurrentIndex(0);
    UpdateDataGuarded(false);
    UpdateLimitUnitText();
    Item<QLineEdit>(LimitEdit)->setText(QStringLiteral("0"));
}

void COfflineAlarmsPage::DoDataExchange(DataExchange& dx) {
    if (dx.IsSaving() && IsExchangingAlarm() && dynamic_cast<CDataComboBox&>(*Item(GasCombo)).count() == 0) {
        // No gas filter is installed: an alarm would be on no filter the monitor has.
        ShowMessageText(NoGasFilterText);
        dx.Fail(Item(GasCombo));
    }
    // Only the whole list is checked here, not a single alarm being exchanged; the list control is
    // marked as the failing one.
    if (dx.IsSaving() && !IsExchangingAlarm() && !CheckOneAlarmPerFilter()) {
        dx.Fail(Item(AlarmList));
    }
    CAlarmsPage::DoDataExchange(dx);
}

bool COfflineAlarmsPage::CheckOneAlarmPerFilter() const {
    // Indexed by filter: two alarms on filter 2 set taken[2] on the first and fail on the second
    // with message 218.
    std::array<bool, GasFilterCount> taken{};
    for (const AlarmDefinition& alarm : dynamic_cast<CAlarmListBox&>(*Item(AlarmList)).Alarms()) {
        const int filter = alarm.GetAlarmFilter();
        // An out-of-range filter, such as an alarm on no gas filter, gets the gas-filter text
        // instead of 218.
        if (filter < 0 || filter >= GasFilterCount) {
            ShowMessageText(NoGasFilterText);
            return false;
        }
        if (taken[static_cast<std::size_t>(filter)]) {
            ShowMessage(OneAlarmPerFilterTextId);
            return false;
        }
        taken[static_cast<std::size_t>(filter)] = true;
    }
    return true;
}
