/*
 * Builds the Units dialog from one radio group per kind of unit and a combo of normalisation
 * temperatures, and exchanges them with the system database. A button's position in its group is
 * the unit code that is stored, so the order of the tables matters, while the control ids do not
 * follow that order. The combo's texts depend on the temperature unit: the combo is refilled at
 * init and whenever a temperature radio is clicked, and its selection is set from the stored
 * Celsius value converted into the current unit. OK saves the global settings and then tells the
 * task's views.
 */
#include "UnitsDlg.h"

#include "DataComboBox.h"
#include "StandardCommands.h"
#include "SystemDatabase.h"
#include "TaskViews.h"
#include "UnitsConversion.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

struct UnitButton {
    int id;
    const char* text;
};

// Each group's buttons in code order: the position of a button is its unit code.
const std::vector<UnitButton> HumidityButtons = {{1023, "g/m³"}, {1025, "mg/m³"}, {1024, "µg/m³"},
                                                 {1044, "vol%"}, {1026, "ppm"},   {1042, "ppb"},
                                                 {1029, "Tdew"}, {1035, "kPa"},   {1015, "Pa"}};
const std::vector<UnitButton> PressureButtons = {
    {1027, "mBar"}, {1028, "mmHg"}, {1030, "kPa"}, {1045, "hPa"}};
const std::vector<UnitButton> TemperatureButtons = {{1031, "K"}, {1032, "°C"}, {1033, "°F"}};
const std::vector<UnitButton> GasButtons = {{1038, "g/m³"}, {1207, "mg/m³"}, {1047, "µg/m³"},
                                            {1043, "vol%"}, {1039, "ppm"},   {1040, "ppb"}};
const std::vector<UnitButton> LengthButtons = {{1034, "m"}, {1036, "ft"}};

// The normalisation temperatures offered, °C.
constexpr float NormTemperatures[] = {0.0f, 20.0f, 25.0f};

} // namespace

CUnitsDlg::CUnitsDlg(QWidget* parent, int templateId)
    : SettingsDialog(templateId, QStringLiteral("Units"), parent) {}

void CUnitsDlg::CreateControls() {
    auto* grid = new QGridLayout;
    // Buttons are appended to groups_[group] in table order, which is what gives each one its
    // code; the box goes into the grid cell given.
    auto addGroup = [this, grid](Group group, const QString& title, const std::vector<UnitButton>& buttons,
                                 int row, int column) {
        auto* box = new QGroupBox(title, this);
        auto* layout = new QVBoxLayout(box);
        for (const UnitButton& button : buttons) {
            auto* radio = new QRadioButton(QString::fromUtf8(button.text), box);
            layout->addWidget(radio);
            groups_[group].Add(radio);
            Bind(button.id, radio);
        }
        layout->addStretch();
        grid->addWidget(box, row, column);
    };
    addGroup(Humidity, QStringLiteral("Humidity"), HumidityButtons, 0, 0);
    addGroup(GasConcentration, QStringLiteral("Gas Concentration"), GasButtons, 0, 1);
    addGroup(Pressure, QStringLiteral("Pressure"), PressureButtons, 0, 2);
    addGroup(Temperature, QStringLiteral("Temperature"), TemperatureButtons, 1, 0);
    addGroup(Length, QStringLiteral("Length"), LengthButtons, 1, 1);

    auto* normBox = new QGroupBox(QStringLiteral("Normalization Temperature"), this);
    normTemperature_ = new CDataComboBox(normBox);
    auto* normLayout = new QVBoxLayout(normBox);
    normLayout->addWidget(normTemperature_);
    normLayout->addStretch();
    grid->addWidget(normBox, 1, 2);
    Bind(NormTemperatureCombo, normTemperature_);
    // clicked is emitted only when the user clicks, not when a radio is checked from code, so
    // loading the radios in DoDataExchange does not refill the combo.
    for (int code = 0; code < groups_[Temperature].Size(); ++code) {
        connect(groups_[Temperature].Button(code), &QRadioButton::clicked, this,
                [this] { FillNormTempCombo(); });
    }

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    AddButtons(*layout);
}

