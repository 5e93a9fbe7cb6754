#include "MeasurementFrame.h"

#include "WindowLayoutStore.h"

MeasurementFrame::MeasurementFrame() {
    connect(this, &QMdiSubWindow::aboutToActivate, this, [this] { MoveToFront(); });
}

void MeasurementFrame::OnFrameCreated() {
    const WindowLayoutStore& store = GetWindowLayoutStore();
    if (!store.IsRestoring()) {
        return;
    }
    LoadPlacement(store);
    setGeometry(GetRect());
    normalRect_ = GetRect();
    if ((GetStyle() & MaximizedStyle) != 0) {
        setWindowState(windowState() | Qt::WindowMaximized);
    } else if ((GetStyle() & MinimizedStyle) != 0) {
        setWindowState(windowState() | Qt::WindowMinimized);
    }
}

void MeasurementFrame::StoreFramePlacement(WindowLayoutStore& store) const {
    std::int32_t style = 0;
    if (isMaximized()) {
        style = MaximizedStyle;
    } else if (isMinimized()) {
        style = MinimizedStyle;
    }
    store.SetStoredPlacement(GetZOrderIndex(), style, NormalRect());
}

QRect MeasurementFrame::NormalRect() const {
    return (isMaximized() || isMinimized()) && normalRect_.isValid() ? normalRect_ : geometry();
}

void MeasurementFrame::moveEvent(QMoveEvent* event) {
    ChildFrame::moveEvent(event);
    RememberNormalRect();
}

void MeasurementFrame::resizeEvent(QResizeEvent* event) {
    ChildFrame::resizeEvent(event);
    RememberNormalRect();
}

void MeasurementFrame::RememberNormalRect() {
    if (!isMaximized() && !isMinimized()) {
        normalRect_ = geometry();
    }
}
