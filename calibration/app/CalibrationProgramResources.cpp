/*
 * Renders the splash picture and the icon from SVG resources and assembles the About box content,
 * which reuses the same program icon.
 */
#include "CalibrationProgramResources.h"

#include "ProgramResources.h"

QPixmap CalibrationSplashPicture() {
    return RenderSvgPicture(QStringLiteral(":/calibration/splash.svg"));
}

QPixmap CalibrationIcon() {
    return RenderSvgPicture(QStringLiteral(":/calibration/icon.svg"));
}

AboutInfo CalibrationAboutInfo() {
    // Title, icon, a version line, then four lines of text.
    return AboutInfo{QStringLiteral("About Calibration"),
                     CalibrationIcon(),
                     QStringLiteral("Calibration Version 2.0"),
                     {QStringLiteral("TarnPC Software"),
                      QStringLiteral("Calibration of the Tarn gas monitor's filter banks"),
                      QStringLiteral("Calibration runs are stored in the calibration tasks"),
                      QStringLiteral("The manual opens from the Help menu")}};
}
