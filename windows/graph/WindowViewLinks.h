#pragma once

#include <QFont>
#include <functional>

// What a graphic or numeric window asks of its program: the screen font of the windows and
// whether the monitor connection is busy handing out records. Either may be missing (the
// application's default font, never busy).
struct WindowViewLinks {
    std::function<QFont()> screenFont;
    std::function<bool()> connectionBusy;

    QFont ScreenFont() const;
    bool ConnectionBusy() const { return connectionBusy && connectionBusy(); }
};

// The printer's font of a window: the screen font with its pixel height multiplied by the
// printer's LOGPIXELSY / 100.
QFont PrinterFont(const QFont& screenFont, int logPixelsY);
