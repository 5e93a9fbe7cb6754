/*
 * A property page that edits the calibration part of a CalibrationSequenceSettings. Three radios
 * choose the calibration type, and its options and concentrations sit in a parameters group whose
 * rows UpdateControls shows or hides. CreateControls builds and binds the widgets. OnInitDialog
 * fills the filter combo, sets unit texts and enables controls by the monitor and read-only state.
 * DoDataExchange moves values both ways: on storing, the radio type and two checkboxes are folded
 * into one CaliMode by ModeOf, and TypeOf splits it back when loading.
 */
#include "CalibrationPage.h"

#include "CalibrationSequenceSettings.h"
#include "DataComboBox.h"
#include "FloatEdit.h"
#include "Messages.h"
#include "SystemDatabase.h"
#include "Units.h"
#include "UnitsConversion.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// String id of the message shown when a humidity calibration has neither of its two options
// checked.
constexpr int CalibrationTypeNotValid = 194;
// Air pressure limits in kPa. CreateControls converts them into the pressure unit of the system
// database before handing them to the edit.
constexpr float MinAirPressureKpa = 50.0f;
constexpr float MaxAirPressureKpa = 150.0f;
// Upper limit of the water concentration in mg/m³, converted like the pressure limits into the
// shown humidity unit.
constexpr float MaxWaterMgPerM3 = 1000000.0f;
// The least water a water-vapour span takes, in the shown unit (two decimals): the span factor is
// divided by the concentration. Any dew point stands for some water.
constexpr float LeastSpanWater = 0.01f;
// Fixed temperature and pressure under which the water limit is converted, so the entered air
// pressure plays no part in that range.
constexpr float RangeTemperature = 20.0f; // °C
constexpr float RangePressure = 101.33f;  // kPa

// Positions of the type radios. The values match the order in which CreateControls adds the radios
// to type_, and they are compared with type_.Checked().
enum Type { ZeroPoint = 0, Humidity = 1, GasSpan = 2 };

// Folds the radio type and the two options into one CaliMode. For example, Humidity with humidity
// interference checked gives HumidityInterference, and GasSpan without two-point gives
// OnePointSpan. Any other type gives ZeroPoint, and the options are ignored for it.
int ModeOf(int type, bool humidityInterference, bool twoPoint) {
    switch (type) {
    case Humidity:
        return humidityInterference ? CaliMode::HumidityInterference : CaliMode::HumiditySpan;
    case GasSpan:
        return twoPoint ? CaliMode::TwoPointSpan : CaliMode::OnePointSpan;
    default:
        return CaliMode::ZeroPoint;
    }
}

// Inverse of ModeOf for loading: both humidity modes map to the Humidity radio and both span modes
// to GasSpan, while any other mode selects ZeroPoint.
int TypeOf(int mode) {
    switch (mode) {
    case CaliMode::HumiditySpan:
    case CaliMode::HumidityInterference:
        return Humidity;
    case CaliMode::OnePointSpan:
    case CaliMode::TwoPointSpan:
        return GasSpan;
    default:
        return ZeroPoint;
    }
}

QLabel* UnitLabel(QWidget* parent) {
    auto* label = new QLabel(parent);
    // A fixed minimum width gives the unit texts, set later in OnInitDialog, room regardless of
    // their length.
    label->setMinimumWidth(60);
    return label;
}

} // namespace

// Only stores the reference and the two flags; the widgets are made in CreateControls and filled
// in OnInitDialog. The settings are held by reference and must outlive the page.
CCalibrationPage::CCalibrationPage(CalibrationSequenceSettings& settings, bool readOnly, bool monitorIdle)
    : PropertyPage(148, QStringLiteral("Calibration")), settings_(settings), readOnly_(readOnly),
      monitorIdle_(monitorIdle) {}

