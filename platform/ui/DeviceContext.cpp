/*
 * Wraps a QPainter with its own state: viewport origin, raster operation, font, pen, text colours,
 * current position and an optional lasting clip region. Line, text and fill calls set the painter
 * from this state when they draw. LimitDrawing sets a base clip that ResetClip returns to and only
 * LiftDrawingLimit removes.
 */
#include "DeviceContext.h"

#include <QFontMetrics>
#include <algorithm>
#include <cstdlib>

DeviceContext::DeviceContext(QPainter& painter, QSize deviceSize, int logPixelsY, bool printing)
    : painter_(painter), deviceSize_(deviceSize), logPixelsY_(logPixelsY), printing_(printing),
      font_(painter.font()), pen_(painter.pen()) {}

void DeviceContext::SetViewportOrigin(QPoint origin) {
    origin_ = origin;
    ApplyOrigin();
}

void DeviceContext::ApplyOrigin() {
    // This replaces the painter's whole transform with a plain translation, so any scaling set on
    // the painter beforehand is lost.
    painter_.setTransform(QTransform::fromTranslate(origin_.x(), origin_.y()));
}

void DeviceContext::SetRasterOp(RasterOp op) {
    rasterOp_ = op;
    // Invert uses NOT of the destination, so drawing the same shape twice gives back the original
    // pixels.
    painter_.setCompositionMode(op == RasterOp::Invert ? QPainter::RasterOp_NotDestination
                                                       : QPainter::CompositionMode_SourceOver);
}

void DeviceContext::SelectFont(const QFont& font) {
    font_ = font;
    painter_.setFont(font);
}

void DeviceContext::SelectPen(const QPen& pen) {
    // The pen is only stored here. LineTo applies it when it draws, and DrawText sets the painter
    // pen to the text colour instead.
    pen_ = pen;
}

void DeviceContext::FillSolidRect(const QRect& rect, const QColor& color) {
    painter_.fillRect(rect, color);
}

void DeviceContext::InvertRect(const QRect& rect) {
    // The current composition mode is saved and restored, so a RasterOp set earlier still holds
    // after the inversion.
    const QPainter::CompositionMode mode = painter_.compositionMode();
    painter_.setCompositionMode(QPainter::RasterOp_NotDestination);
    painter_.fillRect(rect, Qt::black);
    painter_.setCompositionMode(mode);
}

void DeviceContext::LineTo(QPoint point) {
    const QPoint delta = point - position_;
    // Steps is the longer axis in device units. A zero-length move draws nothing but still updates
    // the current position.
    const int steps = std::max(std::abs(delta.x()), std::abs(delta.y()));
    if (steps > 0) {
        // The end point itself is left out, as the drawing code of the windows expects.
        const QPoint last(position_.x() + delta.x() * (steps - 1) / steps,
                          position_.y() + delta.y() * (steps - 1) / steps);
        QPen pen = pen_;
        // A square cap reaches the endpoint pixel of the shortened line, so a one-step line still
        // marks its start pixel.
        pen.setCapStyle(Qt::SquareCap);
        painter_.setPen(pen);
        painter_.drawLine(QLine(position_, last));
    }
    position_ = point;
}

void DeviceContext::DrawText(const QString& text, const QRect& rect, int flags) {
    painter_.setPen(textColor_);
    // The background mode is set on every call, so the last SetTransparentBackground holds for all
    // later text.
    painter_.setBackgroundMode(transparentBackground_ ? Qt::TransparentMode : Qt::OpaqueMode);
    painter_.setBackground(backgroundColor_);
    painter_.drawText(rect, flags, text);
}

void DeviceContext::TextOut(QPoint point, const QString& text) {
    const QSize extent = TextExtent(text);
    DrawText(text, QRect(point, extent), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip);
}

QSize DeviceContext::TextExtent(const QString& text) const {
    // The metrics are taken for the painter's device, so on a printer the extent is in printer
    // units rather than screen pixels.
    const QFontMetrics metrics(font_, painter_.device());
    return QSize(metrics.horizontalAdvance(text), metrics.height());
}

void DeviceContext::IntersectClip(const QRect& rect) {
    painter_.setClipRect(rect, Qt::IntersectClip);
}

void DeviceContext::ResetClip() {
    // With a drawing limit in place, clipping returns to that region instead of being switched
    // off.
    if (limit_) {
        painter_.setClipRegion(*limit_);
    } else {
        painter_.setClipping(false);
    }
}

void DeviceContext::LimitDrawing(const QRegion& region) {
    limit_ = region;
    painter_.setClipRegion(region);
}

void DeviceContext::LiftDrawingLimit() {
    limit_.reset();
    painter_.setClipping(false);
}

QColor ColorFromValue(std::uint32_t value) {
    // The low byte is red and the third byte is blue. For example, 0x800000 gives red 0, green 0,
    // blue 0x80.
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}
