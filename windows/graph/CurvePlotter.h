#pragma once

#include "DrawSurface.h"
#include "GraphElement.h"

#include <QPen>
#include <QSize>
#include <cstdint>
#include <functional>
#include <vector>

class CurveEntry;
class MeasRecord;
class WindowData;
class WindowSettings;

// Draws the curves of a graphic window into its plot area from the window's kept records, and
// the marks of every record's events. Gaps appear where a value is missing, a sequence stop
// breaks every curve, and a segment whose two ends lie beyond the same end of its axis is left
// out.
class CurvePlotter : public GraphElement {
public:
    // Whether the window shows events of a category; the online program shows every event.
    using EventVisibility = std::function<bool(const WindowSettings& settings, int category)>;

    CurvePlotter();

    void SetPlotContext(const WindowSettings* settings, WindowData* data,
                        const std::vector<CurveEntry>* curves);
    void SetEventVisibility(EventVisibility test) { visible_ = std::move(test); }

    // Draws into the plot area (size from the surface origin). lastNumber is raised to the number
    // of the last record drawn. cursorX1 -1 draws everything; else only the segments whose x range
    // holds cursorX1 or cursorX2 (the columns a cursor marker was erased from); events are drawn
    // for every record.
    void DrawCurves(DrawSurface& surface, QSize size, std::int32_t& lastNumber, int cursorX1, int cursorX2);
    // The marks of the record's events; notes whether the record stopped the sequence.
    void DrawEvents(const MeasRecord& record, int width, int height, DrawSurface& surface);
    bool IsAfterStop() const { return afterStop_; }

    // The record's x in a plot area of that width.
    int RecordX(const MeasRecord& record, int width) const;

private:
    bool Shows(int category) const { return !visible_ || visible_(*settings_, category); }

    bool afterStop_ = false;
    const WindowSettings* settings_ = nullptr;
    WindowData* data_ = nullptr;
    const std::vector<CurveEntry>* curves_ = nullptr;
    EventVisibility visible_;
};

// The pen of a curve or legend sample: the pen style 0-4 (solid, dash, dot, dash-dot,
// dash-dot-dot), width 1, the colour (0xBBGGRR). No pen for an unknown style.
std::optional<QPen> CurvePen(int penStyle, std::uint32_t color);
