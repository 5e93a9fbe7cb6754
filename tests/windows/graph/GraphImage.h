#pragma once

#include "DeviceContext.h"
#include "DrawSurface.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstdint>
#include <cstdlib>

// A white off-screen picture with a device context and a drawing surface on it, as a window
// draws; printing pictures have the printer's resolution.
class GraphImage {
public:
    GraphImage(int width, int height, bool printing = false, int logPixelsY = 96)
        : image(width, height, QImage::Format_RGB32), painter(Fill(image)),
          dc(painter, QSize(width, height), logPixelsY, printing), surface(dc) {
        // Plain text pixels, so colours can be compared exactly.
        painter.setRenderHint(QPainter::TextAntialiasing, false);
    }

    std::uint32_t Pixel(int x, int y) const { return ValueOf(image.pixelColor(x, y)); }
    bool IsWhite(int x, int y) const { return Pixel(x, y) == 0xFFFFFF; }
    // Whether a pixel of that colour (each channel within the tolerance) lies in the rectangle
    // (edges included).
    bool HasColor(std::uint32_t color, int left, int top, int right, int bottom, int tolerance = 0) const {
        for (int y = std::max(top, 0); y <= std::min(bottom, image.height() - 1); ++y) {
            for (int x = std::max(left, 0); x <= std::min(right, image.width() - 1); ++x) {
                if (Near(Pixel(x, y), color, tolerance)) {
                    return true;
                }
            }
        }
        return false;
    }
    bool AllWhite(int left, int top, int right, int bottom) const {
        for (int y = std::max(top, 0); y <= std::min(bottom, image.height() - 1); ++y) {
            for (int x = std::max(left, 0); x <= std::min(right, image.width() - 1); ++x) {
                if (!IsWhite(x, y)) {
                    return false;
                }
            }
        }
        return true;
    }

    // 0xBBGGRR, the form the drawing code uses.
    static std::uint32_t ValueOf(const QColor& color) {
        return std::uint32_t(color.red()) | std::uint32_t(color.green()) << 8 |
               std::uint32_t(color.blue()) << 16;
    }

    QImage image;
    QPainter painter;
    DeviceContext dc;
    DrawSurface surface;

private:
    static bool Near(std::uint32_t a, std::uint32_t b, int tolerance) {
        for (int shift = 0; shift < 24; shift += 8) {
            if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance) {
                return false;
            }
        }
        return true;
    }
    static QImage* Fill(QImage& image) {
        image.fill(Qt::white);
        return &image;
    }
};
