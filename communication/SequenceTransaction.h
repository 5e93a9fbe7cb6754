#pragma once

#include "SequenceTransactionBase.h"

class GasMonitorModel;
class GuiTimers;

// The measurement sequence of the online program: it starts at the model's planned start time
// when that lies 61 s or more ahead, and stops at the planned stop time when that lies more
// than 120 s ahead, each through a GUI timer.
class SequenceTransaction final : public SequenceTransactionBase {
public:
    static constexpr std::time_t ImmediateStartWithin = 61; // seconds
    static constexpr std::time_t TimedStopBeyond = 120;     // seconds

    SequenceTransaction(CompletionTarget& target, TransactionExecutor& executor,
                        const CommandTargets& targets, const SequenceTiming& timing, GuiTimers& timers);

    // GUI thread: starts now or at the planned start; sets the planned-stop timer.
    void Start() override;
    // Kills the GUI timers, then stops.
    void Stop() override;

    bool WaitsForStart() const;
    bool HasStopTimer() const;

private:
    int SetTimer(std::time_t seconds, void (SequenceTransaction::*onTimer)());
    // Under the lock: clears the id of a timer that fired; false when it was killed meanwhile.
    bool ClaimTimer(int& id);
    void OnStartTimer();
    void OnStopTimer();

    GasMonitorModel& model_; // not owned
    GuiTimers& timers_;      // not owned
    std::chrono::milliseconds second_;
    // Guarded by the transaction lock; 0 when none.
    int startTimer_ = 0;
    int stopTimer_ = 0;
};
