#pragma once

#include "LoggedRecordSink.h"
#include "OfflineCommandBuilder.h"
#include "OfflineQueryHelper.h"
#include "ProgressTransaction.h"
#include "RecordQueue.h"

#include <memory>

class CompletionTarget;
class GasMonitor;

// Uploads the settings the monitor logged under into the monitor model's setup.
class UploadSettingsTransaction final : public ProgressTransaction {
public:
    UploadSettingsTransaction(CompletionTarget& target, TransactionExecutor& executor,
                              const CommandTargets& targets);

protected:
    void BuildCommands() override;

private:
    OfflineQueryHelper helper_;
};

// Downloads the sequence settings of the monitor model's setup to the monitor.
class DownloadSettingsTransaction final : public ProgressTransaction {
public:
    using ProgressTransaction::ProgressTransaction;

protected:
    void BuildCommands() override;
};

// Uploads the logged records in two phases: phase 0 reads how many there are (and shows no
// progress); phase 1, when there are any, reads them in blocks of ten with the units set to
// mg/m³ and sends the saved units back. The records of each block are queued for the GUI
// thread as soon as the block is complete, and the GUI is told at once.
class UploadMeasurementsTransaction final : public ProgressTransaction, public LoggedRecordSink {
public:
    static constexpr int CountingProgressTotal = 999999;

    UploadMeasurementsTransaction(CompletionTarget& target, TransactionExecutor& executor,
                                  const CommandTargets& targets);

    void Start() override;
    // Ends the transaction in either phase.
    void RequestAbort() override;
    void Step() override;
    // Phase 0 with records to read goes on with phase 1; otherwise the transaction ends.
    void Finish() override;

    // Worker thread: queues a copy of the record.
    void StoreUploadedRecord(const MeasRecord& record) override;
    // GUI thread: the records not yet taken, and the oldest of them (removed).
    int GetPendingCount() const { return records_.PendingCount(); }
    MeasRecord PopRecord() { return records_.Pop(); }

    int GetPhase() const;
    int GetRecordCount() const;
    // The monitor's records were counted (phase 0 ran through), so the record count holds.
    bool WasCounted() const;
    // After the end: the monitor was switched to mg/m³ and not set back (the upload ended early);
    // the units to send back.
    bool UnitsNeedRestoring() const { return fields_.unitsChanged && !fields_.unitsRestored; }
    UnitCode SavedConcentrationUnit() const;
    UnitCode SavedHumidityUnit() const;

protected:
    void BuildCommands() override;
    void BuildReadRecords();

private:
    OfflineQueryHelper helper_;
    // Guarded by the transaction lock (the fields are written by the running commands).
    RecordUploadFields fields_;
    int recordCount_ = 0;
    bool counted_ = false;
    int phase_ = 0;
    RecordQueue records_;
};

// Sends the units an ended record upload had saved back to the monitor.
class RestoreUnitsTransaction final : public ProgressTransaction {
public:
    RestoreUnitsTransaction(CompletionTarget& target, TransactionExecutor& executor,
                            const CommandTargets& targets, UnitCode concentrationUnit, UnitCode humidityUnit);

protected:
    void BuildCommands() override;

private:
    OfflineQueryHelper helper_;
    UnitCode concentrationUnit_;
    UnitCode humidityUnit_;
};

// The offline transactions of the monitor model; each starts idle, owned by the caller.
std::shared_ptr<UploadSettingsTransaction> CreateUploadSettingsTransaction(GasMonitor& monitor,
                                                                           CompletionTarget& target);
std::shared_ptr<DownloadSettingsTransaction> CreateDownloadSettingsTransaction(GasMonitor& monitor,
                                                                               CompletionTarget& target);
std::shared_ptr<UploadMeasurementsTransaction> CreateUploadMeasurementsTransaction(GasMonitor& monitor,
                                                                                   CompletionTarget& target);
std::shared_ptr<RestoreUnitsTransaction>
CreateRestoreUnitsTransaction(GasMonitor& monitor, CompletionTarget& target,
                              const UploadMeasurementsTransaction& upload);
