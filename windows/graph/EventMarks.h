#pragma once

#include "DrawSurface.h"

#include <QFont>
#include <cstdint>
#include <optional>
#include <string>

class MeasEvent;

// How a graph marks an event of a measurement: a coloured line over the plot's height with a
// letter above it, a triangle on the curves (alarms) or a grey line with a small tick (sequence
// start and stop). Colours are 0xBBGGRR.
struct EventMarkStyle {
    enum Kind { Line, AlarmTriangle, SequenceTick, Nothing };
    Kind kind = Nothing;
    // The argument of the window's event-visibility test; sequence ticks are always shown.
    int category = -1;
    std::uint32_t color = 0;
    std::string text;
};

EventMarkStyle GetEventMarkStyle(const MeasEvent& event);

inline constexpr std::uint32_t AlarmMarkColor = 0x0000FF;
inline constexpr std::uint32_t SequenceMarkColor = 0x808080;

// The mark's text centred just above the plot area at x; the clip region is lifted for it and
// set to the plot area (width × height from the origin) again afterwards.
void DrawGraphEventMark(const std::string& text, std::uint32_t color, int x, int width, int height,
                        DrawSurface& surface);
// The mark's text left-aligned 5 pixels right of x, vertically centred on y, in device units.
void DrawRowEventMark(const std::string& text, std::uint32_t color, int x, int y, DeviceContext& dc,
                      const QFont& font);

// Filled triangles of 3 screen pixels (scaled on a printer) with the tip at (x, y): pointing down
// (relative to the surface origin), pointing left (device units); the list triangle is 5 pixels
// on every device.
void DrawDownTriangle(DrawSurface& surface, int x, int y, std::uint32_t color);
void DrawLeftTriangle(DeviceContext& dc, int x, int y, std::uint32_t color);
void DrawListTriangle(DeviceContext& dc, int x, int y, std::uint32_t color);
