/*
 * Offline queries that chain protocol calls in a fixed order, so that one call's stored result
 * steers the next: here the bank index picks which bank receives the gas name.
 */
#include "OfflineQueryHelper.h"

#include <vector>

void OfflineQueryHelper::ReadRecords(int first, int last, std::time_t& lastTime, LoggedRecordSink& sink) {
    std::vector<MeasRecord> records;
    // Records reach the sink only after the whole block returns, so a block that throws stores
    // none of them.
    offline_.ReadLoggedRecords(first, last, records, lastTime);
    for (const MeasRecord& record : records) {
        sink.StoreUploadedRecord(record);
    }
}

void OfflineQueryHelper::ReadBankAndGasName(int filter, FilterChannel& channel) {
    offline_.ReadOfflineBank(filter, channel.selectedBank);
    offline_.ReadOfflineGasName(filter,
                                channel.banks.at(static_cast<std::size_t>(channel.selectedBank)).gasName);
}

void OfflineQueryHelper::RestoreUnits(const UnitCode& concentrationUnit, const UnitCode& humidityUnit) {
    offline_.Protocol().SendConcentrationUnit(concentrationUnit);
    offline_.Protocol().SendHumidityUnit(humidityUnit);
}
