/*
 * Builds and drives the Rolling Average group, whose count edit and time edit share one grid cell
 * and are shown one at a time by UpdateMode. The averaging length is one stored number: a count in
 * number mode and minutes in time mode, so the time edit's seconds are divided or multiplied by 60
 * on every transfer. Create must run before the other calls, which use the widgets it makes; mode_
 * records which edit is shown, so a switch carries the value over once.
 */
#include "RollingAverageGroup.h"

#include "BoundAccessor.h"
#include "ControlMap.h"
#include "ControlStringIds.h"
#include "IntEdit.h"
#include "IntervalEdit.h"
#include "WindowSettings.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

namespace {

constexpr std::int64_t SecondsPerMinute = 60;
const QString TimeUnit = QStringLiteral("DD:HH:MM");
const QString NumberUnit = QStringLiteral("measurements");

} // namespace

RollingAverageGroup::RollingAverageGroup(int timeEditId, int timeSpinId, std::int64_t maxTimeSeconds)
    : timeEditId_(timeEditId), timeSpinId_(timeSpinId), maxTimeSeconds_(maxTimeSeconds) {}

QGroupBox* RollingAverageGroup::Create(QWidget& page, ControlMap& controls) {
    auto* box = new QGroupBox(QStringLiteral("Rolling Average"), &page);
    number_ = new CIntEdit(GetControlStringIds().numberBetween, box);
    time_ = new CIntervalEdit(true, box);
    averaging_ = new QCheckBox(QStringLiteral("&Rolling Average:"), box);
    label_ = new QLabel(TimeUnit, box);
    auto* grid = new QGridLayout(box);
    grid->addWidget(averaging_, 0, 0);
    // Both edit rows sit in cell (0,1), and UpdateMode hides one of them.
    grid->addLayout(number_->MakeRow(), 0, 1);
    grid->addLayout(time_->MakeRow(), 0, 1);
    grid->addWidget(label_, 0, 2);
    grid->setColumnMinimumWidth(1, 110);
    grid->setColumnMinimumWidth(2, 90);
    controls.Bind(Averaging, averaging_);
    controls.Bind(RollingLabel, label_);
    return box;
}

void RollingAverageGroup::Subclass(ControlMap& controls) {
    SubclassEditSpin(controls, *number_, RollingNumber, RollingNumberSpin);
    // The count edit takes 1 to MaxRollingNumber; the time edit's bounds are checked in Validate.
    number_->SetRange(1, MaxRollingNumber);
    SubclassEditSpin(controls, *time_, timeEditId_, timeSpinId_);
}

void RollingAverageGroup::Validate(DataExchange& dx, bool timeMode) const {
    if (timeMode) {
        // The time edit is checked from MinRollingTime, 60 seconds, up to this page's
        // maxTimeSeconds_.
        time_->ValidateInterval(dx, MinRollingTime, maxTimeSeconds_);
    } else {
        number_->ValidateInt(dx);
    }
}

void RollingAverageGroup::ExchangeAveraging(DataExchange& dx, WindowSettings& settings) const {
    const BoundAccessor<int> averaging(settings, &WindowSettings::IsAveraging, &WindowSettings::SetAveraging);
    averaging.Exchange(dx, [&](auto get, auto set) { ExchangeCheck(dx, averaging_, get, set); });
}

void RollingAverageGroup::ExchangeLength(DataExchange& dx, WindowSettings& settings, bool timeMode) const {
    if (dx.IsSaving()) {
        // Seconds are cut to whole minutes, so 150 seconds store 2.
        const std::int32_t length =
            timeMode ? static_cast<std::int32_t>(time_->GetInterval() / SecondsPerMinute) : number_->GetInt();
        // The write is queued on dx, not done now; settings must outlive the queued call.
        dx.Store([&settings, length] { settings.SetAverageLength(length); });
        return;
    }
    // Both edits are filled from the one stored length, so a length of 5 shows 5 measurements and
    // 300 seconds.
    time_->SetInterval(std::int64_t(settings.GetAverageLength()) * SecondsPerMinute);
    number_->SetInt(settings.GetAverageLength());
}

void RollingAverageGroup::UpdateMode(const ControlMap& controls, bool timeMode) {
    if (timeMode) {
        // The value is carried over only on a real switch or on the first call, when mode_ is -1;
        // a count of 10 becomes 600 seconds, and 600 seconds becomes 10 again.
        if (mode_ != 0) {
            time_->SetInterval(std::int64_t(number_->GetInt()) * SecondsPerMinute);
            label_->setText(TimeUnit);
        }
        mode_ = 0;
    } else {
        if (mode_ != 1) {
            number_->SetInt(static_cast<int>(time_->GetInterval() / SecondsPerMinute));
            label_->setText(NumberUnit);
        }
        mode_ = 1;
    }
    // Visibility is set on every call, even without a switch.
    controls.ShowItems({timeEditId_, timeSpinId_}, timeMode);
    controls.ShowItems({RollingNumber, RollingNumberSpin}, !timeMode);
}
