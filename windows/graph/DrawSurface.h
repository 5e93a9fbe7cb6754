#pragma once

#include "DeviceContext.h"

#include <QFont>
#include <QRect>
#include <string>

// Where a graph element draws: a device context and an origin that the elements move as each one
// takes its share of the picture. Every coordinate an element computes is relative to the origin.
class DrawSurface {
public:
    explicit DrawSurface(DeviceContext& dc) : dc_(dc), markFont_(dc.Font()) {}

    DeviceContext& Dc() { return dc_; }
    const DeviceContext& Dc() const { return dc_; }
    bool IsPrinting() const { return dc_.IsPrinting(); }

    int OriginX() const { return originX_; }
    int OriginY() const { return originY_; }
    void MoveOrigin(int dx, int dy) {
        originX_ += dx;
        originY_ += dy;
    }

    // A size in pixels of the screen on this device (ScaledToDevice).
    int Scaled(int pixels) const;

    // The text in the rectangle (edges relative to the origin, right and bottom excluded), with Qt
    // alignment flags.
    void DrawTextInRect(const std::string& text, int left, int top, int right, int bottom, int flags);
    QSize TextExtent(const std::string& text) const;
    // A line from one point to another (relative to the origin), the end point left out.
    void Line(int x0, int y0, int x1, int y1);
    // The rectangle (relative to the origin) filled with the colour (0xBBGGRR).
    void Fill(int x, int y, int width, int height, std::uint32_t color);

    // The small font of the event marks (the print font when printing), set by the window.
    void SetMarkFont(const QFont& font) { markFont_ = font; }
    const QFont& MarkFont() const { return markFont_; }

private:
    DeviceContext& dc_;
    int originX_ = 0;
    int originY_ = 0;
    QFont markFont_;
};

// A size in pixels of the screen on the device: as is on the screen, scaled by the printer's
// resolution against an 80-dpi screen on a printer.
int ScaledToDevice(const DeviceContext& dc, int pixels);

// The rectangle with the given edges; right and bottom are outside it.
QRect RectFromEdges(int left, int top, int right, int bottom);

// The length of an axis tick: 4 pixels of the screen.
int TickLength(const DrawSurface& surface);
