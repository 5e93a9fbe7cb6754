#pragma once

#include "CommandTransaction.h"
#include "FilterBank.h"
#include "ProgressTransaction.h"
#include "SequenceTransactionBase.h"

#include <memory>

class CompletionTarget;
class GasMonitor;

// The download of working calibration values into one bank: when its list is built it copies the
// kinds of the working values into the model's bank (the water filter's values for filter 5) and
// queues their writes. It keeps the bank as it was, so a download that fails can put the model's
// bank back (RestoreBank, GUI thread, after the completion): the model holds only values the
// monitor confirmed. Once aborted (Cancel) it sends no further write, and it tells whether any
// write had gone out: only then may the monitor hold some of the new values.
class CalibrationDownloadTransaction final : public CommandTransaction {
public:
    CalibrationDownloadTransaction(CompletionTarget& target, TransactionExecutor& executor,
                                   const CommandTargets& targets, int filter, int bank, int flags);

    int Filter() const { return filter_; }
    int Bank() const { return bank_; }
    // Puts the model's bank back as it was before the copy.
    void RestoreBank();
    // Whether a write of the bank was sent (or was being sent) to the monitor.
    bool WriteSent() const;

protected:
    void BuildCommands() override;

private:
    // Asked by each write just before it is sent (worker thread): false once the transaction is
    // aborted; otherwise the write counts as sent.
    bool MayWrite();

    GasMonitorModel& model_;
    int filter_;
    int bank_;
    int flags_;
    FilterBank savedBank_;
    WaterCalibration savedWater_;
    bool writeSent_ = false; // guarded by the transaction's lock
};

// A calibration measurement sequence: starts at once, downloads the calibration form of the
// settings, starts with "STA_C_M" and reads calibration samples (six signals and the temperature,
// dated by the PC's clock) into its queue; it stops as every sequence does.
class CalibrationSequenceTransaction final : public SequenceTransactionBase {
public:
    using SequenceTransactionBase::SequenceTransactionBase;

protected:
    void BuildCommands() override;
    void BuildSample() override;
};

// The calibration program's transactions on the monitor's executor, each idle and owned by the
// caller.
std::shared_ptr<CommandTransaction> CreateBankUploadTransaction(GasMonitor& monitor, CompletionTarget& target,
                                                                int filter, int bank);
std::shared_ptr<CommandTransaction>
CreateBankDownloadTransaction(GasMonitor& monitor, CompletionTarget& target, int filter, int bank, int flags);
std::shared_ptr<CalibrationDownloadTransaction> CreateCalibrationDownloadTransaction(GasMonitor& monitor,
                                                                                     CompletionTarget& target,
                                                                                     int filter, int bank,
                                                                                     int flags);
// Every bank and the water filter, with its progress.
std::shared_ptr<ProgressTransaction> CreateFilterInfoDownloadTransaction(GasMonitor& monitor,
                                                                         CompletionTarget& target);
// The UA numbers of filters A to E and the monitor values 1, 4, 6 and 10.
std::shared_ptr<CommandTransaction> CreateCalibrationUaTransaction(GasMonitor& monitor,
                                                                   CompletionTarget& target);
std::shared_ptr<CalibrationSequenceTransaction>
CreateCalibrationSequenceTransaction(GasMonitor& monitor, CompletionTarget& target,
                                     const SequenceTiming& timing);
