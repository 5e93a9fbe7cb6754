/*
 * Starts the Online program: constructs the process objects before the Qt application, names the
 * application and installs its strings, then runs COnlineApp over the monitor connection.
 */
#include "MonitorConnectionPort.h"
#include "OnlineApp.h"
#include "OnlineProgramParts.h"
#include "OnlineResources.h"
#include "ProcessObjects.h"
#include "StringTable.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    ConstructProcessObjects();
    QApplication qtApplication(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Online"));
    InstallProgramStrings(&OnlineStrings());

    MonitorConnectionPort connection(OnlineMonitorConnection());
    COnlineApp app(connection, OnlineProgramParts());
    return app.Run();
}
