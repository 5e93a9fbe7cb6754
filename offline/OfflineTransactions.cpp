/*
 * Builds the command lists of the offline transactions and runs the measurement upload in two
 * phases. Phase 0's single command counts the monitor's records into recordCount_. When that phase
 * finishes with records to read, Finish swaps in the record-reading commands, rewinds them and
 * enters phase 1. Those commands push each block's records through StoreUploadedRecord into a
 * queue that the GUI thread drains. State shared with the GUI is read under the transaction lock.
 * The factory functions build each transaction from the monitor's executor and targets.
 */
#include "OfflineTransactions.h"

#include "BoundCommand.h"
#include "CommandListBuilder.h"
#include "GasMonitor.h"
#include "MonitorProtocol.h"

UploadSettingsTransaction::UploadSettingsTransaction(CompletionTarget& target, TransactionExecutor& executor,
                                                     const CommandTargets& targets)
    : ProgressTransaction(target, executor, targets), helper_(targets.protocol) {}

void UploadSettingsTransaction::BuildCommands() {
    OfflineCommandBuilder(Builder(), helper_).AddReadOfflineSettings();
}

void DownloadSettingsTransaction::BuildCommands() {
    Builder().AddDownloadSettings();
}

UploadMeasurementsTransaction::UploadMeasurementsTransaction(CompletionTarget& target,
                                                             TransactionExecutor& executor,
                                                             const CommandTargets& targets)
    : ProgressTransaction(target, executor, targets), helper_(targets.protocol) {}

void UploadMeasurementsTransaction::Start() {
    const Lock lock = TakeLock();
    ProgressTransaction::Start();
    // While counting, the total is a large placeholder, so the bar shows no real progress until
    // phase 1 sets its own counts.
    SetProgressCounts(CountingProgressTotal, 0);
    phase_ = 0;
}

void UploadMeasurementsTransaction::RequestAbort() {
    const Lock lock = TakeLock();
    // Setting phase 1 before the base abort keeps Finish from starting the record phase after an
    // abort during counting.
    phase_ = 1;
    ProgressTransaction::RequestAbort();
}

void UploadMeasurementsTransaction::Step() {
    ProgressTransaction::Step();
    // Each step that leaves records queued wakes the GUI, so records appear as soon as their block
    // is stored.
    if (records_.PendingCount() > 0) {
        NotifyGui();
    }
}

void UploadMeasurementsTransaction::Finish() {
    const Lock lock = TakeLock();
    // counted_ is set only when phase 0 ended without an abort, so the record count it produced
    // holds.
    if (phase_ == 0 && aborted_ == 0) {
        counted_ = true;
    }
    // With no records, after phase 1, or after an abort, the transaction ends; otherwise the same
    // transaction goes on with new commands.
    if (phase_ != 0 || recordCount_ <= 0 || aborted_ != 0) {
        ProgressTransaction::Finish();
        return;
    }
    ReleaseCommands();
    BuildReadRecords();
    RewindCommands();
    phase_ = 1;
    // The step that ends phase 0 counts as well, so phase 1 starts at 0 done.
    SetProgressCounts(CommandCount() + 1, -1);
}

void UploadMeasurementsTransaction::StoreUploadedRecord(const MeasRecord& record) {
    records_.Push(record);
}

int UploadMeasurementsTransaction::GetPhase() const {
    const Lock lock = TakeLock();
    return phase_;
}

int UploadMeasurementsTransaction::GetRecordCount() const {
    const Lock lock = TakeLock();
    return recordCount_;
}

bool UploadMeasurementsTransaction::WasCounted() const {
    const Lock lock = TakeLock();
    return counted_;
}

UnitCode UploadMeasurementsTransaction::SavedConcentrationUnit() const {
    const Lock lock = TakeLock();
    return fields_.concentrationUnit;
}

UnitCode UploadMeasurementsTransaction::SavedHumidityUnit() const {
    const Lock lock = TakeLock();
    return fields_.humidityUnit;
}

RestoreUnitsTransaction::RestoreUnitsTransaction(CompletionTarget& target, TransactionExecutor& executor,
                                                 const CommandTargets& targets, UnitCode concentrationUnit,
                                                 UnitCode humidityUnit)
    : ProgressTransaction(target, executor, targets), helper_(targets.protocol),
      concentrationUnit_(concentrationUnit), humidityUnit_(humidityUnit) {}

void RestoreUnitsTransaction::BuildCommands() {
    // Sends the units copied in when the transaction was constructed.
    Builder().Add(Bind(helper_, &OfflineQueryHelper::RestoreUnits, concentrationUnit_, humidityUnit_));
}

void UploadMeasurementsTransaction::BuildCommands() {
    OfflineCommandBuilder(Builder(), helper_).AddReadMemoryCount(recordCount_);
}

void UploadMeasurementsTransaction::BuildReadRecords() {
    OfflineCommandBuilder(Builder(), helper_).AddReadRecords(recordCount_, fields_, *this);
}

std::shared_ptr<UploadSettingsTransaction> CreateUploadSettingsTransaction(GasMonitor& monitor,
                                                                           CompletionTarget& target) {
    return std::make_shared<UploadSettingsTransaction>(target, monitor.Executor(), monitor.Targets());
}

std::shared_ptr<DownloadSettingsTransaction> CreateDownloadSettingsTransaction(GasMonitor& monitor,
                                                                               CompletionTarget& target) {
    return std::make_shared<DownloadSettingsTransaction>(target, monitor.Executor(), monitor.Targets());
}

std::shared_ptr<UploadMeasurementsTransaction> CreateUploadMeasurementsTransaction(GasMonitor& monitor,
                                                                                   CompletionTarget& target) {
    return std::make_shared<UploadMeasurementsTransaction>(target, monitor.Executor(), monitor.Targets());
}

std::shared_ptr<RestoreUnitsTransaction>
CreateRestoreUnitsTransaction(GasMonitor& monitor, CompletionTarget& target,
                              const UploadMeasurementsTransaction& upload) {
    // The units are copied from the upload under its lock at creation, so the restore does not
    // need the upload object afterwards.
    return std::make_shared<RestoreUnitsTransaction>(target, monitor.Executor(), monitor.Targets(),
                                                     upload.SavedConcentrationUnit(),
                                                     upload.SavedHumidityUnit());
}
