/*
 * Decides how each event type is marked, then draws the marks: labelled lines with text above a
 * graph, text beside a row, and filled triangles. GetEventMarkStyle supplies the kind, category,
 * colour and text that the drawers use. The triangle helpers share one fill routine that restores
 * the painter's pen and brush.
 */
#include "EventMarks.h"

#include "MeasRecord.h"

#include <QPolygon>
#include <array>

namespace {

constexpr int TriangleSize = 3;
constexpr int ListTriangleSize = 5;
constexpr int MarkHalfWidth = 100;
constexpr int MarkHeight = 100;

void FillTriangle(QPainter& painter, const std::array<QPoint, 3>& corners, std::uint32_t color) {
    const QPen pen = painter.pen();
    const QBrush brush = painter.brush();
    painter.setPen(QPen(ColorFromValue(color), 1));
    painter.setBrush(ColorFromValue(color));
    painter.drawPolygon(corners.data(), static_cast<int>(corners.size()), Qt::OddEvenFill);
    painter.setPen(pen);
    painter.setBrush(brush);
}

int DeviceTriangleSize(const DeviceContext& dc) {
    return ScaledToDevice(dc, TriangleSize);
}

} // namespace

// The category is what the window's visibility test is asked about. Sequence events get -1 because
// their ticks are drawn without that test. A mark event's text is its own character.
EventMarkStyle GetEventMarkStyle(const MeasEvent& event) {
    using K = EventMarkStyle::Kind;
    switch (event.GetEventType()) {
    case EventUser:
        return {K::Line, 0, 0xC00000, "U"};
    case EventNewAirPressure:
        return {K::Line, 1, 0x00C000, "N"};
    case EventAlarm:
        return {K::AlarmTriangle, 2, AlarmMarkColor, {}};
    case EventMark:
        return {K::Line, 3, 0xC000FF, std::string(1, event.GetMarkChar())};
    case EventSequenceStarted:
    case EventSequenceStopped:
        return {K::SequenceTick, -1, SequenceMarkColor, {}};
    case EventPowerFailure:
        return {K::Line, 4, 0xC000FF, "P"};
    case EventMonitorWarning:
        return {K::Line, 4, 0xC000FF, "W"};
    case EventNotComputable:
        return {K::Line, 4, 0x000000, "B"};
    case EventFilterAlignment:
        return {K::Line, 4, 0x000000, "F"};
    default:
        return {};
    }
}

void DrawGraphEventMark(const std::string& text, std::uint32_t color, int x, int width, int height,
                        DrawSurface& surface) {
    DeviceContext& dc = surface.Dc();
    // The clip is lifted so the label above the plot's top edge is not cut off. Afterwards it is
    // narrowed to the plot area, starting one column right of the origin.
    dc.ResetClip();
    dc.SetTransparentBackground(true);
    const QFont previous = dc.Font();
    dc.SelectFont(surface.MarkFont());
    dc.SetTextColor(ColorFromValue(color));
    const int halfWidth = surface.Scaled(MarkHalfWidth);
    // The box spans Scaled(100) to each side of x and ends at the plot's top; aligned to the
    // bottom, the label sits just above the line.
    surface.DrawTextInRect(text, x - halfWidth, -surface.Scaled(MarkHeight), x + halfWidth, 0,
                           Qt::AlignHCenter | Qt::AlignBottom | Qt::TextSingleLine);
    dc.SelectFont(previous);
    dc.IntersectClip(RectFromEdges(surface.OriginX() + 1, surface.OriginY(), surface.OriginX() + width,
                                   surface.OriginY() + height));
}

void DrawRowEventMark(const std::string& text, std::uint32_t color, int x, int y, DeviceContext& dc,
                      const QFont& font) {
    dc.SetBackgroundColor(Qt::white);
    const QFont previous = dc.Font();
    dc.SelectFont(font);
    dc.SetTextColor(ColorFromValue(color));
    // The text starts 5 pixels right of x, in a box 200 high centred on y, so it is centred on the
    // row.
    dc.DrawText(QString::fromStdString(text), RectFromEdges(x + 5, y - 99, x + 200, y + 101),
                Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine);
    dc.SelectFont(previous);
    dc.SetTextColor(Qt::black);
}

void DrawDownTriangle(DrawSurface& surface, int x, int y, std::uint32_t color) {
    const int s = DeviceTriangleSize(surface.Dc());
    x += surface.OriginX();
    y += surface.OriginY();
    // The apex is at the point and the base is s pixels above it, so the triangle points down at
    // the value.
    FillTriangle(surface.Dc().Painter(), {QPoint(x, y), QPoint(x - s, y - s), QPoint(x + s, y - s)}, color);
}

void DrawLeftTriangle(DeviceContext& dc, int x, int y, std::uint32_t color) {
    const int s = DeviceTriangleSize(dc);
    FillTriangle(dc.Painter(), {QPoint(x, y), QPoint(x + s, y - s), QPoint(x + s, y + s)}, color);
}

void DrawListTriangle(DeviceContext& dc, int x, int y, std::uint32_t color) {
    // List triangles keep a fixed size and are not scaled for printers.
    const int s = ListTriangleSize;
    FillTriangle(dc.Painter(), {QPoint(x, y), QPoint(x - s, y - s), QPoint(x + s, y - s)}, color);
}
