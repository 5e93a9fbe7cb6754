/*
 * Supplies the offline program's string table, pictures rendered from bundled SVG resources and
 * About texts, and gives the shared code its two interval validation text numbers.
 */
#include "OfflineResources.h"

#include "ControlStringIds.h"
#include "ProgramResources.h"

namespace {

constexpr int IntervalBetweenTextId = 227; // "Please enter an interval between %02d:%02d and %02d:%02d"
constexpr int ValidIntervalTextId = 230;   // "Please enter a valid interval (HH:MM)"

} // namespace

const StringTable& OfflineStrings() {
    // Loaded on first use and kept for the program's life.
    static const StringTable table = LoadStringTableResource(QStringLiteral(":/offline/offline.strings"));
    return table;
}

QPixmap OfflineSplashPicture() {
    // The picture functions keep no copy; each call renders again.
    return RenderSvgPicture(QStringLiteral(":/offline/splash.svg"));
}

QPixmap OfflineIcon() {
    return RenderSvgPicture(QStringLiteral(":/offline/icon.svg"));
}

AboutInfo OfflineAboutInfo() {
    return AboutInfo{QStringLiteral("About Offline"),
                     OfflineIcon(),
                     QStringLiteral("Offline Version 2.0"),
                     {QStringLiteral("TarnPC Software"),
                      QStringLiteral("Prepares the Tarn gas monitor for measuring on its own"),
                      QStringLiteral("and brings its logged measurements into a task")}};
}

void InstallOfflineStringIds() {
    ControlStringIds ids;
    // Only the two interval fields are set; the others keep their defaults from ControlStringIds.
    ids.intervalBetween = IntervalBetweenTextId;
    ids.validInterval = ValidIntervalTextId;
    SetControlStringIds(ids);
}
