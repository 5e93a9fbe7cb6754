#pragma once

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPen>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QSize>
#include <QString>
#include <cstdint>
#include <optional>

// How drawing combines with what the device already shows: plain copy, or the inverse of the
// destination (drawing the same shape twice restores the picture; used for drag bands).
enum class RasterOp { Copy, Invert };

// The device that a window draws on: the screen (through the view's off-screen image), a printer
// page or a clipboard picture. Coordinates are device units relative to the viewport origin.
class DeviceContext {
public:
    DeviceContext(QPainter& painter, QSize deviceSize, int logPixelsY, bool printing);

    QPainter& Painter() { return painter_; }
    bool IsPrinting() const { return printing_; }
    int LogPixelsY() const { return logPixelsY_; }
    // Width and height of the device in device units (a printer: the printable page).
    int HorzRes() const { return deviceSize_.width(); }
    int VertRes() const { return deviceSize_.height(); }

    QPoint ViewportOrigin() const { return origin_; }
    void SetViewportOrigin(QPoint origin);

    RasterOp GetRasterOp() const { return rasterOp_; }
    void SetRasterOp(RasterOp op);

    void SelectFont(const QFont& font);
    const QFont& Font() const { return font_; }
    void SelectPen(const QPen& pen);
    void SetTextColor(const QColor& color) { textColor_ = color; }
    // Text is drawn on an opaque background of this colour unless the background is transparent.
    void SetBackgroundColor(const QColor& color) { backgroundColor_ = color; }
    void SetTransparentBackground(bool transparent) { transparentBackground_ = transparent; }

    void FillSolidRect(const QRect& rect, const QColor& color);
    // Inverts the rectangle whatever the raster operation.
    void InvertRect(const QRect& rect);
    void MoveTo(QPoint point) { position_ = point; }
    // A line with the selected pen from the current position to the point (the point itself is
    // not drawn); the point becomes the current position.
    void LineTo(QPoint point);
    // Text in a rectangle with Qt alignment flags (Qt::AlignLeft, AlignRight, AlignHCenter,
    // AlignVCenter, Qt::TextDontClip).
    void DrawText(const QString& text, const QRect& rect, int flags);
    void TextOut(QPoint point, const QString& text);
    QSize TextExtent(const QString& text) const;

    // Limits drawing to the rectangle (intersected with the current limit); ResetClip lifts it.
    void IntersectClip(const QRect& rect);
    void ResetClip();
    // Keeps every later drawing inside the region, as a repaint of part of a window does: clipping
    // narrows it, ResetClip returns to it, and only LiftDrawingLimit ends it. The region is in the
    // coordinates of the drawing (the viewport origin as it stands).
    void LimitDrawing(const QRegion& region);
    void LiftDrawingLimit();

private:
    void ApplyOrigin();

    QPainter& painter_;
    QSize deviceSize_;
    int logPixelsY_;
    bool printing_;
    QPoint origin_;
    RasterOp rasterOp_ = RasterOp::Copy;
    QFont font_;
    QPen pen_;
    QColor textColor_ = Qt::black;
    QColor backgroundColor_ = Qt::white;
    bool transparentBackground_ = false;
    QPoint position_;
    std::optional<QRegion> limit_;
};

// A colour given as a 32-bit value 0x00BBGGRR, the form the stored settings and the drawing code
// use (0x800000 is navy).
QColor ColorFromValue(std::uint32_t value);
