/*
 * Builds the "Interval" page that sets the window's x span either as a time interval or as a count
 * of measurements, together with a rolling-average group. CreateControls lays out two groups, each
 * headed by a radio, and wires the edits so that focusing one checks its mode. OnInitDialog binds
 * the edits to their control ids and sets their ranges before the base initialisation. On save,
 * DoDataExchange validates and writes only the checked mode's values; on load it fills every edit.
 */
#include "XAxisPage.h"

#include "BoundAccessor.h"
#include "ControlStringIds.h"
#include "FocusHandler.h"
#include "IntEdit.h"
#include "IntervalEdit.h"
#include "IntervalModeRadios.h"
#include "WindowSettings.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Position in mode_ that means number mode; any other result of Checked(), including no radio
// checked, is taken as time mode.
constexpr int NumberModePosition = 1;
// Upper bound of the number interval edit; OnInitDialog sets its range to 1..MaxNumberSpan, so the
// shortest span is one measurement.
constexpr int MaxNumberSpan = 100000;

} // namespace

COXAxisPage::COXAxisPage() : PropertyPage(130, QStringLiteral("Interval")) {}

void COXAxisPage::CreateControls() {
    auto* time = new QRadioButton(QStringLiteral("&Time"), this);
    auto* number = new QRadioButton(QStringLiteral("&Measurement Number"), this);
    timeInterval_ = new CIntervalEdit(true, this);
    numberInterval_ = new CIntEdit(GetControlStringIds().numberBetween, this);

    auto* timeBox = new QGroupBox(this);
    auto* timeGrid = new QGridLayout(timeBox);
    timeGrid->addWidget(time, 0, 0, 1, 3);
    timeGrid->addWidget(new QLabel(QStringLiteral("Interval length:"), timeBox), 1, 0);
    timeGrid->addLayout(timeInterval_->MakeRow(), 1, 1);
    timeGrid->addWidget(new QLabel(QStringLiteral("DD:HH:MM"), timeBox), 1, 2);

    auto* numberBox = new QGroupBox(this);
    auto* numberGrid = new QGridLayout(numberBox);
    numberGrid->addWidget(number, 0, 0, 1, 3);
    numberGrid->addWidget(new QLabel(QStringLiteral("Interval length:"), numberBox), 1, 0);
    numberGrid->addLayout(numberInterval_->MakeRow(), 1, 1);
    numberGrid->addWidget(new QLabel(QStringLiteral("measurements"), numberBox), 1, 2);

    for (QGridLayout* grid : {timeGrid, numberGrid}) {
        grid->setColumnMinimumWidth(1, 110);
        grid->setColumnMinimumWidth(2, 90);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(timeBox);
    layout->addWidget(numberBox);
    layout->addWidget(rolling_.Create(*this, BindingMap()));
    layout->addStretch();

    SetUpIntervalModeRadios(BindingMap(), mode_, time, number, [this] { UpdateIntervalMode(); });
    // Focusing an edit checks its radio and updates the rolling group at once, so typing into the
    // number interval switches the page to number mode.
    OnFocusIn(numberInterval_, [this, number] {
        number->setChecked(true);
        UpdateIntervalMode();
    });
    OnFocusIn(timeInterval_, [this, time] {
        time->setChecked(true);
        UpdateIntervalMode();
    });
}

void COXAxisPage::OnInitDialog() {
    SubclassEditSpin(BindingMap(), *timeInterval_, TimeInterval, TimeIntervalSpin);
    SubclassEditSpin(BindingMap(), *numberInterval_, NumberInterval, NumberIntervalSpin);
    numberInterval_->SetRange(1, MaxNumberSpan);
    rolling_.Subclass(BindingMap());
    PropertyPage::OnInitDialog();
    // Runs after the base initialisation so the rolling group follows the radio state as it stands
    // then.
    UpdateIntervalMode();
}

void COXAxisPage::DoDataExchange(DataExchange& dx) {
    WindowSettings& settings = *settings_;
    const bool timeMode = mode_.Checked() != NumberModePosition;
    if (dx.IsSaving()) {
        // Only the checked mode is validated: the time interval must lie within
        // MinTimeSpan..MaxTimeSpan (60 seconds to 30 days), and the rolling group is told which
        // mode it is checking.
        if (timeMode) {
            timeInterval_->ValidateInterval(dx, MinTimeSpan, MaxTimeSpan);
            rolling_.Validate(dx, true);
        } else {
            rolling_.Validate(dx, false);
            numberInterval_->ValidateInt(dx);
        }
    }
    // The number span is exchanged when it was validated (number mode) and always when loading.
    const BoundAccessor<int> numberSpan(settings, &WindowSettings::GetNumberSpan,
                                        &WindowSettings::SetNumberSpan);
    if (dx.IsLoading() || !timeMode) {
        numberSpan.Exchange(dx, [&](auto get, auto set) { ExchangeInt(dx, numberInterval_, get, set); });
    }
    const BoundAccessor<int> numberMode(settings, &WindowSettings::IsNumberMode,
                                        &WindowSettings::SetNumberMode);
    numberMode.Exchange(dx, [&](auto get, auto set) { ExchangeRadio(dx, mode_, get, set); });
    rolling_.ExchangeAveraging(dx, settings);
    rolling_.ExchangeLength(dx, settings, timeMode);

    if (dx.IsSaving()) {
        if (timeMode) {
            // The seconds are captured by value, so the stored lambda does not read the edit
            // again; in number mode the stored time span is left as it was.
            const std::int64_t spanSeconds = timeInterval_->GetInterval();
            dx.Store([&settings, spanSeconds] { settings.SetTimeSpan(std::time_t(spanSeconds)); });
        }
        return;
    }
    // Loading fills the time edit even in number mode, so checking the time radio later shows the
    // stored interval.
    timeInterval_->SetInterval(settings.GetTimeSpan());
}

void COXAxisPage::UpdateIntervalMode() {
    rolling_.UpdateMode(Controls(), mode_.Checked() != NumberModePosition);
}