void CCalibrationPage::CreateControls() {
    filter_ = new CDataComboBox(this);
    water_ = new CFloatEdit(this);
    high_ = new CFloatEdit(this);
    low_ = new CFloatEdit(this);
    airPressure_ = new CFloatEdit(this);
    const SystemDatabase& system = GetSystemDatabase();
    // The pressure edit accepts 50 to 150 kPa, expressed in the pressure unit of the system
    // database at the time the controls are made.
    airPressure_->SetRange(
        ConvertPressure(PressureUnit::KiloPascal, system.GetPressureUnit(), MinAirPressureKpa),
        ConvertPressure(PressureUnit::KiloPascal, system.GetPressureUnit(), MaxAirPressureKpa));
    // The water range starts at 0 here; DoDataExchange raises the minimum when a water-vapour span
    // is stored.
    water_->SetRange(0.0f, ConvertHumidity(GasUnit::MilligramPerM3, system.GetHumidityUnit(),
                                           system.GetTemperatureUnit(), MaxWaterMgPerM3, RangeTemperature,
                                           RangePressure));

    auto* typeBox = new QGroupBox(QStringLiteral("Calibration Type"), this);
    auto* zeroPoint = new QRadioButton(QStringLiteral("&Zero Point Calibration (All Filters)"), typeBox);
    auto* humidity = new QRadioButton(QStringLiteral("&Humidity Calibration"), typeBox);
    auto* gasSpan = new QRadioButton(QStringLiteral("&Gas Span Calibration"), typeBox);
    // Add order sets the index type_ reports: 0 zero point, 1 humidity, 2 gas span, matching the
    // Type enum.
    type_.Add(zeroPoint);
    type_.Add(humidity);
    type_.Add(gasSpan);
    auto* typeLayout = new QVBoxLayout(typeBox);
    typeLayout->addWidget(zeroPoint);
    typeLayout->addWidget(humidity);
    typeLayout->addWidget(gasSpan);

    auto* pressureBox = new QGroupBox(QStringLiteral("Current Air Pressure"), this);
    auto* pressureLayout = new QHBoxLayout(pressureBox);
    pressureLayout->addLayout(airPressure_->MakeRow());
    auto* pressureUnit = UnitLabel(pressureBox);
    pressureLayout->addWidget(pressureUnit);
    pressureLayout->addStretch();

    auto* parameters = new QGroupBox(QStringLiteral("Calibration Parameters"), this);
    // The sheet keeps its size while the calibration type shows and hides the parameters.
    QSizePolicy keepSpace = parameters->sizePolicy();
    keepSpace.setRetainSizeWhenHidden(true);
    parameters->setSizePolicy(keepSpace);
    auto* grid = new QGridLayout(parameters);
    waterSpan_ =
        new QCheckBox(QStringLiteral("Perform &Water Vapour Span Calibration (Water Filter):"), parameters);
    auto* waterLabel = new QLabel(QStringLiteral("Water Concentration:"), parameters);
    auto* waterUnit = UnitLabel(parameters);
    humidityInterference_ =
        new QCheckBox(QStringLiteral("Humidity &Interference Calibration (All Filters)"), parameters);
    auto* filterLabel = new QLabel(QStringLiteral("Active &Filter:"), parameters);
    filterLabel->setBuddy(filter_);
    filter_->setMinimumContentsLength(16);
    twoPoint_ = new QCheckBox(QStringLiteral("Perform &Two-Point Calibration"), parameters);
    auto* concentrationLabel = new QLabel(QStringLiteral("Gas Concentration:"), parameters);
    auto* measureLow = new QRadioButton(QStringLiteral("Measure &Low Gas Concentration: "), parameters);
    auto* measureHigh = new QRadioButton(QStringLiteral("Measure Hig&h Gas Concentration: "), parameters);
    // Low is added first, so measure_ index 0 is low and 1 is high. DoDataExchange stores index 1
    // as the high-concentration flag.
    measure_.Add(measureLow);
    measure_.Add(measureHigh);
    auto* highUnit = UnitLabel(parameters);
    auto* lowUnit = UnitLabel(parameters);
    cross_ = new QCheckBox(QStringLiteral("Perform &Cross Interference Calibration"), parameters);

    grid->addWidget(waterSpan_, 0, 0, 1, 3);
    grid->addWidget(waterLabel, 1, 0);
    grid->addLayout(water_->MakeRow(), 1, 1);
    grid->addWidget(waterUnit, 1, 2);
    grid->addWidget(humidityInterference_, 2, 0, 1, 3);
    grid->addWidget(filterLabel, 3, 0);
    grid->addWidget(filter_, 3, 1, 1, 2);
    grid->addWidget(twoPoint_, 4, 0, 1, 3);
    // The high concentration stands on the row of its label, or of its radio for a two-point span.
    grid->addWidget(concentrationLabel, 5, 0);
    // Shares the cell of concentrationLabel. UpdateControls shows the label only for one-point
    // spans and this radio only for two-point ones, so the two never show together.
    grid->addWidget(measureHigh, 5, 0);
    grid->addLayout(high_->MakeRow(), 5, 1);
    grid->addWidget(highUnit, 5, 2);
    grid->addWidget(measureLow, 6, 0);
    grid->addLayout(low_->MakeRow(), 6, 1);
    grid->addWidget(lowUnit, 6, 2);
    grid->addWidget(cross_, 7, 0, 1, 3);
    grid->setColumnStretch(3, 1);
    grid->setRowStretch(8, 1);

    auto* layout = new QGridLayout(this);
    layout->addWidget(typeBox, 0, 0);
    layout->addWidget(pressureBox, 1, 0);
    // The parameters group spans three rows of the outer grid, so it runs beside both the type and
    // the pressure groups.
    layout->addWidget(parameters, 0, 1, 3, 1);
    layout->setRowStretch(2, 1);
    layout->setColumnStretch(1, 1);

    // Binding ids to widgets lets ShowItems, EnableItems and Item find them by the Control enum.
    // The edits and spins are bound later, by SubclassEditSpin.
    Bind(TypeGroup, typeBox);
    Bind(ZeroPointRadio, zeroPoint);
    Bind(HumidityRadio, humidity);
    Bind(GasSpanRadio, gasSpan);
    Bind(PressureGroup, pressureBox);
    Bind(PressureUnitText, pressureUnit);
    Bind(ParametersGroup, parameters);
    Bind(WaterSpanCheck, waterSpan_);
    Bind(WaterLabel, waterLabel);
    Bind(WaterUnitText, waterUnit);
    Bind(HumidityInterferenceCheck, humidityInterference_);
    Bind(FilterLabel, filterLabel);
    Bind(FilterCombo, filter_);
    Bind(TwoPointCheck, twoPoint_);
    Bind(ConcentrationLabel, concentrationLabel);
    Bind(MeasureHighRadio, measureHigh);
    Bind(MeasureLowRadio, measureLow);
    Bind(HighUnitText, highUnit);
    Bind(LowUnitText, lowUnit);
    Bind(CrossCheck, cross_);

    // Only buttons that change visibility refresh it. The humidity interference and cross
    // checkboxes are left out because UpdateControls does not read them.
    for (QAbstractButton* button : std::initializer_list<QAbstractButton*>{
             zeroPoint, humidity, gasSpan, twoPoint_, waterSpan_, measureLow, measureHigh}) {
        connect(button, &QAbstractButton::clicked, this, [this] { UpdateControls(); });
    }
}

