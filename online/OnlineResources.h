#pragma once

#include "AboutDialog.h"
#include "StringTable.h"

#include <QPixmap>

// The resources of the online program: its string table, the splash picture (bitmap 102), the
// program icon (icon 128) and the texts of its About box.
const StringTable& OnlineStrings();
QPixmap OnlineSplashPicture();
QPixmap OnlineIcon();
AboutInfo OnlineAboutInfo();
