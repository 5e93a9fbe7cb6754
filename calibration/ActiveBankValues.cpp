/*
 * Keeps a monitor's working calibration values tied to the stored current bank rows they came
 * from. LoadActiveBankValues copies each gas filter's active bank, shaped by AsWorkingValues, plus
 * the water values, and clears every damage mark. CheckActiveBankSources then calls
 * NoteWorkingBankSource for each filter, which marks one whose stored row fails StoredBankCheck
 * and snapshots its working values into loadedBanks or loadedWater. Once such a row checks sound,
 * TakeMendedSourceBank reads it and merges it field by field. Only values still equal to the
 * snapshot are replaced, so edits made since loading survive.
 */
#include "ActiveBankValues.h"

#include "BankRecordsets.h"
#include "CalibrationSequenceSettings.h"
#include "DbException.h"
#include "GasMonitorModel.h"
#include "StoredBankCheck.h"

namespace {

// The bank whose values a filter's working values are: its active bank, bank 0 for none.
int WorkingBank(const CalibrationSequenceSettings& sequence, int filter) {
    // An active bank of -1 or of BanksPerFilter both give bank 0.
    const int active = sequence.GetActiveBank(filter);
    return active >= 0 && active < BanksPerFilter ? active : 0;
}

// A bank as working values take it: one-point without a second span factor, and the second span
// factor missing in a one-point bank.
FilterBank AsWorkingValues(FilterBank values) {
    // With no twoPointSpan, spanFactor2 becomes NoValue. A twoPointSpan whose spanFactor2 is
    // NoValue is cleared to 0. When both are set, the bank passes unchanged.
    if (values.twoPointSpan == 0) {
        values.spanFactor2 = NoValue;
    } else if (values.spanFactor2 == NoValue) {
        values.twoPointSpan = 0;
    }
    return values;
}

// A working value that is still as it was loaded takes the value of the mended row.
template <typename T> void TakeIfAsLoaded(T& working, const T& loaded, const T& mended) {
    if (working == loaded) {
        working = mended;
    }
}

// As a non-template function, this overload is chosen over the template for FixedString<30>, so
// gas names are compared through View().
void TakeIfAsLoaded(FixedString<30>& working, const FixedString<30>& loaded, const FixedString<30>& mended) {
    if (working.View() == loaded.View()) {
        working = mended;
    }
}

// Each field is decided on its own. With a loaded spanFactor1 of 2.0 and a mended one of 2.5, a
// working 2.0 becomes 2.5, while a working 2.2, changed since loading, stays.
void TakeMendedValues(FilterBank& working, const FilterBank& loaded, const FilterBank& mended) {
    TakeIfAsLoaded(working.gasName, loaded.gasName, mended.gasName);
    TakeIfAsLoaded(working.molecularWeight, loaded.molecularWeight, mended.molecularWeight);
    TakeIfAsLoaded(working.twoPointSpan, loaded.twoPointSpan, mended.twoPointSpan);
    TakeIfAsLoaded(working.spanFactor1, loaded.spanFactor1, mended.spanFactor1);
    TakeIfAsLoaded(working.spanFactor2, loaded.spanFactor2, mended.spanFactor2);
    TakeIfAsLoaded(working.offsetFactor, loaded.offsetFactor, mended.offsetFactor);
    TakeIfAsLoaded(working.concentrationLow, loaded.concentrationLow, mended.concentrationLow);
    TakeIfAsLoaded(working.concentrationHigh, loaded.concentrationHigh, mended.concentrationHigh);
    TakeIfAsLoaded(working.humidityFactor, loaded.humidityFactor, mended.humidityFactor);
    for (std::size_t other = 0; other < working.crossFactors.size(); ++other) {
        TakeIfAsLoaded(working.crossFactors[other], loaded.crossFactors[other], mended.crossFactors[other]);
    }
    TakeIfAsLoaded(working.zeroDate, loaded.zeroDate, mended.zeroDate);
    TakeIfAsLoaded(working.humidityDate, loaded.humidityDate, mended.humidityDate);
    TakeIfAsLoaded(working.spanDate, loaded.spanDate, mended.spanDate);
    TakeIfAsLoaded(working.crossDate, loaded.crossDate, mended.crossDate);
}

void TakeMendedValues(WaterCalibration& working, const WaterCalibration& loaded,
                      const WaterCalibration& mended) {
    TakeIfAsLoaded(working.spanFactor, loaded.spanFactor, mended.spanFactor);
    TakeIfAsLoaded(working.offsetFactor, loaded.offsetFactor, mended.offsetFactor);
    TakeIfAsLoaded(working.zeroDate, loaded.zeroDate, mended.zeroDate);
    TakeIfAsLoaded(working.spanDate, loaded.spanDate, mended.spanDate);
}

// Reads the row of the bank of the set into the working values of the filter as they were loaded
// (what the row does not hold stays so); false when the row is damaged, missing or unreadable.
bool ReadMendedRow(std::int32_t setId, int filter, int bank, const CalibrationValues& values,
                   FilterBank& gasBank, WaterCalibration& water) {
    // A value from the check means the row is damaged, so nothing is read.
    if (StoredBankCheck::CheckBankOfSet(setId, filter, bank)) {
        return false;
    }
    CORecBank banks;
    if (filter == WaterFilterIndex) {
        // The water starts as loaded, so whatever the row does not hold keeps its loaded value and
        // passes the merge unchanged.
        water = values.loadedWater;
        return banks.LoadWaterBank(setId, water);
    }
    gasBank = values.loadedBanks.at(static_cast<std::size_t>(filter));
    if (!banks.LoadBank(setId, filter, bank, gasBank)) {
        return false;
    }
    // The row is shaped like the loaded working values, so the merge compares like with like.
    gasBank = AsWorkingValues(gasBank);
    return true;
}

} // namespace

