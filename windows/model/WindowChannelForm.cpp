/*
 * Supplies window code with the channel-specific parts: curve labels, unit names and defaults, the
 * default curves, the channel choices, and the newest measurement. These come from the current
 * sequence's settings, the system database and the store's last record. A single form is held in a
 * function-local static that is created on first use, and InstallWindowChannelForm can replace it.
 */
#include "WindowChannelForm.h"

#include "CurrentSequence.h"
#include "CurveEntry.h"
#include "FilterBank.h"
#include "MeasurementStore.h"
#include "SystemDatabase.h"

namespace {

// The column page's unit for a gas whose unit is not a gas unit: the third one (µg/m³).
constexpr int ColumnGasUnitItem = 2;
constexpr UnitCode LastMassUnit = 3;

// The function-local static creates the default form on first use, and installation replaces the
// pointer held here.
std::unique_ptr<WindowChannelForm>& InstalledForm() {
    static std::unique_ptr<WindowChannelForm> form = std::make_unique<WindowChannelForm>();
    return form;
}

// Gas channels are filters 0 to GasFilterCount − 1; a negative index is never a gas.
bool IsGas(int filter) {
    return filter >= 0 && filter < GasFilterCount;
}

} // namespace

std::string WindowChannelForm::CurveLabel(const CurveEntry& curve) const {
    return std::string(1, curve.GetFilterLetter()) + ": " + curve.GetCurveGasName();
}

std::string WindowChannelForm::CursorRowLabel(const CurveEntry& curve) const {
    return curve.GetCurveGasName();
}

std::string WindowChannelForm::UnitText(int channel, UnitCode unit) const {
    return GetUnitName(channel, unit, GetSystemDatabase().GetTemperatureUnit());
}

UnitCode WindowChannelForm::BareDefaultUnit() const {
    return GetSystemDatabase().GetGasConcUnit();
}

UnitCode WindowChannelForm::DefaultUnit(int channel, UnitCode current) const {
    const SystemDatabase& system = GetSystemDatabase();
    if (IsGas(channel)) {
        return system.GetGasConcUnit();
    }
    // Water takes the humidity unit, and any other channel keeps the unit it has.
    return channel == WaterFilterIndex ? system.GetHumidityUnit() : current;
}

NewestMeasurement WindowChannelForm::Newest() const {
    const NewestMeasurement sequence = SequenceNewest();
    const MeasRecord& received = MeasurementStore::GetLastStored();
    // A received record newer than the sequence's last one wins: sequence at 41 and store at 42
    // gives 42 with the store's time. On a tie, the sequence wins.
    if (received.GetNumber() > sequence.number) {
        return {received.GetTime(), received.GetNumber()};
    }
    return sequence;
}

NewestMeasurement WindowChannelForm::SequenceNewest() const {
    const SequenceSettings& sequence = GetCurrentSequence().Settings();
    return {sequence.GetLastMeasTime(), sequence.GetLastMeasNo()};
}

std::vector<CurveEntry> WindowChannelForm::DefaultCurves(const WindowSettings* owner) const {
    const SequenceSettings& sequence = GetCurrentSequence().Settings();
    std::vector<CurveEntry> curves;
    // Filters 0 through WaterFilterIndex are scanned, and only active ones get a default curve.
    for (int filter = 0; filter <= WaterFilterIndex; ++filter) {
        if (!sequence.IsFilterActive(filter)) {
            continue;
        }
        CurveEntry curve;
        // Water goes on axis 1 and gases on axis 0, and each colour number equals the filter
        // index.
        curve.SetAxis(filter == WaterFilterIndex ? 1 : 0);
        curve.SetFilter(filter);
        curve.SetColorNum(filter);
        curve.SetDefaultUnit();
        curve.SetContext(&sequence, owner);
        curves.push_back(curve);
    }
    return curves;
}

std::vector<ChannelChoice> WindowChannelForm::ChannelChoices() const {
    const SequenceSettings& sequence = GetCurrentSequence().Settings();
    std::vector<ChannelChoice> choices;
    for (int filter = 0; filter <= WaterFilterIndex; ++filter) {
        // Choices list installed filters, whereas default curves take only active ones.
        if (sequence.IsFilterInstalled(filter)) {
            choices.push_back({sequence.GetFilterGasName(filter), filter});
        }
    }
    return choices;
}

std::vector<std::string> WindowChannelForm::UnitNames(int channel) const {
    // A channel that is neither a gas nor water gets a count of 0 and thus no unit names.
    int count = 0;
    if (IsGas(channel)) {
        count = GasUnit::Count;
    } else if (channel == WaterFilterIndex) {
        count = HumidityUnit::Count;
    }
    std::vector<std::string> names;
    for (UnitCode code = 0; code < count; ++code) {
        names.push_back(UnitText(channel, code));
    }
    return names;
}

int WindowChannelForm::UnitItemAfterChannelChange(int channel, UnitCode unit, bool graphic) const {
    // Non-gas channels and unit codes up to LastMassUnit pass unchanged. Any other gas unit
    // becomes the database's gas-concentration unit in a graphic window, or item 2 elsewhere.
    if (!IsGas(channel) || unit <= LastMassUnit) {
        return unit;
    }
    return graphic ? GetSystemDatabase().GetGasConcUnit() : ColumnGasUnitItem;
}

const WindowChannelForm& GetWindowChannelForm() {
    return *InstalledForm();
}

void InstallWindowChannelForm(std::unique_ptr<WindowChannelForm> form) {
    // Passing null restores a default form instead of leaving none.
    InstalledForm() = form ? std::move(form) : std::make_unique<WindowChannelForm>();
}
