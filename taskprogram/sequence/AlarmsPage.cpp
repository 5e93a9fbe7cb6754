/*
 * A sequence-settings property page that edits the list of alarms. The list widget holds the
 * page's working copy: it is filled from the settings on load, and its contents are written back
 * on save. A single scratch alarm, edited_, is what the controls exchange with. The exchanging_
 * flag steers DoDataExchange between the whole-list exchange and the exchange of edited_.
 * Selecting a row copies that alarm into edited_ and the fields, and each field change writes
 * edited_ back into the selected row. The list's signals are blocked whenever the page changes the
 * list itself, so currentRowChanged cannot reload the fields in the middle of an edit.
 */
#include "AlarmsPage.h"

#include "AlarmListBox.h"
#include "DataComboBox.h"
#include "FilterBank.h"
#include "FloatEdit.h"
#include "IntEdit.h"
#include "SequenceSettings.h"
#include "SequenceSheetState.h"
#include "SystemDatabase.h"
#include "UnitsConversion.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

constexpr int NumberBetween = 156;
// The upper end of the limit range in ppm, converted into the unit being displayed.
constexpr float MaxLimitPpm = 1000000.0f;
// The temperature used when converting the ppm range into the humidity unit.
constexpr float HumidityRangeTemperature = 20.0f;

// Ids of the labels and group boxes, bound so that they can be disabled together with the
// controls.
enum Label {
    GasLabel = 1149,
    LimitGroup = 1150,
    LimitLabel = 1151,
    MinutesLabel = 1152,
    ActionGroup = 1153,
    ListLabel = 1154
};

} // namespace

CAlarmsPage::CAlarmsPage(SequenceSettings& settings, bool readOnly)
    : PropertyPage(132, QStringLiteral("Alarms")), settings_(settings), readOnly_(readOnly) {}

