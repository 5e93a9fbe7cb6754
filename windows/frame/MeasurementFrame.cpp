/*
 * Places measurement frames on creation, either from the layout store's current row while it
 * restores or as a new window sized to the area. It tracks the normal rectangle through move and
 * resize events, so a maximized or minimized frame can still store where it sits when normal.
 */
#include "MeasurementFrame.h"

#include "WindowLayoutStore.h"

#include <QMdiArea>
#include <algorithm>

MeasurementFrame::MeasurementFrame() {
    // The activation order in the pool is what GetZOrderIndex, and so the stored ID, reports.
    connect(this, &QMdiSubWindow::aboutToActivate, this, [this] { MoveToFront(); });
}

void MeasurementFrame::OnFrameCreated() {
    if (TakeStoredPlacement(true)) {
        ApplyStoredShowState(true);
        return;
    }
    // A new window takes a good part of the area, where the area placed it while it was smaller,
    // but never beyond the area's edges.
    if (const QMdiArea* area = mdiArea()) {
        // For a viewport of 800x600 this gives 600x450, unless the minimum size hint is larger.
        resize((area->viewport()->size() * 3 / 4).expandedTo(minimumSizeHint()));
    }
    KeepInsideArea();
}

void MeasurementFrame::KeepInsideArea() {
    const QMdiArea* area = mdiArea();
    if (area == nullptr) {
        return;
    }
    const QSize room = area->viewport()->size();
    QRect rect = geometry();
    if (!IsFixedSize()) {
        rect.setSize(rect.size().boundedTo(room).expandedTo(minimumSize()));
    }
    // In a room 800 wide, a frame 300 wide at 600 moves to 500; a frame wider than the room goes
    // to 0.
    rect.moveLeft(std::clamp(rect.left(), 0, std::max(0, room.width() - rect.width())));
    rect.moveTop(std::clamp(rect.top(), 0, std::max(0, room.height() - rect.height())));
    setGeometry(rect);
}

bool MeasurementFrame::TakeStoredPlacement(bool withSize) {
    const WindowLayoutStore& store = GetWindowLayoutStore();
    if (!store.IsRestoring()) {
        return false;
    }
    LoadPlacement(store);
    if (withSize) {
        setGeometry(GetRect());
    } else {
        move(GetRect().topLeft());
    }
    // Recorded at once, because a stored minimized or maximized state applied next stops
    // RememberNormalRect from recording it.
    normalRect_ = geometry();
    return true;
}

void MeasurementFrame::ApplyStoredShowState(bool maximizeAllowed) {
    if (maximizeAllowed && (GetStyle() & MaximizedStyle) != 0) {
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
    // Falls back to the current geometry while no normal rectangle has been recorded.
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
