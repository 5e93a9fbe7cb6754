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

// Every marked start and end on the rows of a table whose first row shows firstNumber: a line
// across the table's width with ticks at both ends and the labels of every kind that starts or
// ends there, in the mark font right of the table.
void DrawMarkedIntervalsInTable(const MarkedIntervals& marks, std::int32_t firstNumber, int rowHeight,
                                int width, DeviceContext& dc, const QFont& font);
