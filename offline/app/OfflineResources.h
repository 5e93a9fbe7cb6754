#pragma once

#include "AboutDialog.h"
#include "StringTable.h"

#include <QPixmap>

// The resources of the offline program: its string table, the splash picture, the program icon
// (icon 128) and the texts of its About box.
const StringTable& OfflineStrings();
QPixmap OfflineSplashPicture();
QPixmap OfflineIcon();
AboutInfo OfflineAboutInfo();

// Points the shared code at the offline program's numbers of the texts it loads.
void InstallOfflineStringIds();
