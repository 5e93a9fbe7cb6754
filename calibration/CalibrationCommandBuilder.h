#pragma once

#include "CommandListBuilder.h"

#include <functional>

class GasMonitorModel;
class SequenceTransactionBase;

// What a calibration-value transfer carries: one flag per kind, 15 for all. The water-vapour
// filter has only the zero point and the span.
namespace TransferKind {
inline constexpr int ZeroPoint = 1, Humidity = 2, Span = 4, Cross = 8, All = 15;
} // namespace TransferKind

// The calibration program's jobs, appended to a transaction's command list through its builder.
// The values written are taken from the monitor model's banks when the list is built; every job
// ends with the monitor-message check.
class CalibrationCommandBuilder {
public:
    // Asked on the worker thread by each write of a bank just before it is sent: false sends
    // nothing of that write (its transfer was cancelled).
    using WriteGate = std::function<bool()>;

    explicit CalibrationCommandBuilder(CommandListBuilder& builder, WriteGate mayWrite = {})
        : builder_(builder), mayWrite_(std::move(mayWrite)) {}

    // The writes of the kinds of one bank of a gas filter 0-4, or of the water filter (5, 0),
    // each after its write-enabling line, then the message check.
    void QueueCalibrationDownload(int filter, int bank, int flags);
    // Every bank of filters A to E (filter by filter, bank by bank), then the water filter, all
    // with every kind: a message check after each.
    void QueueAllBanksDownload();

    // The measurement sequence of a calibration: the settings download (no averaging time, no
    // alarm limits, both compensations off), the start with "STA_C_M" and a wait for execution
    // state 9, and the sampling pass that reads calibration samples into the transaction's queue.
    void AddDownloadSettings();
    void AddSequenceStart();
    void AddSample(SequenceTransactionBase& transaction);

private:
    void QueueWaterDownload(int flags);

    CommandListBuilder& builder_;
    WriteGate mayWrite_;
};

// Copies the kinds of the working calibration values of the filter into the model's bank (the
// water filter's values for filter 5): sends nothing.
void CopyCalibrationValuesToBank(GasMonitorModel& model, int filter, int bank, int flags);
