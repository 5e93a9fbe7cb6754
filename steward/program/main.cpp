#include "DataStringIds.h"
#include "StewardApp.h"
#include "StewardStrings.h"
#include "StringTable.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication qtApplication(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Steward"));
    InstallProgramStrings(&StewardStrings());
    DataStringIds ids;
    ids.manualFileName = StewardString::ManualFileName;
    ids.unableToOpenManual = StewardString::UnableToOpenManual;
    SetDataStringIds(ids);

    CStewardApp app;
    return app.Run();
}
