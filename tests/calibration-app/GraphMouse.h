#pragma once

#include "CGraphView.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <chrono>

// A mouse event of the left button on the graph's plot at the x of the measurement.
inline void MouseOnGraph(CGraphView& view, QEvent::Type type, int number) {
    MeasRecord record;
    record.SetNumber(number);
    const QRect plot = view.PlotRect();
    const QPoint point(plot.left() + view.RecordX(record), plot.center().y());
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, point, view.viewport()->mapToGlobal(point), Qt::LeftButton, buttons, {});
    QCoreApplication::sendEvent(view.viewport(), &event);
}

// Drags the graph's cursors from one measurement to another, as the user does with the mouse (the
// window activated long enough ago for a press to set a cursor).
inline void DragGraphCursors(CGraphView& view, int from, int to) {
    view.SetActivationTime(std::chrono::steady_clock::now() - std::chrono::seconds(10));
    MouseOnGraph(view, QEvent::MouseButtonPress, from);
    MouseOnGraph(view, QEvent::MouseMove, to);
    MouseOnGraph(view, QEvent::MouseButtonRelease, to);
    QCoreApplication::processEvents();
}
