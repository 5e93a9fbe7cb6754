/*
 * Turns stored slot values into displayed ones, according to the form the running program
 * installs. The base form reads the display units from the system database and the molecular
 * weights of the gas filters from the current sequence, and it hands conversion and formatting to
 * the free functions of the units module. StoredWeightValueForm overrides only the molecular
 * weight. SignalValueForm converts microvolt signals and the Celsius temperature itself and widens
 * the shown slots to channel 6. FormatCell is not virtual but calls the virtual ConvertToUnit, so
 * a subclass's conversion reaches the cells of the table. As with the range form, the installed
 * form is created lazily in a static and replaced whole.
 */
#include "WindowValueForm.h"

#include "CurrentSequence.h"
#include "FilterBank.h"
#include "SystemDatabase.h"

namespace {

constexpr int TemperatureChannel = 6;
constexpr UnitCode MilliVolt = 0;
constexpr UnitCode MicroVolt = 1;

// Built on first use as the measurement form; installing replaces the pointer in place.
std::unique_ptr<WindowValueForm>& InstalledForm() {
    static std::unique_ptr<WindowValueForm> form = std::make_unique<WindowValueForm>();
    return form;
}

} // namespace

DisplayUnitSettings WindowValueForm::CurrentUnits() const {
    const SystemDatabase& system = GetSystemDatabase();
    DisplayUnitSettings units;
    units.gasUnit = system.GetGasConcUnit();
    units.humidityUnit = system.GetHumidityUnit();
    units.temperatureUnit = system.GetTemperatureUnit();
    units.normTemperature = system.GetNormTemperatureCelsius();
    // Each weight goes through the virtual MolecularWeight, so a subclass's weights end up in the
    // same settings object.
    for (int filter = 0; filter < GasFilterCount; ++filter) {
        units.molecularWeights[static_cast<std::size_t>(filter)] = MolecularWeight(filter);
    }
    return units;
}

float WindowValueForm::MolecularWeight(int filter) const {
    return GetCurrentSequence().Settings().GetFilterMolWeight(filter);
}

float WindowValueForm::ConvertToUnit(float stored, int filter, UnitCode unit,
                                     const DisplayUnitSettings& units) const {
    // The :: qualification calls the free function of the same name rather than this member, which
    // would recurse.
    return ::ConvertToUnit(stored, filter, unit, units);
}

bool WindowValueForm::IsShownSlot(int filter) const {
    // Filters 0 through WaterFilterIndex inclusive may be shown.
    return filter >= 0 && filter <= WaterFilterIndex;
}

bool WindowValueForm::IsUnitOfSlot(int filter, UnitCode unit) const {
    if (filter >= 0 && filter < GasFilterCount) {
        // A gas filter takes any gas unit code below GasUnit::Count. Only the water filter takes
        // humidity units, and any other filter takes no unit.
        return unit >= 0 && unit < GasUnit::Count;
    }
    return filter == WaterFilterIndex && unit >= 0 && unit < HumidityUnit::Count;
}

std::string WindowValueForm::FormatCell(float stored, int filter, UnitCode unit,
                                        const DisplayUnitSettings& units) const {
    // A missing value shows NotAvailableText and is never converted.
    if (IsNoValue(stored)) {
        return NotAvailableText;
    }
    return FormatConvertedCell(ConvertToUnit(stored, filter, unit, units), filter);
}

std::string WindowValueForm::FormatValue(float stored, int filter, const DisplayUnitSettings& units) const {
    // This path passes the stored value to the free function and does not go through the virtual
    // ConvertToUnit.
    return ::FormatValue(stored, filter, units);
}

float StoredWeightValueForm::MolecularWeight(int filter) const {
    const SequenceSettings& sequence = GetCurrentSequence().Settings();
    // The weight is 1.0 unless the filter has an active bank and is also locked.
    if (sequence.GetActiveBank(filter) == SequenceSettings::NoBank || !sequence.IsFilterLocked(filter)) {
        return 1.0f;
    }
    // at() throws std::out_of_range for a filter index beyond the stored weights.
    return sequence.GlobalRow().molWeights.at(static_cast<std::size_t>(filter));
}

float SignalValueForm::ConvertToUnit(float stored, int filter, UnitCode unit,
                                     const DisplayUnitSettings&) const {
    if (filter == TemperatureChannel) {
        switch (unit) {
        case TemperatureUnit::Kelvin:
            // 20 °C gives 293.15 K.
            return stored + 273.15f;
        case TemperatureUnit::Celsius:
            return stored;
        case TemperatureUnit::Fahrenheit:
            // 20 °C gives 68 °F.
            return stored * 1.8f + 32.0f;
        default:
            // A unit code outside the three temperature units yields 0.
            return 0.0f;
        }
    }
    switch (unit) {
    case MicroVolt:
        return stored;
    case MilliVolt:
        // 1500 µV gives 1.5 mV.
        return stored * 0.001f;
    default:
        return 0.0f;
    }
}

bool SignalValueForm::IsShownSlot(int filter) const {
    // Adds channel 6, the temperature, to the six signal slots.
    return filter >= 0 && filter <= TemperatureChannel;
}

bool SignalValueForm::IsUnitOfSlot(int filter, UnitCode unit) const {
    if (filter == TemperatureChannel) {
        // This test relies on the temperature unit codes running from Kelvin up to Fahrenheit.
        return unit >= TemperatureUnit::Kelvin && unit <= TemperatureUnit::Fahrenheit;
    }
    // Channels 0-5 take only the two signal unit codes.
    return filter >= 0 && filter < TemperatureChannel && (unit == MilliVolt || unit == MicroVolt);
}

const WindowValueForm& GetWindowValueForm() {
    return *InstalledForm();
}

void InstallWindowValueForm(std::unique_ptr<WindowValueForm> form) {
    // A null form reinstalls the measurement form, and references obtained before this call refer
    // to the destroyed form.
    InstalledForm() = form ? std::move(form) : std::make_unique<WindowValueForm>();
}
