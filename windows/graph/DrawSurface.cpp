/*
 * Draws through a device context with every coordinate shifted by the surface origin, and scales
 * screen pixel sizes for printers.
 */
#include "DrawSurface.h"

#include "MulDiv.h"

namespace {

constexpr int TickPixels = 4;

} // namespace

int DrawSurface::Scaled(int pixels) const {
    return ScaledToDevice(dc_, pixels);
}

void DrawSurface::DrawTextInRect(const std::string& text, int left, int top, int right, int bottom,
                                 int flags) {
    dc_.DrawText(QString::fromStdString(text),
                 RectFromEdges(left + originX_, top + originY_, right + originX_, bottom + originY_), flags);
}

QSize DrawSurface::TextExtent(const std::string& text) const {
    return dc_.TextExtent(QString::fromStdString(text));
}

void DrawSurface::Line(int x0, int y0, int x1, int y1) {
    dc_.MoveTo(QPoint(x0 + originX_, y0 + originY_));
    dc_.LineTo(QPoint(x1 + originX_, y1 + originY_));
}

void DrawSurface::Fill(int x, int y, int width, int height, std::uint32_t color) {
    // Normalizing lets a negative width or height fill leftwards or upwards from the point.
    dc_.FillSolidRect(QRect(x + originX_, y + originY_, width, height).normalized(), ColorFromValue(color));
}

int ScaledToDevice(const DeviceContext& dc, int pixels) {
    return dc.IsPrinting() ? ScaleToDevice(pixels, dc.LogPixelsY()) : pixels;
}

QRect RectFromEdges(int left, int top, int right, int bottom) {
    // QRect's bottom-right corner is inclusive, so one is taken off each edge: edges 0, 0, 10, 5
    // give a rectangle 10 wide and 5 high.
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

int TickLength(const DrawSurface& surface) {
    return surface.Scaled(TickPixels);
}
