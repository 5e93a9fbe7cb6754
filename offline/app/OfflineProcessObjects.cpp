/*
 * Each getter holds a function-local static, so calling them in a fixed order fixes their
 * construction order; the connection is built once, with the main-window dispatch.
 */
#include "OfflineProcessObjects.h"

#include "CurrentSequence.h"
#include "MainWindowDispatch.h"
#include "MeasurementStore.h"
#include "MonitorConnection.h"
#include "NotificationHub.h"
#include "SystemDatabase.h"

MonitorConnection& OfflineMonitorConnection() {
    static MonitorConnection connection([] {
        MonitorConnection::Settings settings;
        settings.dispatch = MainWindowDispatch();
        return settings;
    }());
    return connection;
}

void ConstructOfflineProcessObjects() {
    GetSystemDatabase();
    GetNotificationHub();
    GetMeasurementStore();
    OfflineMonitorConnection();
    GetCurrentSequence();
}
