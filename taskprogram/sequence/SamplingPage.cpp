/*
 * Edits sampling settings: continuous or interval sampling, averaging of the monitor display, the
 * shared flushing group, the current air pressure in the system's pressure unit, and water and
 * cross compensation. CreateControls builds and binds the widgets, and OnInitDialog attaches the
 * spin edits, sets ranges, enables or hides groups and chains the tab order from form_. ShowUnits
 * runs at every paint so that the pressure range, the pressure unit and the length unit follow the
 * system database. DoDataExchange checks all values and then passes their writes to dx.Store, or
 * loads the controls from the settings.
 */
#include "SamplingPage.h"

#include "DigitsOnly.h"
#include "FloatEdit.h"
#include "IntEdit.h"
#include "IntervalEdit.h"
#include "SequenceSettings.h"
#include "SequenceSheetState.h"
#include "SystemDatabase.h"
#include "Units.h"
#include "UnitsConversion.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr int NumberBetween = 156;
constexpr int TubeFlushingRange = 202;
// These limits are in kPa; ShowUnits converts them into the current pressure unit.
constexpr float MinAirPressureKpa = 50.0f;
constexpr float MaxAirPressureKpa = 150.0f;
// These limits use the interval edit's scale, which is the stored averaging time times 60 (see the
// load and save below), so stored values from 10 to 720 pass.
constexpr std::int64_t MinDisplayAverage = 10 * 60;
constexpr std::int64_t MaxDisplayAverage = 720 * 60;

enum Group { SamplingGroup = 1109, DisplayGroup = 1118, PressureGroup = 1136, CompensationGroup = 1061 };

} // namespace

CSamplingPage::CSamplingPage(SequenceSettings& settings, bool readOnly)
    : PropertyPage(131, QStringLiteral("Sampling")), settings_(settings), readOnly_(readOnly) {}

void CSamplingPage::CreateControls() {
    interval_ = new CIntEdit(NumberBetween, this);
    displayAverage_ = new CIntervalEdit(false, this);
    airPressure_ = new CFloatEdit(this);

    auto* samplingBox = new QGroupBox(QStringLiteral("Sampling Mode"), this);
    auto* continuous = new QRadioButton(QStringLiteral("Sample &Continuously"), samplingBox);
    auto* interval = new QRadioButton(QStringLiteral("Sampling &Interval:"), samplingBox);
    // Continuous sampling is radio index 0 and interval sampling is index 1, which is how saving
    // and loading read and set them.
    sampling_.Add(continuous);
    sampling_.Add(interval);
    auto* samplingGrid = new QGridLayout(samplingBox);
    samplingGrid->addWidget(continuous, 0, 0, 1, 3);
    samplingGrid->addWidget(interval, 1, 0);
    samplingGrid->addLayout(interval_->MakeRow(), 1, 1);
    samplingGrid->addWidget(new QLabel(QStringLiteral("min"), samplingBox), 1, 2);

    auto* displayBox = new QGroupBox(QStringLiteral("Gas Monitor Display"), this);
    displayAveraging_ = new QCheckBox(QStringLiteral("&Average (HH:MM):"), displayBox);
    auto* displayGrid = new QGridLayout(displayBox);
    displayGrid->addWidget(displayAveraging_, 0, 0);
    displayGrid->addLayout(displayAverage_->MakeRow(), 0, 1);

    // TubeFlushingRange is the message id the flushing group's tube edit uses.
    QGroupBox* flushingBox = flushing_.Create(this, BindingMap(), TubeFlushingRange);

    auto* pressureBox = new QGroupBox(QStringLiteral("Current Air Pressure"), this);
    auto* pressureUnit = new QLabel(pressureBox);
    auto* pressureGrid = new QGridLayout(pressureBox);
    pressureGrid->addLayout(airPressure_->MakeRow(), 0, 0);
    pressureGrid->addWidget(pressureUnit, 0, 1);
    pressureGrid->setColumnStretch(2, 1);

    auto* compensationBox = new QGroupBox(QStringLiteral("Compensation"), this);
    water_ = new QCheckBox(QStringLiteral("&Water Interference"), compensationBox);
    cross_ = new QCheckBox(QStringLiteral("C&ross Interference"), compensationBox);
    auto* compensationLayout = new QVBoxLayout(compensationBox);
    compensationLayout->addWidget(water_);
    compensationLayout->addWidget(cross_);

    auto* grid = new QGridLayout(this);
    grid->addWidget(samplingBox, 0, 0);
    grid->addWidget(displayBox, 0, 1);
    grid->addWidget(flushingBox, 1, 0, 1, 2);
    grid->addWidget(pressureBox, 2, 0);
    grid->addWidget(compensationBox, 2, 1);
    grid->setRowStretch(3, 1);

    Bind(SamplingGroup, samplingBox);
    Bind(DisplayGroup, displayBox);
    Bind(PressureGroup, pressureBox);
    Bind(CompensationGroup, compensationBox);
    Bind(ContinuousRadio, continuous);
    Bind(IntervalRadio, interval);
    Bind(form_.displayAverageCheck, displayAveraging_);
    Bind(form_.pressureUnitText, pressureUnit);
    Bind(WaterCheck, water_);
    Bind(CrossCheck, cross_);
}