void CCalibrationPage::OnInitDialog() {
    // Registers each edit and its spin under their ids in the binding map before the base
    // OnInitDialog, so they are known when the values are loaded.
    SubclassEditSpin(BindingMap(), *water_, WaterEdit, WaterSpin);
    SubclassEditSpin(BindingMap(), *high_, HighEdit, HighSpin);
    SubclassEditSpin(BindingMap(), *low_, LowEdit, LowSpin);
    SubclassEditSpin(BindingMap(), *airPressure_, AirPressureEdit, AirPressureSpin);
    // The combo is filled before the values are loaded, so the span filter can be selected.
    FillFilterCombo();
    PropertyPage::OnInitDialog();
    const SystemDatabase& system = GetSystemDatabase();
    Item<QLabel>(WaterUnitText)->setText(QString::fromStdString(system.GetHumidityUnitName()));
    Item<QLabel>(HighUnitText)->setText(QString::fromStdString(system.GetGasConcUnitName()));
    Item<QLabel>(LowUnitText)->setText(QString::fromStdString(system.GetGasConcUnitName()));
    Item<QLabel>(PressureUnitText)->setText(QString::fromStdString(system.GetPressureUnitName()));
    // The pressure group is enabled only while the monitor is idle, and the type radios, options
    // and filter combo also need a writable page. The concentration edits appear in neither list.
    Controls().EnableItems({PressureGroup}, monitorIdle_);
    Controls().EnableItems({TypeGroup, TwoPointCheck, WaterSpanCheck, HumidityInterferenceCheck, FilterLabel,
                            FilterCombo, CrossCheck},
                           monitorIdle_ && !readOnly_);
    // A read-only page disables itself entirely, including the edits not covered by EnableItems.
    if (readOnly_) {
        setEnabled(false);
    }
    UpdateControls();
}

