/*
 * Creates the online program's process-wide objects by calling each accessor once in a fixed
 * order, so that they are destroyed in the reverse order.
 */
#include "ProcessObjects.h"

#include "AlarmOutputs.h"
#include "AlarmWatcher.h"
#include "CurrentSequence.h"
#include "CursorSource.h"
#include "MainWindowDispatch.h"
#include "MeasurementStore.h"
#include "MonitorConnection.h"
#include "NotificationHub.h"
#include "PcSoundAlarm.h"
#include "SystemDatabase.h"

MonitorConnection& OnlineMonitorConnection() {
    // The connection is built on the first call, with its settings from an immediately run lambda
    // that sets only the dispatch to the main window.
    static MonitorConnection connection([] {
        MonitorConnection::Settings settings;
        settings.dispatch = MainWindowDispatch();
        return settings;
    }());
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
