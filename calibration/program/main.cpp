#include "CalibrationApp.h"
#include "CalibrationProgramParts.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    ConstructCalibrationProcessObjects();
    QApplication qtApplication(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Calibration"));
    InstallCalibrationStrings();

    CCalibrationApp app(CalibrationMonitorConnection(), GetCalibrationSequence(), CalibrationProgramParts());
    return app.Run();
}
