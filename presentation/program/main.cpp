#include "PresentationApp.h"
#include "PresentationParts.h"
#include "PresentationResources.h"
#include "CurrentSequence.h"
#include "CursorSource.h"
#include "SystemDatabase.h"
#include "StringTable.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    // The process-wide objects of a program without a monitor, in their fixed order; they end
    // after the application in the reverse order.
    GetSystemDatabase();
    GetCurrentSequence();
    CursorSourceInstance();
    QApplication qtApplication(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Presentation"));
    InstallProgramStrings(&PresentationStrings());
    InstallPresentationForms();

    CPresentationApp app(PresentationProgramParts());
    return app.Run();
}
