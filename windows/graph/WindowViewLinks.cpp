/*
 * Resolves a window's screen font, the application font when no callback is set, and builds the
 * printer font by scaling the screen font's pixel height, never below 1.
 */
#include "WindowViewLinks.h"

#include "MulDiv.h"

#include <QApplication>
#include <QFontMetrics>
#include <algorithm>

namespace {

int PixelHeight(const QFont& font) {
    if (font.pixelSize() > 0) {
        return font.pixelSize();
    }
    return std::max(1, QFontMetrics(font).height());
}

} // namespace

QFont WindowViewLinks::ScreenFont() const {
    return screenFont ? screenFont() : QApplication::font();
}

QFont PrinterFont(const QFont& screenFont, int logPixelsY) {
    QFont font = screenFont;
    font.setPixelSize(std::max(1, ScaleFontHeightToPrinter(PixelHeight(screenFont), logPixelsY)));
    return font;
}
