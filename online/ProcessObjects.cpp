#include "ProcessObjects.h"

#include "AlarmOutputs.h"
#include "AlarmWatcher.h"
#include "Application.h"
#include "CurrentSequence.h"
#include "CursorSource.h"
#include "MeasurementStore.h"
#include "MonitorConnection.h"
#include "NotificationHub.h"
#include "PcSoundAlarm.h"
#include "SystemDatabase.h"

namespace {

MonitorConnection::Settings ConnectionSettings() {
    MonitorConnection::Settings settings;
    settings.dispatch = [](int commandId) {
        Application* app = Application::Instance();
        if (app != nullptr && app->MainWindow() != nullptr) {
            app->DispatchCommand(commandId);
        }
    };
    return settings;
}

} // namespace

MonitorConnection& OnlineMonitorConnection() {
    static MonitorConnection connection(ConnectionSettings());
    return connection;
}

void ConstructProcessObjects() {
    GetSystemDatabase();
    GetNotificationHub();
    GetMeasurementStore();
    OnlineMonitorConnection();
    GetCurrentSequence();
    CursorSourceInstance();
    AlarmWatcherInstance();
    // The PC sound output's timer before the four outputs, so that it outlives them.
    GetPcSoundAlarm();
    GetAlarmOutputs();
}
