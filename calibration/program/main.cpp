/*
 * Starts the calibration program. Process objects are built before the QApplication, then the
 * application name and strings are set. The monitor connection and the current calibration
 * sequence are wired into the window forms and the app, and Run's result becomes the exit code.
 */
#include "CalibrationApp.h"
#include "CalibrationConnection.h"
#include "CalibrationCurrentSequence.h"
#include "CalibrationProgramParts.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    ConstructCalibrationProcessObjects();
    QApplication qtApplication(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Calibration"));
    InstallCalibrationStrings();

    CalibrationConnection& connection = CalibrationMonitorConnection();
    CalibrationCurrentSequence& sequence = GetCalibrationSequence();
    InstallCalibrationWindowForms(CalibrationWindowLinksFor(connection, sequence));
    CCalibrationApp app(connection, sequence, CalibrationProgramParts(connection, sequence));
    return app.Run();
}
