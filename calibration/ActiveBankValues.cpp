#include "ActiveBankValues.h"

#include "CalibrationSequenceSettings.h"
#include "GasMonitorModel.h"

void LoadActiveBankValues(GasMonitorModel& model, const CalibrationSequenceSettings& sequence) {
    CalibrationValues& working = model.GetCalibrationValues();
    for (int filter = 0; filter < GasFilterCount; ++filter) {
        const int active = sequence.GetActiveBank(filter);
        const int bank = active >= 0 && active < BanksPerFilter ? active : 0;
        FilterBank values =
            model.GetSetup().channels[static_cast<std::size_t>(filter)].banks[static_cast<std::size_t>(bank)];
        if (values.twoPointSpan == 0) {
            values.spanFactor2 = NoValue;
        } else if (values.spanFactor2 == NoValue) {
            values.twoPointSpan = 0;
        }
        working.banks[static_cast<std::size_t>(filter)] = values;
    }
    working.water = model.GetSetup().water.calibration;
}