// Builds the widgets and binds each to a control id, so that Item<> and Controls().EnableItems can
// find them by id.
void CAlarmsPage::CreateControls() {
    gas_ = new CDataComboBox(this);
    limit_ = new CFloatEdit(this);
    minutes_ = new CIntEdit(NumberBetween, this);
    list_ = new CAlarmListBox(this);

    auto* gasLabel = new QLabel(QStringLiteral("Select &gas:"), this);
    gasLabel->setBuddy(gas_);
    auto* gasRow = new QHBoxLayout;
    gasRow->addWidget(gasLabel);
    gasRow->addWidget(gas_, 1);

    auto* limitBox = new QGroupBox(QStringLiteral("Limit"), this);
    auto* limitLabel = new QLabel(QStringLiteral("Select &limit:"), limitBox);
    limitLabel->setBuddy(limit_);
    auto* unit = new QLabel(limitBox);
    auto* maximum = new QRadioButton(QStringLiteral("Ma&ximum Limit"), limitBox);
    auto* minimum = new QRadioButton(QStringLiteral("Mi&nimum Limit"), limitBox);
    auto* instantaneous = new QRadioButton(QStringLiteral("&Instantaneous"), limitBox);
    auto* rolling = new QRadioButton(QStringLiteral("Rolling &Avg:"), limitBox);
    auto* minutesLabel = new QLabel(QStringLiteral("min"), limitBox);
    // Button indexes matter in ExchangeAlarm: limitKind_ has 0 for maximum and 1 for minimum;
    // average_ has 0 for instantaneous and 1 for rolling.
    limitKind_.Add(maximum);
    limitKind_.Add(minimum);
    average_.Add(instantaneous);
    average_.Add(rolling);
    auto* limitGrid = new QGridLayout(limitBox);
    limitGrid->addWidget(limitLabel, 0, 0);
    limitGrid->addLayout(limit_->MakeRow(), 0, 1);
    limitGrid->addWidget(unit, 0, 2);
    limitGrid->addWidget(maximum, 1, 0);
    limitGrid->addWidget(minimum, 2, 0);
    limitGrid->addWidget(instantaneous, 1, 1);
    limitGrid->addWidget(rolling, 2, 1);
    limitGrid->addLayout(minutes_->MakeRow(), 2, 2);
    limitGrid->addWidget(minutesLabel, 2, 3);
    limitGrid->setColumnStretch(4, 1);

    auto* actionBox = new QGroupBox(QStringLiteral("Action"), this);
    // The order is PC sound, beep, relay 1, relay 2. ExchangeAlarm reads these by index 0–3.
    actions_ = {new QCheckBox(QStringLiteral("&PC (Default Sound)"), actionBox),
                new QCheckBox(QStringLiteral("Gas Monitor &Beep"), actionBox),
                new QCheckBox(QStringLiteral("Gas Monitor Relay &1"), actionBox),
                new QCheckBox(QStringLiteral("Gas Monitor Relay &2"), actionBox)};
    auto* actionLayout = new QVBoxLayout(actionBox);
    for (QCheckBox* check : actions_) {
        actionLayout->addWidget(check);
    }

    auto* add = new QPushButton(QStringLiteral("Add Ne&w"), this);
    auto* insert = new QPushButton(QStringLiteral("Insert B&efore"), this);
    auto* remove = new QPushButton(QStringLiteral("Re&move"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(add);
    buttons->addWidget(insert);
    buttons->addWidget(remove);
    buttons->addStretch();

    auto* listLabel = new QLabel(QStringLiteral("Ala&rms:"), this);
    listLabel->setBuddy(list_);

    auto* boxes = new QHBoxLayout;
    boxes->addWidget(limitBox, 1);
    boxes->addWidget(actionBox);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(gasRow);
    layout->addLayout(boxes);
    layout->addLayout(buttons);
    layout->addWidget(listLabel);
    layout->addWidget(list_, 1);

    Bind(GasLabel, gasLabel);
    Bind(GasCombo, gas_);
    Bind(LimitGroup, limitBox);
    Bind(LimitLabel, limitLabel);
    Bind(UnitText, unit);
    Bind(MaximumRadio, maximum);
    Bind(MinimumRadio, minimum);
    Bind(InstantaneousRadio, instantaneous);
    Bind(RollingRadio, rolling);
    Bind(MinutesLabel, minutesLabel);
    Bind(ActionGroup, actionBox);
    Bind(PcSoundCheck, actions_[0]);
    Bind(BeepCheck, actions_[1]);
    Bind(Relay1Check, actions_[2]);
    Bind(Relay2Check, actions_[3]);
    Bind(AddButton, add);
    Bind(InsertButton, insert);
    Bind(RemoveButton, remove);
    Bind(ListLabel, listLabel);
    Bind(AlarmList, list_);

    // The fields are saved into edited_ first, and the alarm is added only if they pass
    // validation.
    connect(add, &QPushButton::clicked, this, [this] {
        if (UpdateDataGuarded(true)) {
            const QSignalBlocker blocker(list_);
            list_->AddAlarm(edited_);
        }
    });
    connect(insert, &QPushButton::clicked, this, [this] {
        if (UpdateDataGuarded(true)) {
            const QSignalBlocker blocker(list_);
            list_->InsertAlarm(edited_);
        }
    });
    // Removing does not validate the fields, since edited_ is not written anywhere.
    connect(remove, &QPushButton::clicked, this, [this] {
        {
            const QSignalBlocker blocker(list_);
            list_->RemoveAlarm();
        }
        // The fields show the alarm selected now (the one before the removed one), so that they
        // edit that alarm and not the removed one's copy.
        if (list_->SelectedIndex() >= 0) {
            OnListSelection();
        }
    });
    // ModifySelected saves the fields, which also resets the limit range for the new gas. The unit
    // text follows the new gas either way.
    connect(gas_, &QComboBox::activated, this, [this] {
        ModifySelected(false);
        UpdateLimitUnitText();
    });
    // Leaving an edit writes into the selected alarm; with none selected there is nothing to
    // write, and the button that took the focus checks the value itself.
    connect(limit_, &QLineEdit::editingFinished, this, [this] {
        if (list_->SelectedIndex() >= 0) {
            ModifySelected(false);
        }
    });
    // The minutes and button handlers pass true, so the selected row is rewritten with edited_
    // even when the fields fail validation.
    connect(minutes_, &QLineEdit::editingFinished, this, [this] {
        if (list_->SelectedIndex() >= 0) {
            ModifySelected(true);
        }
    });
    for (QAbstractButton* button : std::initializer_list<QAbstractButton*>{
             maximum, minimum, instantaneous, rolling, actions_[0], actions_[1], actions_[2], actions_[3]}) {
        connect(button, &QAbstractButton::clicked, this, [this] { ModifySelected(true); });
    }
    // Every user selection loads that alarm into edited_ and the fields.
    connect(list_, &QListWidget::currentRowChanged, this, [this] { OnListSelection(); });
}

void CAlarmsPage::OnInitDialog() {
    // The edit and spin pairs are subclassed before the base class's OnInitDialog runs.
    SubclassEditSpin(BindingMap(), *limit_, LimitEdit, LimitSpin);
    SubclassEditSpin(BindingMap(), *minutes_, MinutesEdit, MinutesSpin);
    PropertyPage::OnInitDialog();
    // The scratch alarm takes the first filter installed now: the page may have been built before
    // the monitor's filters were known (the offline sheet is built before they are loaded).
    edited_ = AlarmDefinition();
    // Installed filters are listed in index order, and the water entry is always added last, even
    // when no gas filter is installed.
    for (int filter = 0; filter <= WaterFilterIndex; ++filter) {
        if (filter == WaterFilterIndex || settings_.IsFilterInstalled(filter)) {
            gas_->AddStringWithData(QString::fromStdString(settings_.GetFilterGasName(filter)), filter);
        }
    }
    gas_->setCurrentIndex(0);
    // Loads the default edited_ into the fields.
    UpdateDataGuarded(false);
    UpdateLimitUnitText();
    // A read-only page, or a monitor connection that is not idle, disables every control on the
    // page.
    if (readOnly_ || MonitorConnectionState() != MonitorConnection::Idle) {
        Controls().EnableItems({GasCombo,     GasLabel,    LimitGroup,   LimitEdit,    LimitSpin,
                                MinutesSpin,  LimitLabel,  MaximumRadio, MinimumRadio, InstantaneousRadio,
                                RollingRadio, MinutesEdit, MinutesLabel, ActionGroup,  PcSoundCheck,
                                BeepCheck,    Relay1Check, Relay2Check,  AddButton,    InsertButton,
                                RemoveButton, ListLabel,   AlarmList,    UnitText},
                               false);
    }
}

// Selects the first row silently and then loads it once, explicitly. With an empty list, only the
// unit text is refreshed.
bool CAlarmsPage::OnSetActive() {
    if (!PropertyPage::OnSetActive()) {
        return false;
    }
    if (list_->count() > 0) {
        const QSignalBlocker blocker(list_);
        list_->setCurrentRow(0);
    }
    OnListSelection();
    return true;
}

// While the flag is set, DoDataExchange exchanges edited_ and not the whole list. The result is
// whether the exchange succeeded.
bool CAlarmsPage::UpdateDataGuarded(bool saving) {
    exchanging_ = true;
    const bool done = UpdateData(saving);
    exchanging_ = false;
    return done;
}

// The water entry shows the humidity unit; every gas shows the concentration unit.
void CAlarmsPage::UpdateLimitUnitText() {
    const SystemDatabase& system = GetSystemDatabase();
    const std::string unit =
        gas_->GetSelData() == WaterFilterIndex ? system.GetHumidityUnitName() : system.GetGasConcUnitName();
    Item<QLabel>(UnitText)->setText(QString::fromStdString(unit));
}

// The allowed limit runs from 0 to 1,000,000 ppm expressed in the current unit. For a gas, the
// conversion uses that filter's molecular weight and the norm temperature.
void CAlarmsPage::SetLimitRange() {
    const SystemDatabase& system = GetSystemDatabase();
    const int filter = gas_->GetSelData();
    float maximum = 0.0f;
    if (filter == WaterFilterIndex) {
        maximum = ConvertHumidity(GasUnit::Ppm, system.GetHumidityUnit(), system.GetTemperatureUnit(),
                                  MaxLimitPpm, HumidityRangeTemperature, StandardAirPressure);
    } else {
        maximum = ConvertConcentration(GasUnit::Ppm, system.GetGasConcUnit(), MaxLimitPpm,
                                       settings_.GetFilterMolWeight(filter),
                                       system.GetNormTemperatureCelsius(), StandardAirPressure);
    }
    limit_->SetRange(0.0f, maximum);
}

// Writes edited_ into the selected row when saving the fields succeeded, or regardless of that
// when always is true.
void CAlarmsPage::ModifySelected(bool always) {
    if (UpdateDataGuarded(true) || always) {
        const QSignalBlocker blocker(list_);
        list_->ModifyAlarm(edited_);
    }
}

void CAlarmsPage::OnListSelection() {
    if (list_->SelectedIndex() >= 0) {
        // Copies the selected alarm, so edits go to the row only through ModifySelected.
        edited_ = list_->Alarms().at(static_cast<std::size_t>(list_->SelectedIndex()));
        UpdateDataGuarded(false);
    }
    UpdateLimitUnitText();
}

void CAlarmsPage::DoDataExchange(DataExchange& dx) {
    if (exchanging_) {
        ExchangeAlarm(dx);
        return;
    }
    // On load the list is refilled from the settings, with signals blocked so that no selection
    // handler runs.
    if (dx.IsLoading()) {
        const QSignalBlocker blocker(list_);
        list_->RemoveAllAlarms();
        for (const AlarmDefinition& alarm : settings_.Alarms()) {
            list_->AddAlarm(alarm);
        }
        return;
    }
    // A copy of the list's alarms is taken now and written into the settings when the store runs.
    dx.Store([this, alarms = list_->Alarms()] { settings_.Alarms() = alarms; });
}

void CAlarmsPage::ExchangeAlarm(DataExchange& dx) {
    AlarmDefinition& alarm = edited_;
    if (dx.IsLoading()) {
        // On load the alarm's gas is selected first, so that SetLimitRange uses that filter's
        // range.
        gas_->SelectData(alarm.GetAlarmFilter());
    }
    // The range must be set before the limit is validated or shown.
    SetLimitRange();
    if (dx.IsSaving()) {
        limit_->ValidateFloat(dx);
    }
    ExchangeInt(
        dx, minutes_, [&alarm] { return alarm.GetAlarmRollingMinutes(); },
        [&alarm](int minutes) { alarm.SetAlarmRollingMinutes(minutes); });
    if (dx.IsLoading()) {
        limitKind_.SetChecked(alarm.IsMinimumLimit() ? 1 : 0);
        average_.SetChecked(alarm.IsRollingAverage() ? 1 : 0);
        actions_[0]->setChecked(alarm.IsPcSoundAction());
        actions_[1]->setChecked(alarm.IsMonitorBeepAction());
        actions_[2]->setChecked(alarm.IsRelay1Action());
        actions_[3]->setChecked(alarm.IsRelay2Action());
        // The limit is shown last, after its range has been set.
        limit_->SetFloat(alarm.GetAlarmLimit());
        return;
    }
    // The field values are captured now and written into edited_ when the store runs.
    dx.Store([&alarm, filter = gas_->GetSelData(), minimum = limitKind_.Checked() == 1,
              rolling = average_.Checked() == 1, pc = actions_[0]->isChecked(),
              beep = actions_[1]->isChecked(), relay1 = actions_[2]->isChecked(),
              relay2 = actions_[3]->isChecked(), limit = limit_->GetFloat()] {
        alarm.SetAlarmFilter(filter);
        alarm.SetMinimumLimit(minimum);
        alarm.SetRollingAverage(rolling);
        alarm.SetPcSoundAction(pc);
        alarm.SetMonitorBeepAction(beep);
        alarm.SetRelay1Action(relay1);
        alarm.SetRelay2Action(relay2);
        alarm.SetAlarmLimit(limit);
    });
}
