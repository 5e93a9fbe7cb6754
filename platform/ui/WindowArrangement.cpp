#include "WindowArrangement.h"

#include "ChildFrame.h"
#include "View.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>
#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// A resizable window's share of the area when cascaded.
constexpr int CascadeShareNumerator = 3;
constexpr int CascadeShareDenominator = 4;
// The width to height of a usual window, which tiled cells come near where they can.
constexpr double UsualAspect = 4.0 / 3.0;

// Moves the rectangle right and down as far as needed, then left and up, to lie inside the area;
// a rectangle larger than the area keeps its top left corner in it.
QRect KeptInside(QRect rect, QSize area) {
    rect.moveLeft(std::clamp(rect.left(), 0, std::max(0, area.width() - rect.width())));
    rect.moveTop(std::clamp(rect.top(), 0, std::max(0, area.height() - rect.height())));
    return rect;
}

// The number of columns whose cells give every window its minimum and come nearest to the shape
// of a usual window (4:3); without such a count, the one whose cells come closest to the minimum.
int TileColumns(QSize room, int count, QSize needed) {
    int best = 1;
    double bestFit = -1.0;
    int bestHolding = 0;
    double bestShape = 0.0;
    for (int columns = 1; columns <= count; ++columns) {
        const int rows = (count + columns - 1) / columns;
        const QSize cell(room.width() / columns, room.height() / rows);
        if (cell.width() >= needed.width() && cell.height() >= needed.height() && !cell.isEmpty()) {
            const double shape = std::abs(std::log(double(cell.width()) / cell.height() / UsualAspect));
            if (bestHolding == 0 || shape < bestShape) {
                bestHolding = columns;
                bestShape = shape;
            }
            continue;
        }
        const double fit = std::min(double(cell.width()) / std::max(1, needed.width()),
                                    double(cell.height()) / std::max(1, needed.height()));
        if (fit > bestFit) {
            best = columns;
            bestFit = fit;
        }
    }
    return bestHolding != 0 ? bestHolding : best;
}

// Part i of n equal parts of a length: where it starts and how long it is.
std::pair<int, int> EqualPart(int length, int i, int n) {
    const int from = length * i / n;
    const int to = length * (i + 1) / n;
    return {from, to - from};
}

// Where the fixed-size windows stand (in the order of their indexes) and the room they leave at
// the top left of the area.
struct FixedStrip {
    std::vector<QRect> rects;
    QSize room;
};

// The fixed-size windows in columns from the right edge, each column top to bottom.
FixedStrip StripAtRight(QSize area, const std::vector<ArrangedWindow>& windows,
                        const std::vector<std::size_t>& fixed) {
    FixedStrip strip;
    int columnRight = area.width();
    int columnWidth = 0;
    int y = 0;
    for (const std::size_t i : fixed) {
        const QSize size = windows[i].size;
        if (y > 0 && y + size.height() > area.height()) {
            columnRight -= columnWidth;
            columnWidth = 0;
            y = 0;
        }
        strip.rects.emplace_back(QPoint(columnRight - size.width(), y), size);
        y += size.height();
        columnWidth = std::max(columnWidth, size.width());
    }
    strip.room = QSize(std::max(0, columnRight - columnWidth), area.height());
    return strip;
}

// The rectangle mirrored on the diagonal: x and y, width and height exchanged.
QRect Transposed(const QRect& rect) {
    return {rect.y(), rect.x(), rect.height(), rect.width()};
}

// The fixed-size windows in rows from the bottom edge, each row left to right: the columns from
// the right edge of the area mirrored on its diagonal.
FixedStrip StripAtBottom(QSize area, std::vector<ArrangedWindow> windows,
                         const std::vector<std::size_t>& fixed) {
    for (ArrangedWindow& window : windows) {
        window.size = window.size.transposed();
    }
    FixedStrip strip = StripAtRight(area.transposed(), windows, fixed);
    for (QRect& rect : strip.rects) {
        rect = Transposed(rect);
    }
    strip.room = strip.room.transposed();
    return strip;
}

// How well count windows of the needed size tile the room: first the share of the needed size
// that each cell holds (at most all of it), then the size of the room.
std::pair<double, long long> RoomFit(QSize room, int count, QSize needed) {
    const int columns = TileColumns(room, count, needed);
    const int rows = (count + columns - 1) / columns;
    const QSize cell(room.width() / columns, room.height() / rows);
    const double share = std::min({1.0, double(cell.width()) / std::max(1, needed.width()),
                                   double(cell.height()) / std::max(1, needed.height())});
    return {share, static_cast<long long>(room.width()) * room.height()};
}

void RestoreMaximized(QMdiArea& area) {
    for (QMdiSubWindow* frame : area.subWindowList()) {
        if (frame->isMaximized()) {
            frame->showNormal();
        }
    }
}

// The windows that take part (shown and not minimized) from the back to the front, the active
// one last.
std::vector<QMdiSubWindow*> FramesBackToFront(const QMdiArea& area) {
    std::vector<QMdiSubWindow*> frames;
    QMdiSubWindow* active = area.activeSubWindow();
    for (QMdiSubWindow* frame : area.subWindowList(QMdiArea::StackingOrder)) {
        if (frame->isVisible() && !frame->isMinimized() && frame != active) {
            frames.push_back(frame);
        }
    }
    if (active != nullptr && active->isVisible() && !active->isMinimized()) {
        frames.push_back(active);
    }
    return frames;
}

