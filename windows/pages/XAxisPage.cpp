#include "XAxisPage.h"

#include "BoundAccessor.h"
#include "FocusHandler.h"
#include "IntEdit.h"
#include "IntervalEdit.h"
#include "WindowSettings.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr int NumberModePosition = 1;
constexpr int MaxNumberSpan = 100000;
constexpr int MaxRollingNumber = 5000;
constexpr int NumberMessage = 156;

} // namespace

COXAxisPage::COXAxisPage() : PropertyPage(130, QStringLiteral("Interval")) {}

void COXAxisPage::CreateControls() {
    auto* time = new QRadioButton(QStringLiteral("&Time"), this);
    auto* number = new QRadioButton(QStringLiteral("&Measurement Number"), this);
    timeInterval_ = new CIntervalEdit(true, this);
    numberInterval_ = new CIntEdit(NumberMessage, this);
    rollingNumber_ = new CIntEdit(NumberMessage, this);
    rollingTime_ = new CIntervalEdit(true, this);
    averaging_ = new QCheckBox(QStringLiteral("&Rolling Average:"), this);
    rollingLabel_ = new QLabel(QStringLiteral("DD:HH:MM"), this);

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

    auto* rollingBox = new QGroupBox(QStringLiteral("Rolling Average"), this);
    auto* rollingGrid = new QGridLayout(rollingBox);
    rollingGrid->addWidget(averaging_, 0, 0);
    rollingGrid->addLayout(rollingNumber_->MakeRow(), 0, 1);
    rollingGrid->addLayout(rollingTime_->MakeRow(), 0, 1);
    rollingGrid->addWidget(rollingLabel_, 0, 2);

    for (QGridLayout* grid : {timeGrid, numberGrid, rollingGrid}) {
        grid->setColumnMinimumWidth(1, 110);
        grid->setColumnMinimumWidth(2, 90);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(timeBox);
    layout->addWidget(numberBox);
    layout->addWidget(rollingBox);
    layout->addStretch();

    mode_.Add(time);
    mode_.Add(number);
    Bind(TimeRadio, time);
    Bind(NumberRadio, number);
    Bind(Averaging, averaging_);
    Bind(RollingLabel, rollingLabel_);
    connect(time, &QRadioButton::clicked, this, [this] { UpdateIntervalMode(); });
    connect(number, &QRadioButton::clicked, this, [this] { UpdateIntervalMode(); });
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
    SubclassEditSpin(BindingMap(), *rollingNumber_, RollingNumber, RollingNumberSpin);
    rollingNumber_->SetRange(1, MaxRollingNumber);
    SubclassEditSpin(BindingMap(), *rollingTime_, RollingTime, RollingTimeSpin);
    PropertyPage::OnInitDialog();
    UpdateIntervalMode();
}

void COXAxisPage::DoDataExchange(DataExchange& dx) {
    WindowSettings& settings = *settings_;
    const bool timeMode = mode_.Checked() != NumberModePosition;
    if (dx.IsSaving()) {
        if (timeMode) {
            timeInterval_->ValidateInterval(dx, MinTimeSpan, MaxTimeSpan);
            rollingTime_->ValidateInterval(dx, MinRollingTime, MaxRollingTime);
        } else {
            rollingNumber_->ValidateInt(dx);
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
    const BoundAccessor<int> averaging(settings, &WindowSettings::IsAveraging, &WindowSettings::SetAveraging);
    averaging.Exchange(dx, [&](auto get, auto set) { ExchangeCheck(dx, averaging_, get, set); });

    if (dx.IsSaving()) {
        if (timeMode) {
            const std::int64_t rollingSeconds = rollingTime_->GetInterval();
            const std::int64_t spanSeconds = timeInterval_->GetInterval();
            dx.Store([&settings, rollingSeconds, spanSeconds] {
                settings.SetAverageLength(std::int32_t(rollingSeconds / 60));
                settings.SetTimeSpan(std::time_t(spanSeconds));
            });
        } else {
            const int rollingNumber = rollingNumber_->GetInt();
            dx.Store([&settings, rollingNumber] { settings.SetAverageLength(rollingNumber); });
        }
        return;
    }
    rollingTime_->SetInterval(std::int64_t(settings.GetAverageLength()) * 60);
    rollingNumber_->SetInt(settings.GetAverageLength());
    timeInterval_->SetInterval(settings.GetTimeSpan());
}

void COXAxisPage::UpdateIntervalMode() {
    const bool timeMode = mode_.Checked() != NumberModePosition;
    if (timeMode) {
        if (rollingMode_ != 0) {
            rollingTime_->SetInterval(std::int64_t(rollingNumber_->GetInt()) * 60);
            rollingLabel_->setText(QStringLiteral("DD:HH:MM"));
        }
        rollingMode_ = 0;
    } else {
        if (rollingMode_ != 1) {
            rollingNumber_->SetInt(int(rollingTime_->GetInterval() / 60));
            rollingLabel_->setText(QStringLiteral("measurements"));
        }
        rollingMode_ = 1;
    }
    Controls().ShowItems({RollingTime, RollingTimeSpin}, timeMode);
    Controls().ShowItems({RollingNumber, RollingNumberSpin}, !timeMode);
}
