/*
 * Converts between the stored LogFont records and QFont, in both directions, and builds the
 * screen, small and print fonts from the system database's three stored fonts.
 */
#include "WindowFonts.h"

#include "MulDiv.h"
#include "SystemDatabase.h"

#include <algorithm>
#include <cstdlib>

namespace {
constexpr int PointsPerInch = 72;
}

WindowFonts WindowFonts::FromSystemDatabase(const SystemDatabase& system) {
    WindowFonts fonts;
    fonts.small = FontFromLogFont(system.GetSmallFont());
    fonts.print = FontFromLogFont(system.GetPrintFont());
    fonts.screen = FontFromLogFont(system.GetFont());
    return fonts;
}

QFont FontFromLogFont(const LogFont& logFont) {
    QFont font(QString::fromStdString(logFont.faceName));
    // Negative heights give the character height, positive ones the cell height; the screen font
    // takes either as its pixel size.
    if (logFont.height != 0) {
        // The sign is dropped, so both -16 and 16 give a pixel size of 16.
        font.setPixelSize(std::abs(logFont.height));
    }
    if (logFont.weight > 0) {
        // The stored weight is clamped to 1–1000 before it becomes a Qt weight; 0 or a negative
        // value keeps the default weight.
        font.setWeight(static_cast<QFont::Weight>(std::clamp(logFont.weight, 1, 1000)));
    }
    font.setItalic(logFont.italic != 0);
    font.setUnderline(logFont.underline != 0);
    font.setStrikeOut(logFont.strikeOut != 0);
    return font;
}

LogFont LogFontFromFont(const QFont& font, const LogFont& base, int logPixelsY) {
    LogFont logFont = base;
    // The face name is cut to at most 31 characters.
    logFont.faceName = font.family().left(31).toStdString();
    if (font.pixelSize() > 0) {
        logFont.height = -font.pixelSize();
    } else {
        // A font with a point size is converted to pixels at the screen's resolution: 10 pt at 96
        // pixels per inch is 10 × 96 / 72 ≈ 13.3, giving a height of about -13.
        logFont.height = -MulDiv(static_cast<int>(font.pointSizeF() + 0.5), logPixelsY, PointsPerInch);
    }
    // The width is reset to 0 rather than taken from base.
    logFont.width = 0;
    logFont.weight = font.weight();
    logFont.italic = font.italic() ? 1 : 0;
    logFont.underline = font.underline() ? 1 : 0;
    logFont.strikeOut = font.strikeOut() ? 1 : 0;
    return logFont;
}
