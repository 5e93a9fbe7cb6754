#include "OfflineProcessObjects.h"

#include "Application.h"
#include "CurrentSequence.h"
#include "MeasurementStore.h"
#include "MonitorConnection.h"
#include "NotificationHub.h"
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

MonitorConnection& OfflineMonitorConnection() {
    static MonitorConnection connection(ConnectionSettings());
    return connection;
}

void ConstructOfflineProcessObjects() {
    GetSystemDatabase();
    GetNotificationHub();
    GetMeasurementStore();
    OfflineMonitorConnection();
    GetCurrentSequence();
}