ArrangedWindow Describe(const QMdiSubWindow& frame) {
    ArrangedWindow window;
    window.size = frame.size();
    const auto* child = dynamic_cast<const ChildFrame*>(&frame);
    window.fixedSize = child != nullptr && child->IsFixedSize();
    if (window.fixedSize) {
        window.minimum = window.size;
        return window;
    }
    window.minimum = frame.minimumSize();
    if (const View* view = child != nullptr ? child->GetActiveView() : nullptr) {
        // The title bar and borders around the view, and the view's own frame around its client.
        const QSize decoration = frame.size() - view->size();
        const int viewFrame = 2 * view->frameWidth();
        window.minimum =
            window.minimum.expandedTo(view->SmallestClientSize() + decoration + QSize(viewFrame, viewFrame));
    }
    return window;
}

std::vector<ArrangedWindow> Describe(const std::vector<QMdiSubWindow*>& frames) {
    std::vector<ArrangedWindow> windows;
    windows.reserve(frames.size());
    for (const QMdiSubWindow* frame : frames) {
        windows.push_back(Describe(*frame));
    }
    return windows;
}

// The room of the area less a row at the bottom for the minimized windows, when there are any.
QSize RoomAboveIcons(const QMdiArea& area) {
    QSize room = area.viewport()->size();
    int iconHeight = 0;
    for (const QMdiSubWindow* frame : area.subWindowList()) {
        if (frame->isVisible() && frame->isMinimized()) {
            iconHeight = std::max(iconHeight, frame->height());
        }
    }
    room.setHeight(std::max(0, room.height() - iconHeight));
    return room;
}

void Place(const std::vector<QMdiSubWindow*>& frames, const std::vector<QRect>& rects) {
    for (std::size_t i = 0; i < frames.size(); ++i) {
        frames[i]->setGeometry(rects[i]);
    }
}

void KeepInFront(QMdiArea& area, QMdiSubWindow* active) {
    if (active != nullptr) {
        active->raise();
        area.setActiveSubWindow(active);
    }
}

} // namespace

std::vector<QRect> TileLayout(QSize area, const std::vector<ArrangedWindow>& windows) {
    std::vector<std::size_t> fixed;
    std::vector<std::size_t> resizable;
    QSize needed;
    for (std::size_t i = 0; i < windows.size(); ++i) {
        if (windows[i].fixedSize) {
            fixed.push_back(i);
        } else {
            resizable.push_back(i);
            needed = needed.expandedTo(windows[i].minimum);
        }
    }
    const int count = static_cast<int>(resizable.size());

    // The fixed-size windows go along the right edge or along the bottom, whichever leaves the
    // others the better room.
    FixedStrip strip = StripAtRight(area, windows, fixed);
    if (!fixed.empty()) {
        FixedStrip bottom = StripAtBottom(area, windows, fixed);
        if (count > 0 && RoomFit(bottom.room, count, needed) > RoomFit(strip.room, count, needed)) {
            strip = std::move(bottom);
        }
    }
    std::vector<QRect> rects(windows.size());
    for (std::size_t k = 0; k < fixed.size(); ++k) {
        rects[fixed[k]] = KeptInside(strip.rects[k], area);
    }
    if (count == 0) {
        return rects;
    }

    // The resizable ones share the room in rows of equal cells; where not one of them would fit
    // in the room, they share the whole area.
    QSize room = strip.room;
    if (room.width() < needed.width() || room.height() < needed.height()) {
        room = area;
    }
    const int columns = TileColumns(room, count, needed);
    const int rows = (count + columns - 1) / columns;
    for (int k = 0; k < count; ++k) {
        const int row = k / columns;
        const int inRow = row < rows - 1 ? columns : count - columns * (rows - 1);
        const auto [x, width] = EqualPart(room.width(), k % columns, inRow);
        const auto [top, height] = EqualPart(room.height(), row, rows);
        const std::size_t i = resizable[static_cast<std::size_t>(k)];
        const QSize size = QSize(width, height).expandedTo(windows[i].minimum.boundedTo(area));
        rects[i] = KeptInside(QRect(QPoint(x, top), size), area);
    }
    return rects;
}

std::vector<QRect> CascadeLayout(QSize area, const std::vector<ArrangedWindow>& windows, int step) {
    std::vector<QRect> rects;
    rects.reserve(windows.size());
    const QSize share = area * CascadeShareNumerator / CascadeShareDenominator;
    for (std::size_t i = 0; i < windows.size(); ++i) {
        const ArrangedWindow& window = windows[i];
        const QSize size = window.fixedSize ? window.size : share.expandedTo(window.minimum).boundedTo(area);
        int steps = 0;
        if (step > 0) {
            steps = std::max(0, std::min(area.width() - size.width(), area.height() - size.height()) / step);
        }
        const int offset = step * static_cast<int>(i % static_cast<std::size_t>(steps + 1));
        rects.push_back(KeptInside(QRect(QPoint(offset, offset), size), area));
    }
    return rects;
}

void TileSubWindows(QMdiArea& area) {
    RestoreMaximized(area);
    QMdiSubWindow* active = area.activeSubWindow();
    std::vector<QMdiSubWindow*> frames = FramesBackToFront(area);
    // Tile places the front window first.
    std::reverse(frames.begin(), frames.end());
    Place(frames, TileLayout(RoomAboveIcons(area), Describe(frames)));
    KeepInFront(area, active);
}

void CascadeSubWindows(QMdiArea& area) {
    RestoreMaximized(area);
    QMdiSubWindow* active = area.activeSubWindow();
    const std::vector<QMdiSubWindow*> frames = FramesBackToFront(area);
    if (frames.empty()) {
        return;
    }
    const int step = frames.front()->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, frames.front());
    Place(frames, CascadeLayout(RoomAboveIcons(area), Describe(frames), step));
    for (QMdiSubWindow* frame : frames) {
        frame->raise();
    }
    KeepInFront(area, active);
}
