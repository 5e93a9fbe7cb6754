/*
 * Reserves the time axis's height, lets the value axes' label widths fix its pixel range, then has
 * each axis draw itself and trim the size and origin it is handed.
 */
#include "GraphLayout.h"

#include "TimeAxis.h"
#include "ValueAxis.h"

QSize DrawGraphAxes(DrawSurface& surface, QSize size, TimeAxis& timeAxis, const ValueAxis& leftAxis,
                    const ValueAxis& rightAxis) {
    const QSize reserved = timeAxis.ReserveTimeAxisHeight(surface, size.width(), size.height());
    const int rightWidth = rightAxis.GetLabelWidth(surface, reserved);
    const int leftWidth = leftAxis.GetLabelWidth(surface, reserved);
    timeAxis.SetPixelRange(leftWidth, reserved.width() - rightWidth);
    timeAxis.DrawTimeAxis(surface, size);
    leftAxis.DrawValueAxis(surface, size);
    rightAxis.DrawValueAxis(surface, size);
    return size;
}
