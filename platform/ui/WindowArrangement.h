#pragma once

#include <QRect>
#include <QSize>
#include <vector>

class QMdiArea;

// Tile and Cascade of the Window menu: they arrange the open windows inside the MDI area without
// growing it. A fixed-size window keeps its size; a resizable one is given at least the size in
// which its view shows all it draws, where the area has room for it; the active window stays
// active and in front. Minimized windows stay where they are.

// A window as the arrangement sees it: its frame size, the smallest frame size in which it shows
// all it draws, and whether its size is fixed.
struct ArrangedWindow {
    QSize size;
    QSize minimum;
    bool fixedSize = false;
};

// Tile: the fixed-size windows stand in columns along the right edge of the area (top to bottom
// in the given order) or in rows along its bottom (left to right), whichever leaves the others
// the better room. The resizable ones share that room in rows of equal cells, the first window
// top left, in as many columns as give each its minimum in a cell nearest the shape of a usual
// window. Where not one of them fits in the room, they share the whole area. Every rectangle
// lies inside the area as far as its window fits in it.
std::vector<QRect> TileLayout(QSize area, const std::vector<ArrangedWindow>& windows);

// Cascade, in the given order from the back to the front: each window a step further right and
// down than the one before it, starting again at the top left where the next step would take it
// over the area's edge. A resizable window takes three quarters of the area (at least its
// minimum, at most the area).
std::vector<QRect> CascadeLayout(QSize area, const std::vector<ArrangedWindow>& windows, int step);

// Arranges the windows of the area and keeps the active one active and in front.
void TileSubWindows(QMdiArea& area);
void CascadeSubWindows(QMdiArea& area);
