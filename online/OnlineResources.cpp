/*
 * Loads the online program's strings, pictures and About texts from Qt resources.
 */
#include "OnlineResources.h"

#include "ProgramResources.h"

const StringTable& OnlineStrings() {
    // The table is loaded once, on the first call, and kept for the rest of the program's life.
    static const StringTable table = LoadStringTableResource(QStringLiteral(":/online/online.strings"));
    return table;
}

QPixmap OnlineSplashPicture() {
    // Each call renders the picture anew; nothing is cached.
    return RenderSvgPicture(QStringLiteral(":/online/splash.svg"));
}

QPixmap OnlineIcon() {
    return RenderSvgPicture(QStringLiteral(":/online/icon.svg"));
}

AboutInfo OnlineAboutInfo() {
    // OnlineIcon renders the icon again for the About box.
    return AboutInfo{QStringLiteral("About Online"),
                     OnlineIcon(),
                     QStringLiteral("Online Version 2.0"),
                     {QStringLiteral("TarnPC Software"),
                      QStringLiteral("Live measurement with the Tarn gas monitor"),
                      QStringLiteral("Measurements are stored in the task databases"),
                      QStringLiteral("The manual opens from the Help menu")}};
}
