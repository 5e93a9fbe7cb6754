#pragma once

#include "DrawSurface.h"

#include <QSize>

class TimeAxis;
class ValueAxis;

// Draws the three axes of a graph in their order (the time axis's height is reserved first, then
// the right and the left label widths are measured, the time axis drawn between them, then the
// left and the right value axis). Afterwards the surface origin and the returned size describe
// the plot area.
QSize DrawGraphAxes(DrawSurface& surface, QSize size, TimeAxis& timeAxis, const ValueAxis& leftAxis,
                    const ValueAxis& rightAxis);
