/*
 * Hands out the presentation program's resources from their Qt resource paths.
 */
#include "PresentationResources.h"

#include "ProgramResources.h"

// The table is loaded on the first call only; later calls return the same object.
const StringTable& PresentationStrings() {
    static const StringTable table =
        LoadStringTableResource(QStringLiteral(":/presentation/presentation.strings"));
    return table;
}

// The pictures are rendered anew on every call.
QPixmap PresentationSplashPicture() {
    return RenderSvgPicture(QStringLiteral(":/presentation/splash.svg"));
}

QPixmap PresentationIcon() {
    return RenderSvgPicture(QStringLiteral(":/presentation/icon.svg"));
}

// Builds the About box contents from the program icon and fixed texts.
AboutInfo PresentationAboutInfo() {
    return AboutInfo{QStringLiteral("About Presentation"),
                     PresentationIcon(),
                     QStringLiteral("Presentation Version 2.0"),
                     {QStringLiteral("TarnPC Software"),
                      QStringLiteral("Stored measurement tasks shown, printed and exported"),
                      QStringLiteral("No gas monitor is needed"),
                      QStringLiteral("The manual opens from the Help menu")}};
}
