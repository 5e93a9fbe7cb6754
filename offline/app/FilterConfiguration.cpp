/*
 * Reads a serial number's current stored bank set into the monitor model and remembers that
 * serial, so later calls for it skip the database.
 */
#include "FilterConfiguration.h"

#include "BankRecordsets.h"
#include "DbException.h"
#include "GasMonitor.h"
#include "Messages.h"

bool FilterConfiguration::LoadFilterConfiguration(GasMonitor& monitor, const std::string& serial) {
    if (IsLoaded(serial)) {
        return true;
    }
    CORecBankSet bankSet;
    bankSet.SetBankSetSetup(monitor.GetSetup());
    bool loaded = false;
    try {
        const std::int32_t current = bankSet.FindBankSet(BankSetCurrent, serial);
        // A negative index means no current bank set exists; a database exception counts the same
        // as a failed load.
        loaded = current >= 0 && bankSet.LoadBankSet(current);
    } catch (const CException&) {
        loaded = false;
    }
    if (!loaded) {
        ShowMessage(NotLoadedTextId);
        return false;
    }
    // Set only on success, so after a failure the next call tries the database again.
    loaded_ = serial;
    monitor.SetSetup(bankSet.BankSetSetup());
    return true;
}
