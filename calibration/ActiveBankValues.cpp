#include "ActiveBankValues.h"

#include "BankRecordsets.h"
#include "CalibrationSequenceSettings.h"
#include "DbException.h"
#include "GasMonitorModel.h"
#include "StoredBankCheck.h"

namespace {

// The bank whose values a filter's working values are: its active bank, bank 0 for none.
int WorkingBank(const CalibrationSequenceSettings& sequence, int filter) {
    const int active = sequence.GetActiveBank(filter);
    return active >= 0 && active < BanksPerFilter ? active : 0;
}

} // namespace

void LoadActiveBankValues(GasMonitorModel& model, const CalibrationSequenceSettings& sequence) {
    CalibrationValues& working = model.GetCalibrationValues();
    for (int filter = 0; filter < GasFilterCount; ++filter) {
        FilterBank values = model.GetSetup()
                                .channels[static_cast<std::size_t>(filter)]
                                .banks[static_cast<std::size_t>(WorkingBank(sequence, filter))];
        if (values.twoPointSpan == 0) {
            values.spanFactor2 = NoValue;
        } else if (values.spanFactor2 == NoValue) {
            values.twoPointSpan = 0;
        }
        working.banks[static_cast<std::size_t>(filter)] = values;
    }
    working.water = model.GetSetup().water.calibration;
    working.damagedSource.fill(std::nullopt);
}

void CheckActiveBankSources(GasMonitorModel& model, const CalibrationSequenceSettings& sequence,
                            const std::string& serial) {
    CalibrationValues& working = model.GetCalibrationValues();
    for (int filter = 0; filter < GasFilterCount; ++filter) {
        NoteWorkingBankSource(working, serial, filter, WorkingBank(sequence, filter));
    }
    NoteWorkingBankSource(working, serial, WaterFilterIndex, 0);
}

void NoteWorkingBankSource(CalibrationValues& values, const std::string& serial, int filter, int bank) {
    bool damaged = false;
    try {
        CORecBankSet sets;
        const std::int32_t current = sets.FindBankSet(BankSetCurrent, serial);
        damaged = current >= 0 && StoredBankCheck::CheckBankOfSet(current, filter, bank).has_value();
    } catch (const CException&) {
        damaged = true; // a row that cannot be read back is not vouched for
    }
    values.damagedSource.at(static_cast<std::size_t>(filter)) =
        damaged ? std::optional<int>(bank) : std::nullopt;
}