void CUnitsDlg::DoDataExchange(DataExchange& dx) {
    SystemDatabase& system = GetSystemDatabase();
    // On loading, the combo's selection is set from the stored value; this finds an item only when
    // the texts are already in the current unit.
    if (dx.IsLoading()) {
        SelectNormTemperature();
    }
    const struct {
        Group group;
        int (SystemDatabase::*get)() const;
        void (SystemDatabase::*set)(int);
    } units[] = {
        {Humidity, &SystemDatabase::GetHumidityUnit, &SystemDatabase::SetHumidityUnit},
        {Pressure, &SystemDatabase::GetPressureUnit, &SystemDatabase::SetPressureUnit},
        {Temperature, &SystemDatabase::GetTemperatureUnit, &SystemDatabase::SetTemperatureUnit},
        {GasConcentration, &SystemDatabase::GetGasConcUnit, &SystemDatabase::SetGasConcUnit},
        {Length, &SystemDatabase::GetLengthUnit, &SystemDatabase::SetLengthUnit},
    };
    for (const auto& unit : units) {
        // The member pointers are captured into the getter and setter, so all five groups go
        // through one ExchangeRadio call each.
        ExchangeRadio(
            dx, groups_[unit.group], [&system, get = unit.get] { return (system.*get)(); },
            [&system, set = unit.set](int code) { (system.*set)(code); });
    }
    // With no temperature chosen the stored one stays.
    if (dx.IsSaving() && normTemperature_->currentIndex() >= 0) {
        // The item's data holds the converted, unrounded value in the unit shown, and it is handed
        // to dx.Store rather than set directly.
        const float value = normTemperature_->GetSelFloat();
        dx.Store([&system, value] { system.SetNormTemperature(value); });
    }
}

void CUnitsDlg::OnInitDialog() {
    // The stored units, which another program may have changed meanwhile.
    if (GetSystemDatabase().ReloadGlobalSettings()) {
        UpdateTaskViews(HintEventsChanged);
    }
    Dialog::OnInitDialog();
    // The combo is filled before the selection so that the stored temperature has items to match.
    FillNormTempCombo();
    SelectNormTemperature();
}

void CUnitsDlg::SelectNormTemperature() {
    const SystemDatabase& system = GetSystemDatabase();
    normTemperature_->SelectFloat(
        ConvertNormTemperature(system.GetNormTemperatureCelsius(), system.GetTemperatureUnit()));
}

void CUnitsDlg::FillNormTempCombo() {
    // The index is kept across the refill: index 1 is the 20 °C entry in every unit, because
    // NormTemperatures is converted in the same order each time. On the first fill the combo is
    // empty, so -1 is restored and nothing is selected.
    const int selected = normTemperature_->currentIndex();
    // This uses the radio checked now, not the stored unit, so the texts follow a click before OK.
    const int unit = groups_[Temperature].Checked();
    normTemperature_->clear();
    for (const float celsius : NormTemperatures) {
        const float value = ConvertNormTemperature(celsius, unit);
        // The text has no decimals, a space and the unit's name; the data keeps the exact
        // converted value.
        normTemperature_->AddStringWithFloat(QString::asprintf("%.0f ", double(value)) +
                                                 QString::fromStdString(TemperatureUnitName(unit)),
                                             value);
    }
    normTemperature_->setCurrentIndex(selected);
}

void CUnitsDlg::OnOK() {
    // A failed exchange leaves the settings unsaved, sends no hint, and keeps the dialog open.
    if (UpdateData(true)) {
        GetSystemDatabase().SaveGlobalSettings();
        UpdateTaskViews(HintEventsChanged);
        EndDialog(DialogResult::Ok);
    }
}
