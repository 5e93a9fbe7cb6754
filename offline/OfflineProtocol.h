#pragma once

#include "FixedString.h"
#include "MeasRecord.h"
#include "MonitorProtocol.h"
#include "OptionalTime.h"
#include "Units.h"

#include <ctime>
#include <string_view>
#include <vector>

// The offline program's queries of the monitor, over the shared protocol: the settings under
// which the monitor logged on its own ("O_M? ..."), its units and its memory of logged
// records. Each query is transacted (reply, then CR LF LF) except the logged records, whose
// block carries its own end. A reply that does not match fails with CommException (Read).
// Filters are 0-4 (A to E) and 5 (W).
class OfflineProtocol {
public:
    explicit OfflineProtocol(MonitorProtocol& protocol) : protocol_(protocol) {}

    MonitorProtocol& Protocol() { return protocol_; }

    // "SE? H_U": mg/m3 1, ppm 4, dew point 6, kPa 7 (the monitor echoes kPa as the PC set it,
    // "U_kPa", or in capitals). "SE? C_U": mg/m3 1, ppm 4. Any other word fails.
    void QueryHumidityUnit(UnitCode& code);
    void QueryConcentrationUnit(UnitCode& code);

    void ReadOfflineWaterCompensation(bool& on);
    void ReadOfflineCrossCompensation(bool& on);
    void ReadOfflineContinuousSampling(bool& on);
    // The interval as the unit of the sequence's sampling interval: "hh:mm" gives hh * 60 + mm.
    void ReadOfflineSamplingInterval(int& interval);
    void ReadOfflineUseFilter(int filter, bool& use);
    // The bank index 0-4; a bank number other than 1 to 5 fails.
    void ReadOfflineBank(int filter, int& bank);
    // A name of more than 30 characters is cut to its first 30.
    void ReadOfflineGasName(int filter, FixedString<30>& name);
    void ReadOfflineTubeLength(float& value);
    void ReadOfflineAirPressure(float& value);
    void ReadOfflineNormTemperature(float& value);
    // The offline start and stop, to the minute.
    void ReadOfflineTimes(OptionalTime& start, OptionalTime& stop);
    // The number of logged records.
    void ReadMemoryCount(int& count);
    // No limit gives the no-value marker.
    void ReadOfflineAlarmLimit(int filter, float& limit);
    void ReadOfflineFixedFlushTime(bool& on);
    void ReadOfflineChamberFlushTime(int& seconds);
    void ReadOfflineTubeFlushTime(int& seconds);
    // No value gives 0.
    void ReadOfflineIntegrationTime(int filter, float& seconds);

    // Logged records first to last (counted from 1) appended to records, dated from lastTime
    // on, which moves to the last record's time. A block that fails to read leaves both as
    // they were.
    void ReadLoggedRecords(int first, int last, std::vector<MeasRecord>& records, std::time_t& lastTime);

private:
    void Query(std::string_view field, ReplyToken& reply);
    void QueryFilter(std::string_view field, int filter, ReplyToken& reply);
    void QueryFlag(std::string_view field, bool& flag);
    void QueryNumber(std::string_view field, float& value);
    void QueryCount(std::string_view field, int& value);

    MonitorProtocol& protocol_;
};
