#pragma once

#include <array>
#include <cstdint>
#include <functional>

// One alarm output: the action that switches it (called with the new state, 0 or 1), the state of
// the previous evaluation and the state the current evaluation requests.
class AlarmOutput {
public:
    using Action = std::function<void(int on)>;

    explicit AlarmOutput(Action action) : action_(std::move(action)) {}

    void Request() { requested_ = 1; }
    bool IsRequested() const { return requested_ != 0; }
    bool WasOn() const { return previous_ != 0; }
    // Keeps the requested state as the previous one and clears the request.
    void BeginEvaluation() {
        previous_ = requested_;
        requested_ = 0;
    }
    // Calls the action with the requested state when it differs from the previous one.
    void ApplyChange();

private:
    Action action_;
    std::uint8_t previous_ = 0;
    std::uint8_t requested_ = 0;
};

enum AlarmOutputIndex { PcSoundOutput = 0, MonitorBeepOutput = 1, Relay1Output = 2, Relay2Output = 3 };
inline constexpr int AlarmOutputCount = 4;

// The four alarm outputs in their order: PC sound, monitor beep, relay 1, relay 2.
class AlarmOutputs {
public:
    // Bound to SetPcSoundAlarm, SetMonitorBeepAlarm, SetRelay1Alarm and SetRelay2Alarm.
    AlarmOutputs();
    explicit AlarmOutputs(std::array<AlarmOutput::Action, AlarmOutputCount> actions);

    AlarmOutput& Output(int index) { return outputs_.at(static_cast<std::size_t>(index)); }
    const AlarmOutput& Output(int index) const { return outputs_.at(static_cast<std::size_t>(index)); }
    void BeginEvaluation();
    // Switches each output whose request differs from its previous state, in output order.
    void ApplyChanges();

private:
    std::array<AlarmOutput, AlarmOutputCount> outputs_;
};

// The four alarm outputs of the program.
AlarmOutputs& GetAlarmOutputs();

// The actions of the outputs: the PC's beep timer, and the monitor's beeper and relays through the
// monitor link (nothing while no link is installed).
void SetPcSoundAlarm(int on);
void SetMonitorBeepAlarm(int on);
void SetRelay1Alarm(int on);
void SetRelay2Alarm(int on);
