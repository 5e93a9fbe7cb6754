#pragma once

#include "LoggedRecordSink.h"
#include "Units.h"

#include <atomic>
#include <ctime>

class CommandListBuilder;
class OfflineQueryHelper;

// What the record upload keeps while its commands run.
struct RecordUploadFields {
    std::time_t lastTime = 0;       // the date base of the logged data
    UnitCode concentrationUnit = 0; // the monitor's units before the upload
    UnitCode humidityUnit = 0;
    // Set by the worker: the units to mg/m³ were sent (or were being sent), and the saved units
    // were sent back.
    std::atomic<bool> unitsChanged = false;
    std::atomic<bool> unitsRestored = false;
};

// The offline program's jobs, added to a transaction's command list. The replies land in the
// monitor model of the list's builder, as the online jobs' do.
class OfflineCommandBuilder {
public:
    static constexpr int RecordsPerBlock = 10;

    OfflineCommandBuilder(CommandListBuilder& builder, OfflineQueryHelper& helper)
        : builder_(builder), helper_(helper) {}

    // The settings the monitor logged under, into the model's setup; then the message check.
    void AddReadOfflineSettings();
    // The number of logged records into count; then the message check.
    void AddReadMemoryCount(int& count);
    // Records 1 to count in blocks of ten, read in mg/m³: the units are saved and set first and
    // sent back last. The date base is the planned start time the settings upload read.
    void AddReadRecords(int count, RecordUploadFields& fields, LoggedRecordSink& sink);

private:
    CommandListBuilder& builder_;
    OfflineQueryHelper& helper_;
};
