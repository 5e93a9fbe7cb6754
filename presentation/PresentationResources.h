#pragma once

#include "AboutDialog.h"
#include "StringTable.h"

#include <QPixmap>

// The resources of the presentation program: its string table, the splash picture, the program
// icon and the texts of its About box.
const StringTable& PresentationStrings();
QPixmap PresentationSplashPicture();
QPixmap PresentationIcon();
AboutInfo PresentationAboutInfo();