void LoadActiveBankValues(GasMonitorModel& model, const CalibrationSequenceSettings& sequence) {
    CalibrationValues& working = model.GetCalibrationValues();
    for (int filter = 0; filter < GasFilterCount; ++filter) {
        working.banks[static_cast<std::size_t>(filter)] =
            AsWorkingValues(model.GetSetup()
                                .channels[static_cast<std::size_t>(filter)]
                                .banks[static_cast<std::size_t>(WorkingBank(sequence, filter))]);
    }
    // The water values are copied whole; only the gas filters go through the active bank.
    working.water = model.GetSetup().water.calibration;
    // Nothing counts as damaged until NoteWorkingBankSource marks it.
    working.damagedSource.fill(std::nullopt);
}

void CheckActiveBankSources(GasMonitorModel& model, const CalibrationSequenceSettings& sequence,
                            const std::string& serial) {
    CalibrationValues& working = model.GetCalibrationValues();
    for (int filter = 0; filter < GasFilterCount; ++filter) {
        NoteWorkingBankSource(working, serial, filter, WorkingBank(sequence, filter));
    }
    // The water filter is checked against bank 0 of the set.
    NoteWorkingBankSource(working, serial, WaterFilterIndex, 0);
}

void NoteWorkingBankSource(CalibrationValues& values, const std::string& serial, int filter, int bank) {
    bool damaged = false;
    try {
        CORecBankSet sets;
        const std::int32_t current = sets.FindBankSet(BankSetCurrent, serial);
        // No current set, which is a negative id, means there is nothing to check, so the values
        // are not damaged.
        damaged = current >= 0 && StoredBankCheck::CheckBankOfSet(current, filter, bank).has_value();
    } catch (const CException&) {
        damaged = true; // a row that cannot be read back is not vouched for
    }
    values.damagedSource.at(static_cast<std::size_t>(filter)) =
        damaged ? std::optional<int>(bank) : std::nullopt;
    if (!damaged) {
        return;
    }
    // The snapshot comes from the working values as they are at this call, so the call must come
    // before anything edits them. An earlier edit would count as loaded and be overwritten by the
    // mended row.
    if (filter == WaterFilterIndex) {
        values.loadedWater = values.water;
    } else {
        values.loadedBanks.at(static_cast<std::size_t>(filter)) =
            values.banks.at(static_cast<std::size_t>(filter));
    }
}

bool TakeMendedSourceBank(CalibrationValues& values, const std::string& serial, int filter) {
    std::optional<int>& source = values.damagedSource.at(static_cast<std::size_t>(filter));
    // Values that were not loaded from a damaged row may be downloaded as they are.
    if (!source) {
        return true;
    }
    FilterBank gasBank;
    WaterCalibration water;
    try {
        CORecBankSet sets;
        const std::int32_t current = sets.FindBankSet(BankSetCurrent, serial);
        // On false the mark stays, so a later call checks the row again.
        if (current < 0 || !ReadMendedRow(current, filter, *source, values, gasBank, water)) {
            return false;
        }
    } catch (const CException&) {
        return false; // a row that cannot be read back is not vouched for
    }
    if (filter == WaterFilterIndex) {
        TakeMendedValues(values.water, values.loadedWater, water);
    } else {
        const auto index = static_cast<std::size_t>(filter);
        TakeMendedValues(values.banks[index], values.loadedBanks[index], gasBank);
    }
    // Cleared only after the merge; from now on the filter returns true at once.
    source.reset();
    return true;
}
