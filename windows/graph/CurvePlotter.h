#pragma once

#include "CurveTrace.h"
#include "DrawSurface.h"
#include "GraphElement.h"
#include "MeasRecord.h"
#include "UnitsDisplay.h"

#include <QPen>
#include <QSize>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class CurveEntry;
class WindowData;
class WindowSettings;

// Draws the curves of a graphic window into its plot area from the window's kept records, and
// the marks of every record's events. Gaps appear where a value is missing, a sequence stop
// breaks every curve, and a segment whose two ends lie beyond the same end of its axis is left
// out. The lines and the records with events are kept between drawings: as long as the records,
// the plot size, the range, the axes, the curves and the units stay the same, a redraw (and a
// cursor redraw) costs in proportion to the lines, not the records.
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
    // meets the columns from reach left to reach right of cursorX1 or cursorX2 (where a cursor mark
    // was erased: its line and the tick at its top); events are drawn for every record.
    void DrawCurves(DrawSurface& surface, QSize size, std::int32_t& lastNumber, int cursorX1, int cursorX2,
                    int reach = 0);
    // The marks of the record's events; notes whether the record stopped the sequence.
    void DrawEvents(const MeasRecord& record, int width, int height, DrawSurface& surface);
    bool IsAfterStop() const { return afterStop_; }

    // The record's x in a plot area of that width.
    int RecordX(const MeasRecord& record, int width) const;
    // Whether the x of the records, as last drawn, never falls from one record to the next (false
    // when it is not known for the records kept now).
    bool XNeverFalls() const;

private:
    // The range's ends as the x positions are computed from them, taken once per drawing.
    struct XRange {
        double start;
        double end;
    };
    // What the curve lines depend on, besides the pens.
    struct CurveKey {
        int filter;
        UnitCode unit;
        double minimum;
        double maximum;
        friend bool operator==(const CurveKey&, const CurveKey&) = default;
    };
    struct PictureKey {
        const WindowData* data = nullptr;
        std::uint64_t generation = 0;
        int width = 0;
        int height = 0;
        bool numberMode = false;
        double start = 0.0;
        double end = 0.0;
        std::vector<CurveKey> curves;
        DisplayUnitSettings units;
        bool operator==(const PictureKey& other) const;
    };
    // The lines of every curve and the records that carry events, with their x.
    struct Picture {
        PictureKey key;
        std::vector<std::vector<CurveTrace::Line>> lines;
        std::vector<std::pair<MeasRecord, int>> marked;
        std::int32_t lastNumber = 0;
        bool xNeverFalls = true;
    };

    XRange CurrentXRange() const;
    int RecordX(const MeasRecord& record, int width, const XRange& range) const;
    PictureKey MakeKey(QSize size) const;
    // One pass over the records from the first one (already read).
    void Trace(Picture& picture) const;
    void DrawEventsAt(const MeasRecord& record, int x, int width, int height, DrawSurface& surface);
    bool Shows(int category) const { return !visible_ || visible_(*settings_, category); }

    std::optional<Picture> picture_;
    bool afterStop_ = false;
    const WindowSettings* settings_ = nullptr;
    WindowData* data_ = nullptr;
    const std::vector<CurveEntry>* curves_ = nullptr;
    EventVisibility visible_;
};

// The pen of a curve or legend sample: the pen style 0-4 (solid, dash, dot, dash-dot,
// dash-dot-dot), the colour (0xBBGGRR) and the width in pixels of the device (one pixel of the
// screen, scaled for a printer). No pen for an unknown style.
std::optional<QPen> CurvePen(int penStyle, std::uint32_t color, int width);
