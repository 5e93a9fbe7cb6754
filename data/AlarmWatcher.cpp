/*
 * Only the new-measurement code leads to the Alarm Status command, and only while an alarm is
 * active. The command goes through the connected sender, or else through the application when one
 * exists.
 */
#include "AlarmWatcher.h"

#include "Application.h"
#include "CurrentSequence.h"

#include <algorithm>

void AlarmWatcher::Update(Subject*) {
    // Without a source for the notification code, no notification counts as a new measurement.
    if (!links_.notificationCode || links_.notificationCode() != NewMeasurementCode) {
        return;
    }
    if (!(links_.hasActiveAlarm ? links_.hasActiveAlarm() : CurrentSequenceHasActiveAlarm())) {
        return;
    }
    if (links_.sendCommand) {
        links_.sendCommand(AlarmStatusCommand);
    } else if (Application* app = Application::Instance()) {
        app->DispatchCommand(AlarmStatusCommand);
    }
}

bool CurrentSequenceHasActiveAlarm() {
    const std::vector<AlarmDefinition>& alarms = GetCurrentSequence().Settings().Alarms();
    return std::any_of(alarms.begin(), alarms.end(),
                       [](const AlarmDefinition& alarm) { return alarm.IsAlarmActive(); });
}

AlarmWatcher& AlarmWatcherInstance() {
    static AlarmWatcher watcher;
    return watcher;
}
