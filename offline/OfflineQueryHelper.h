#pragma once

#include "LoggedRecordSink.h"
#include "MonitorSetup.h"
#include "OfflineProtocol.h"
#include "Units.h"

#include <ctime>

// The offline queries that combine protocol operations, each run as one command of a list.
// Arguments given by reference are read when the command runs, so a command may use what an
// earlier command of the same list has just stored there.
class OfflineQueryHelper {
public:
    explicit OfflineQueryHelper(MonitorProtocol& protocol) : offline_(protocol) {}

    OfflineProtocol& Offline() { return offline_; }

    // Logged records first to last, dated from lastTime on; the records go to the sink in
    // order once the whole block has been read, and lastTime moves to the last one's time.
    void ReadRecords(int first, int last, std::time_t& lastTime, LoggedRecordSink& sink);
    // The filter's bank into the channel's selected bank, then the gas name into that bank.
    void ReadBankAndGasName(int filter, FilterChannel& channel);
    // Sends the units saved before the upload back: concentration, then humidity.
    void RestoreUnits(const UnitCode& concentrationUnit, const UnitCode& humidityUnit);

private:
    OfflineProtocol offline_;
};
