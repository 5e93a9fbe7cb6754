/*
 * Builds the monitor's protocol, sample-query helper, command runner, targets and executor in
 * member order, then connects, disconnects and makes transactions on the GUI thread. The targets
 * refer to this object as the model, so the bound commands write their replies into the inherited
 * fields. Most factories wrap a builder job in a JobTransaction; the sequence transaction also
 * gets the timing and the GUI timers. The worker runs only between a successful Connect and
 * Disconnect.
 */
#include "GasMonitor.h"

#include "DataLink.h"
#include "JobTransaction.h"

GasMonitor::GasMonitor(DataLink& link, std::unique_ptr<GuiHandOver> handOver,
                       std::unique_ptr<GuiTimers> timers, const Settings& settings)
    : handOver_(std::move(handOver)), timers_(std::move(timers)), sequenceTiming_(settings.sequenceTiming),
      link_(link), protocol_(link, settings.clock), sampleQuery_(protocol_, settings.retryPause),
      runner_(protocol_), targets_{protocol_, *this, sampleQuery_, runner_},
      executor_(*handOver_, settings.completionCommand) {}

// Stopping the worker here, before any member is destroyed, keeps a running transaction off a link
// and protocol that are going away.
GasMonitor::~GasMonitor() {
    if (executor_.IsRunning()) {
        Disconnect();
    }
}

void GasMonitor::StartTransaction(Transaction& transaction) {
    transaction.Start();
    // The transaction is started first so that the abort request applies to a started transaction.
    if (!IsConnected()) {
        transaction.RequestAbort();
    }
}

bool GasMonitor::Connect() {
    try {
        link_.Open();
    } catch (...) {
        // The link never opened, so there is nothing to close.
        return false;
    }
    try {
        // Replies still on their way from an earlier session are no answer to this one.
        protocol_.DiscardPendingInput();
        // Starts at -1, so the check passes only when the query sets it to 0.
        int state = -1;
        protocol_.QueryExecutionState(state);
        if (state != 0) {
            link_.Close();
            return false;
        }
        protocol_.SetKeyLock(true);
    } catch (...) {
        // An error while closing is swallowed, so the caller still gets false.
        try {
            link_.Close();
        } catch (...) {
        }
        return false;
    }
    // The worker starts only after the monitor has been found idle and its keys locked.
    executor_.StartRunning();
    return true;
}

void GasMonitor::Disconnect() {
    // The worker stops first, so no transaction uses the link while the keys are released and it
    // is closed.
    executor_.StopRunning();
    try {
        protocol_.SetKeyLock(false);
    } catch (...) {
        // the monitor may be gone already
    }
    try {
        link_.Close();
    } catch (...) {
    }
}

std::shared_ptr<CommandTransaction> GasMonitor::MakeJob(CompletionTarget& target,
                                                        std::function<void(CommandListBuilder&)> job) {
    // The job is kept by the transaction and fills its command list when the transaction starts;
    // values such as the air pressure are captured by copy.
    return std::make_shared<JobTransaction<CommandTransaction>>(target, executor_, targets_, std::move(job));
}

std::shared_ptr<CommandTransaction> GasMonitor::CreateGetIdTransaction(CompletionTarget& target) {
    return MakeJob(target, [](CommandListBuilder& builder) { builder.AddReadIdentification(); });
}

std::shared_ptr<CommandTransaction> GasMonitor::CreateCheckTransaction(CompletionTarget& target) {
    return MakeJob(target, [](CommandListBuilder& builder) { builder.AddCheckMessage(); });
}

std::shared_ptr<CommandTransaction> GasMonitor::CreateAirPressureTransaction(CompletionTarget& target,
                                                                             float airPressure) {
    return MakeJob(target,
                   [airPressure](CommandListBuilder& builder) { builder.AddAirPressure(airPressure); });
}

std::shared_ptr<CommandTransaction> GasMonitor::CreateMonitorAlarmTransaction(CompletionTarget& target,
                                                                              bool on) {
    return MakeJob(target, [on](CommandListBuilder& builder) { builder.AddMonitorAlarm(on); });
}

std::shared_ptr<CommandTransaction> GasMonitor::CreateRelayTransaction(CompletionTarget& target, int relay,
                                                                       bool on) {
    return MakeJob(target, [relay, on](CommandListBuilder& builder) { builder.AddRelay(relay, on); });
}

std::shared_ptr<ProgressTransaction> GasMonitor::CreateFilterInfoTransaction(CompletionTarget& target) {
    // The job adds the UA numbers, then all the banks, then the monitor values, in that order.
    return std::make_shared<JobTransaction<ProgressTransaction>>(target, executor_, targets_,
                                                                 [](CommandListBuilder& builder) {
                                                                     builder.AddReadUaNumbers();
                                                                     builder.AddReadAllBanks();
                                                                     builder.AddReadMonitorValues();
                                                                 });
}

std::shared_ptr<SequenceTransaction> GasMonitor::CreateSequenceTransaction(CompletionTarget& target) {
    return std::make_shared<SequenceTransaction>(target, executor_, targets_, sequenceTiming_, *timers_);
}
