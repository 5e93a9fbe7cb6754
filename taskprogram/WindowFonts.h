#pragma once

#include "SystemRecordsets.h"

#include <QFont>

class SystemDatabase;

// The three fonts of the windows, made together from the stored font: the screen font as it is
// stored, the small font (height and width times 2/3) and the print font (times 3).
struct WindowFonts {
    QFont screen;
    QFont small;
    QFont print;

    // Made in the order small, print, screen, each from its stored form.
    static WindowFonts FromSystemDatabase(const SystemDatabase& system);
};

// A stored font as a font of the screen; a height of 0 keeps the default size.
QFont FontFromLogFont(const LogFont& logFont);
// The stored form of a chosen font, at the screen's resolution. Fields that the font does not
// carry keep the values of base.
LogFont LogFontFromFont(const QFont& font, const LogFont& base, int logPixelsY);
