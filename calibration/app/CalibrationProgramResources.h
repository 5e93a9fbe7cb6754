#pragma once

#include "AboutDialog.h"

#include <QPixmap>

// The calibration program's splash picture, program icon and the texts of its About box.
QPixmap CalibrationSplashPicture();
QPixmap CalibrationIcon();
AboutInfo CalibrationAboutInfo();
