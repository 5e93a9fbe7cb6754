#include "AlarmWatcher.h"

#include "Application.h"

void AlarmWatcher::Update(Subject*) {
    if (!links_.notificationCode || !links_.hasActiveAlarm) {
        return;
    }
    if (links_.notificationCode() != NewMeasurementCode || !links_.hasActiveAlarm()) {
        return;
    }
    if (links_.sendCommand) {
        links_.sendCommand(AlarmStatusCommand);
    } else if (Application* app = Application::Instance()) {
        app->DispatchCommand(AlarmStatusCommand);
    }
}

AlarmWatcher& AlarmWatcherInstance() {
    static AlarmWatcher watcher;
    return watcher;
}
