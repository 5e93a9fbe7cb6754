/*
 * Makes the process objects before the QApplication, installs the program's strings, turns off
 * CORecEvent's requery after text writes, then runs the offline application on its monitor
 * connection.
 */
#include "MonitorConnection.h"
#include "OfflineApp.h"
#include "OfflineProcessObjects.h"
#include "OfflineResources.h"
#include "StringTable.h"
#include "TaskRecordsets.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    ConstructOfflineProcessObjects();
    QApplication qtApplication(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Offline"));
    InstallProgramStrings(&OfflineStrings());
    InstallOfflineStringIds();
    CORecEvent::SetRequeryAfterTextWrite(false);

    COfflineApp app(OfflineMonitorConnection());
    return app.Run();
}