void CSamplingPage::OnInitDialog() {
    SubclassEditSpin(BindingMap(), *interval_, IntervalEdit, IntervalSpin);
    // The sampling interval accepts 1 to 60.
    interval_->SetRange(1, 60);
    SubclassEditSpin(BindingMap(), *displayAverage_, DisplayAverageEdit, DisplayAverageSpin);
    SubclassEditSpin(BindingMap(), *airPressure_, AirPressureEdit, AirPressureSpin);
    flushing_.Init(BindingMap());
    ShowUnits();
    if (form_.digitsOnlyTubeLength) {
        AcceptDigitsOnly(flushing_.TubeLength());
    }
    PropertyPage::OnInitDialog();

    const bool locked = readOnly_ || MonitorConnectionState() != MonitorConnection::Idle;
    // The pressure group is handled separately below, because a measuring monitor locks only these
    // four groups.
    Controls().EnableItems({SamplingGroup, FlushingGroup::Group, DisplayGroup, CompensationGroup}, !locked);
    // While the monitor measures, the air pressure stays editable.
    Controls().EnableItems({PressureGroup}, !readOnly_);
    // A program without a monitor (presentation) never averages for the display.
    if ((settings_.IsOfflineSequence() && readOnly_) || SequenceSettings::IsStoredFiltersOnly()) {
        Controls().ShowItems({DisplayGroup}, false);
    }
    // Each id is chained to the one after it; a list of zero or one ids sets no order.
    for (std::size_t i = 1; i < form_.tabOrder.size(); ++i) {
        setTabOrder(Item(form_.tabOrder[i - 1]), Item(form_.tabOrder[i]));
    }
}

void CSamplingPage::ShowUnits() {
    const SystemDatabase& system = GetSystemDatabase();
    const int unit = system.GetPressureUnit();
    // With kPa as the unit, the range is 50 to 150; with another unit, the same pressures are
    // converted into that unit.
    airPressure_->SetRange(ConvertPressure(PressureUnit::KiloPascal, unit, MinAirPressureKpa),
                           ConvertPressure(PressureUnit::KiloPascal, unit, MaxAirPressureKpa));
    auto* pressureUnit = Item<QLabel>(form_.pressureUnitText);
    const QString name = QString::fromStdString(system.GetPressureUnitName());
    if (pressureUnit->text() != name) {
        pressureUnit->setText(name);
    }
    flushing_.ShowLengthUnit();
}

void CSamplingPage::paintEvent(QPaintEvent* event) {
    // Paints that arrive before CreateControls has made the edits skip the unit update.
    if (airPressure_ != nullptr) {
        ShowUnits();
    }
    PropertyPage::paintEvent(event);
}

bool CSamplingPage::OnKillActive() {
    // A read-only page can always be left, because the base check is never called.
    return readOnly_ || PropertyPage::OnKillActive();
}

bool CSamplingPage::OnSetActive() {
    // The page is marked modified each time it is shown.
    SetModified(true);
    return PropertyPage::OnSetActive();
}

void CSamplingPage::DoDataExchange(DataExchange& dx) {
    SequenceSettings& settings = settings_;
    if (dx.IsSaving()) {
        // Every value is checked before the first one is written.
        interval_->ValidateInt(dx);
        airPressure_->ValidateFloat(dx);
        // The averaging time counts only while the display averages: unticked, a time it cannot
        // take is not stored, and the one stored stays.
        const bool displayAveraging = displayAveraging_->isChecked();
        if (displayAveraging) {
            displayAverage_->ValidateInterval(dx, MinDisplayAverage, MaxDisplayAverage);
        }
        const std::int64_t average = displayAverage_->GetInterval();
        // For example, with averaging unticked and an edit showing 5 minutes (300), nothing is
        // validated, averageTaken is false, and the stored averaging time stays unchanged.
        const bool averageTaken =
            displayAverage_->Fields() && average >= MinDisplayAverage && average <= MaxDisplayAverage;
        flushing_.Validate(dx);
        dx.Store([&settings, flushing = flushing_.Get(), intervalSampling = sampling_.Checked() == 1,
                  interval = interval_->GetInt(), displayAveraging, water = water_->isChecked(),
                  cross = cross_->isChecked(), average, averageTaken, pressure = airPressure_->GetFloat()] {
            settings.SetSequenceTubeLength(flushing.tubeLength);
            settings.SetChamberTime(flushing.chamberTime);
            settings.SetTubeTime(flushing.tubeTime);
            settings.EnableIntervalSampling(intervalSampling);
            settings.SetSampleInterval(interval);
            settings.EnableDisplayAveraging(displayAveraging);
            settings.EnableWaterCompensation(water);
            settings.EnableCrossCompensation(cross);
            if (averageTaken) {
                // Integer division turns the edit's value back into the stored unit, so 90 minutes
                // (5400) is stored as 90.
                settings.SetDisplayAveragingTime(int(average / 60));
            }
            settings.SetSequenceAirPressure(pressure);
            settings.EnableFixedTimeFlushing(flushing.fixedTime);
        });
        return;
    }
    airPressure_->SetFloat(settings.GetSequenceAirPressure());
    // Loading multiplies by 60 to convert the stored time into the interval edit's scale.
    displayAverage_->SetInterval(std::int64_t(settings.GetDisplayAveragingTime()) * 60);
    displayAveraging_->setChecked(settings.IsDisplayAveraging());
    water_->setChecked(settings.IsWaterCompensation());
    cross_->setChecked(settings.IsCrossCompensation());
    flushing_.Set({settings.GetSequenceTubeLength(), settings.GetChamberTime(), settings.GetTubeTime(),
                   settings.IsFixedTimeFlushing()});
    sampling_.SetChecked(settings.IsIntervalSampling() ? 1 : 0);
    interval_->SetInt(settings.GetSampleInterval());
}
