#pragma once

#include "CommandRunner.h"
#include "CommandTargets.h"
#include "GasMonitorModel.h"
#include "GuiHandOver.h"
#include "GuiTimers.h"
#include "MonitorProtocol.h"
#include "SampleQueryHelper.h"
#include "SequenceTransaction.h"
#include "TransactionExecutor.h"

#include <chrono>
#include <memory>

class CommandTransaction;
class CompletionTarget;
class DataLink;
class ProgressTransaction;

// The monitor model with what drives the monitor: the protocol on the data link, the command
// runner, the sample-query helper and the transaction executor with its worker thread. It
// connects to and disconnects from the monitor and makes every transaction.
//
// Made on the GUI thread, which also runs Connect, Disconnect, the factories and
// ProcessCompletedTransactions. The model's fields are written by the worker while a
// transaction runs; the GUI reads them after that transaction's completion.
class GasMonitor : public GasMonitorModel {
public:
    // What differs between the programs and in tests.
    struct Settings {
        // The command the hand-over posts: kTransactionsDoneCommand, or
        // kCalibrationTransactionsDoneCommand in calibration.
        int completionCommand = kTransactionsDoneCommand;
        MonitorProtocol::Clock clock; // the PC's clock; empty: the system's
        SequenceTiming sequenceTiming;
        std::chrono::milliseconds retryPause = SampleQueryHelper::DefaultRetryPause;
    };

    GasMonitor(DataLink& link, std::unique_ptr<GuiHandOver> handOver, std::unique_ptr<GuiTimers> timers,
               const Settings& settings);
    GasMonitor(DataLink& link, std::unique_ptr<GuiHandOver> handOver, std::unique_ptr<GuiTimers> timers)
        : GasMonitor(link, std::move(handOver), std::move(timers), Settings()) {}
    ~GasMonitor();
    GasMonitor(const GasMonitor&) = delete;
    GasMonitor& operator=(const GasMonitor&) = delete;

    // Opens the link, checks that the monitor is idle ("EX_S?" answers 0) and locks its keys,
    // then starts the worker. False on any failure, with the link closed again.
    bool Connect();
    // Stops the worker, releases the monitor's keys (a failure is ignored) and closes the link.
    void Disconnect();
    bool IsConnected() const { return executor_.IsRunning(); }
    // Starts a transaction that one of the factories made. With no monitor connected no worker runs
    // it: it ends at once, aborted, and its completion reports the communication error.
    void StartTransaction(Transaction& transaction);

    // The transactions (GUI thread); each starts idle, owned by the caller.
    std::shared_ptr<CommandTransaction> CreateGetIdTransaction(CompletionTarget& target);
    std::shared_ptr<CommandTransaction> CreateCheckTransaction(CompletionTarget& target);
    std::shared_ptr<CommandTransaction> CreateAirPressureTransaction(CompletionTarget& target,
                                                                     float airPressure);
    std::shared_ptr<CommandTransaction> CreateMonitorAlarmTransaction(CompletionTarget& target, bool on);
    std::shared_ptr<CommandTransaction> CreateRelayTransaction(CompletionTarget& target, int relay, bool on);
    std::shared_ptr<ProgressTransaction> CreateFilterInfoTransaction(CompletionTarget& target);
    std::shared_ptr<SequenceTransaction> CreateSequenceTransaction(CompletionTarget& target);

    // The handler of the completion command: completes the transactions handed to the GUI.
    void ProcessCompletedTransactions() { executor_.ProcessCompletedTransactions(); }

    MonitorProtocol& Protocol() { return protocol_; }
    CommandRunner& Runner() { return runner_; }
    TransactionExecutor& Executor() { return executor_; }
    const CommandTargets& Targets() const { return targets_; }

private:
    std::shared_ptr<CommandTransaction> MakeJob(CompletionTarget& target,
                                                std::function<void(CommandListBuilder&)> job);

    std::unique_ptr<GuiHandOver> handOver_;
    std::unique_ptr<GuiTimers> timers_;
    SequenceTiming sequenceTiming_;
    DataLink& link_; // not owned
    MonitorProtocol protocol_;
    SampleQueryHelper sampleQuery_;
    CommandRunner runner_;
    CommandTargets targets_;
    // Last, so it goes first: the transactions in its lists use everything above.
    TransactionExecutor executor_;
};
