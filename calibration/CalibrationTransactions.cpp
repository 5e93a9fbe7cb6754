/*
 * Creates the calibration program's monitor transactions. The plain ones are made by MakeJob: each
 * carries a lambda that queues its commands on a CommandListBuilder, and runs on the monitor's
 * executor and command targets. The calibration download is a class of its own. BuildCommands
 * saves the model's bank, or the water calibration, before copying the working values over it, so
 * RestoreBank can undo the copy. Each queued write first asks MayWrite, which checks the abort
 * flag and records the send under the transaction's lock. The sequence transaction queues the
 * settings download and the start, and takes samples through BuildSample.
 */
#include "CalibrationTransactions.h"

#include "CalibrationCommandBuilder.h"
#include "GasMonitor.h"
#include "JobTransaction.h"

namespace {

// Base defaults to CommandTransaction; the filter info download passes ProgressTransaction to get
// a transaction with its progress.
template <class Base = CommandTransaction>
std::shared_ptr<Base> MakeJob(GasMonitor& monitor, CompletionTarget& target,
                              std::function<void(CommandListBuilder&)> job) {
    return std::make_shared<JobTransaction<Base>>(target, monitor.Executor(), monitor.Targets(),
                                                  std::move(job));
}

} // namespace

CalibrationDownloadTransaction::CalibrationDownloadTransaction(CompletionTarget& target,
                                                               TransactionExecutor& executor,
                                                               const CommandTargets& targets, int filter,
                                                               int bank, int flags)
    : CommandTransaction(target, executor, targets), model_(targets.model), filter_(filter), bank_(bank),
      flags_(flags) {}

// The saved copy must be taken before CopyCalibrationValuesToBank overwrites the model. Only the
// member matching filter_ is filled, and RestoreBank reads the same one.
void CalibrationDownloadTransaction::BuildCommands() {
    if (filter_ == WaterFilterIndex) {
        savedWater_ = model_.Water().calibration;
    } else {
        savedBank_ = model_.Bank(filter_, bank_);
    }
    CopyCalibrationValuesToBank(model_, filter_, bank_, flags_);
    // The gate captures this, so the transaction must outlive its command list. A write queued
    // after an abort sees false and is not sent.
    CalibrationCommandBuilder(Builder(), [this] {
        return MayWrite();
    }).QueueCalibrationDownload(filter_, bank_, flags_);
}

void CalibrationDownloadTransaction::RestoreBank() {
    // Mirrors the choice in BuildCommands: the water filter gets its calibration back, and any
    // other filter gets bank bank_ back.
    if (filter_ == WaterFilterIndex) {
        model_.Water().calibration = savedWater_;
    } else {
        model_.Bank(filter_, bank_) = savedBank_;
    }
}

bool CalibrationDownloadTransaction::MayWrite() {
    // aborted_ and writeSent_ are read and set under one lock. An abort therefore comes either
    // before this check, so nothing is sent, or after writeSent_ is set, so WriteSent reports the
    // write.
    const Lock lock = TakeLock();
    if (aborted_ != 0) {
        return false;
    }
    writeSent_ = true;
    return true;
}

bool CalibrationDownloadTransaction::WriteSent() const {
    const Lock lock = TakeLock();
    return writeSent_;
}

// Queued in this order: the calibration settings download, then the sequence start.
void CalibrationSequenceTransaction::BuildCommands() {
    CalibrationCommandBuilder builder(Builder());
    builder.AddDownloadSettings();
    builder.AddSequenceStart();
}

void CalibrationSequenceTransaction::BuildSample() {
    CalibrationCommandBuilder(Builder()).AddSample(*this);
}

std::shared_ptr<CommandTransaction> CreateBankUploadTransaction(GasMonitor& monitor, CompletionTarget& target,
                                                                int filter, int bank) {
    return MakeJob(monitor, target,
                   [filter, bank](CommandListBuilder& builder) { builder.AddReadBank(filter, bank); });
}

std::shared_ptr<CommandTransaction> CreateBankDownloadTransaction(GasMonitor& monitor,
                                                                  CompletionTarget& target, int filter,
                                                                  int bank, int flags) {
    // Unlike CreateCalibrationDownloadTransaction, this queues the bank's writes without copying
    // working values into the model and keeps no copy to restore.
    return MakeJob(monitor, target, [filter, bank, flags](CommandListBuilder& builder) {
        CalibrationCommandBuilder(builder).QueueCalibrationDownload(filter, bank, flags);
    });
}

std::shared_ptr<CalibrationDownloadTransaction> CreateCalibrationDownloadTransaction(GasMonitor& monitor,
                                                                                     CompletionTarget& target,
                                                                                     int filter, int bank,
                                                                                     int flags) {
    return std::make_shared<CalibrationDownloadTransaction>(target, monitor.Executor(), monitor.Targets(),
                                                            filter, bank, flags);
}

std::shared_ptr<ProgressTransaction> CreateFilterInfoDownloadTransaction(GasMonitor& monitor,
                                                                         CompletionTarget& target) {
    return MakeJob<ProgressTransaction>(monitor, target, [](CommandListBuilder& builder) {
        CalibrationCommandBuilder(builder).QueueAllBanksDownload();
    });
}

std::shared_ptr<CommandTransaction> CreateCalibrationUaTransaction(GasMonitor& monitor,
                                                                   CompletionTarget& target) {
    // Queues the UA numbers read, then the monitor values read, in one list.
    return MakeJob(monitor, target, [](CommandListBuilder& builder) {
        builder.AddReadUaNumbers();
        builder.AddReadMonitorValues();
    });
}

std::shared_ptr<CalibrationSequenceTransaction>
CreateCalibrationSequenceTransaction(GasMonitor& monitor, CompletionTarget& target,
                                     const SequenceTiming& timing) {
    return std::make_shared<CalibrationSequenceTransaction>(target, monitor.Executor(), monitor.Targets(),
                                                            timing);
}
