/*
 * Switches the four alarm outputs only when their state changes. Each evaluation round starts with
 * BeginEvaluation, which moves every output's request into its previous state. The alarms then
 * request outputs, and ApplyChanges calls the action of each output whose request differs from
 * before. An output requested in consecutive rounds is therefore switched on once, not again each
 * round.
 */
#include "AlarmOutputs.h"

#include "MonitorLink.h"
#include "PcSoundAlarm.h"

void AlarmOutput::ApplyChange() {
    // An output with an empty action is never switched, though its requested and previous states
    // still roll over each round.
    if (requested_ != previous_ && action_) {
        action_(requested_);
    }
}

AlarmOutputs::AlarmOutputs()
    : AlarmOutputs({SetPcSoundAlarm, SetMonitorBeepAlarm, SetRelay1Alarm, SetRelay2Alarm}) {}

AlarmOutputs::AlarmOutputs(std::array<AlarmOutput::Action, AlarmOutputCount> actions)
    : outputs_{AlarmOutput(std::move(actions[0])), AlarmOutput(std::move(actions[1])),
               AlarmOutput(std::move(actions[2])), AlarmOutput(std::move(actions[3]))} {}

void AlarmOutputs::BeginEvaluation() {
    for (AlarmOutput& output : outputs_) {
        output.BeginEvaluation();
    }
}

void AlarmOutputs::ApplyChanges() {
    for (AlarmOutput& output : outputs_) {
        output.ApplyChange();
    }
}

AlarmOutputs& GetAlarmOutputs() {
    static AlarmOutputs outputs;
    return outputs;
}

void SetPcSoundAlarm(int on) {
    GetPcSoundAlarm().Switch(on != 0);
}

void SetMonitorBeepAlarm(int on) {
    if (MonitorLink* link = GetMonitorLink()) {
        link->SetMonitorBeep(on != 0);
    }
}

void SetRelay1Alarm(int on) {
    if (MonitorLink* link = GetMonitorLink()) {
        link->SetRelay1(on != 0);
    }
}

void SetRelay2Alarm(int on) {
    if (MonitorLink* link = GetMonitorLink()) {
        link->SetRelay2(on != 0);
    }
}