void CCalibrationPage::FillFilterCombo() {
    // A selection already in the combo wins over the stored span filter, so a choice that is not
    // yet stored survives the refill in OnSetActive.
    const int selected = filter_->currentIndex() >= 0 ? filter_->GetSelData() : settings_.GetSpanFilter();
    filter_->clear();
    // Only installed filters get an item, each carrying its filter index as data. With filters 0,
    // 2 and 3 installed, for example, the combo holds three items with data 0, 2 and 3.
    for (int filter = 0; filter < GasFilterCount; ++filter) {
        if (settings_.IsFilterInstalled(filter)) {
            filter_->AddStringWithData(QString::fromStdString(settings_.GetFilterGasLabel(filter)), filter);
        }
    }
    // Reselects by filter index rather than by item position, since positions depend on which
    // filters are installed.
    filter_->SelectData(selected);
}

bool CCalibrationPage::OnSetActive() {
    // The page is marked modified every time it is shown, then the combo is rebuilt from the
    // filters installed at that moment.
    SetModified(true);
    FillFilterCombo();
    return PropertyPage::OnSetActive();
}

void CCalibrationPage::UpdateControls() {
    // Example: gas span with two-point checked and the low radio selected shows the two measure
    // radios and the low row, and hides the high row and the cross check. With two-point
    // unchecked, the concentration label, the high row and the cross check are shown instead.
    const int type = type_.Checked();
    const bool gas = type == GasSpan;
    const bool humidity = type == Humidity;
    const bool twoPoint = twoPoint_->isChecked();
    const bool low = measure_.Checked() == 0;
    Controls().ShowItems({ParametersGroup}, type != ZeroPoint);
    Controls().ShowItems({WaterSpanCheck, HumidityInterferenceCheck}, humidity);
    // The water concentration row appears only for a humidity calibration with the water-vapour
    // span checked.
    Controls().ShowItems({WaterLabel, WaterEdit, WaterSpin, WaterUnitText},
                         humidity && waterSpan_->isChecked());
    Controls().ShowItems({FilterLabel, FilterCombo, TwoPointCheck}, gas);
    Controls().ShowItems({ConcentrationLabel}, gas && !twoPoint);
    Controls().ShowItems({MeasureHighRadio, MeasureLowRadio}, gas && twoPoint);
    // The high row doubles as the single concentration of a one-point span, so it is hidden only
    // while a two-point span measures low.
    Controls().ShowItems({HighEdit, HighSpin, HighUnitText, CrossCheck}, gas && !(twoPoint && low));
    Controls().ShowItems({LowEdit, LowSpin, LowUnitText}, gas && twoPoint && low);
}

