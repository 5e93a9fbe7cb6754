#pragma once

#include <QFont>
#include <cstdint>

class DeviceContext;
class DrawSurface;
class MarkedIntervals;
class WindowSettings;

inline constexpr std::uint32_t MarkColor = 0x008000;

// Every marked start and end inside a graph's plot area (the surface origin at its top left, the
// size given): a line over the plot's height with a small tick near its foot and the kind's label
// above the plot, at the x of the record's number or time on the window's range.
void DrawMarkedIntervalsInGraph(const MarkedIntervals& marks, int plotWidth, int plotHeight,
                                const WindowSettings& settings, DrawSurface& surface);

// The measurements whose rows a table shows, the first one in its first row; none when last lies
// before first.
struct TableRows {
    std::int32_t first;
    std::int32_t last;
};

// Every marked start and end on the rows of a table: a line across the table's width with ticks
// at both ends and the labels of every kind that starts or ends there, in the mark font right of
// the table. A start lies on the top edge of its measurement's row, an end on the bottom edge; a
// mark whose line would not lie on the edge of a row the table shows (the table shows none, or
// the mark lies before the first row or after the last) is not drawn.
void DrawMarkedIntervalsInTable(const MarkedIntervals& marks, TableRows rows, int rowHeight, int width,
                                DeviceContext& dc, const QFont& font);