void CCalibrationPage::DoDataExchange(DataExchange& dx) {
    CalibrationSequenceSettings& settings = settings_;
    // Loading copies every setting into its control, refreshes visibility and returns; the saving
    // path below validates before queuing any store.
    if (dx.IsLoading()) {
        airPressure_->SetFloat(settings.GetAirPressure(GetSystemDatabase().GetPressureUnit()));
        twoPoint_->setChecked(settings.GetCaliTwoPoint());
        filter_->SelectData(settings.GetSpanFilter());
        type_.SetChecked(TypeOf(settings.GetCaliMode()));
        water_->SetFloat(settings.GetHumiSpan());
        high_->SetFloat(settings.GetConcSpanHigh());
        low_->SetFloat(settings.GetConcSpanLow());
        cross_->setChecked(settings.GetCaliCross());
        humidityInterference_->setChecked(settings.IsHumidityInterference());
        measure_.SetChecked(settings.GetCaliHighConc() ? 1 : 0);
        waterSpan_->setChecked(settings.IsWaterSpan());
        UpdateControls();
        return;
    }
    airPressure_->ValidateFloat(dx);
    const int type = type_.Checked();
    // A humidity calibration needs at least one of interference and water-vapour span. With
    // neither checked, the message is shown and the humidity radio is handed to dx as the failing
    // control.
    if (type == Humidity && !humidityInterference_->isChecked() && !waterSpan_->isChecked()) {
        ShowMessage(CalibrationTypeNotValid);
        dx.Fail(Item(HumidityRadio));
    }
    const bool spanNeedsWater = type == Humidity && waterSpan_->isChecked();
    const bool dewPoint = GetSystemDatabase().GetHumidityUnit() == HumidityUnit::DewPoint;
    // The minimum is raised to 0.01 only for a water-vapour span in a unit other than dew point,
    // and the maximum set in CreateControls is kept. Example: in such a unit an entry of 0 falls
    // outside the range ValidateFloat checks, while a dew point of 0 stays within it.
    water_->SetRange(spanNeedsWater && !dewPoint ? LeastSpanWater : 0.0f, water_->Maximum());
    water_->ValidateFloat(dx);
    high_->ValidateFloat(dx);
    low_->ValidateFloat(dx);
    // Without a selection (no installed filter to choose from) the span filter stays as it was.
    const int spanFilter = filter_->currentIndex() >= 0 ? filter_->GetSelData() : settings.GetSpanFilter();
    // The pressure and the span filter come first: the concentrations are converted with them.
    dx.Store([&settings, pressure = airPressure_->GetFloat(), twoPoint = twoPoint_->isChecked(), spanFilter,
              mode = ModeOf(type, humidityInterference_->isChecked(), twoPoint_->isChecked()),
              water = water_->GetFloat(), high = high_->GetFloat(), low = low_->GetFloat(),
              cross = cross_->isChecked(), interference = humidityInterference_->isChecked(),
              highConc = measure_.Checked() == 1, waterSpan = waterSpan_->isChecked()] {
        // The captured copies, not the controls, are written, so the settings receive the state
        // the controls had at validation.
        settings.SetAirPressure(pressure);
        settings.SetCaliTwoPoint(twoPoint);
        settings.SetSpanFilter(spanFilter);
        // The mode combines type and options through ModeOf. The two-point flag is also stored on
        // its own, so it keeps its value when the mode is not a span.
        settings.SetCaliMode(mode);
        settings.SetHumiSpan(water);
        settings.SetConcSpanHigh(high);
        settings.SetConcSpanLow(low);
        settings.SetCaliCross(cross);
        settings.SetHumidityInterference(interference);
        // True only when the high radio, measure_ index 1, is selected.
        settings.SetCaliHighConc(highConc);
        settings.SetWaterSpan(waterSpan);
    });
    // Queued after the settings store, so visibility is refreshed once the values have been
    // written.
    dx.Store([this] { UpdateControls(); });
}
