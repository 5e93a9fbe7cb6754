#include "CurveTrace.h"

#include "AxisScale.h"

#include <algorithm>
#include <utility>

namespace {

// Lines are kept up to this many pixels outside the area; the window's clip does the rest.
constexpr double Margin = 2.0;

// Clips the segment to the rectangle [left, right] × [top, bottom] (Liang-Barsky); false when
// nothing of it lies inside.
bool ClipSegment(double& x0, double& y0, double& x1, double& y1, double left, double top, double right,
                 double bottom) {
    const double dx = x1 - x0;
    const double dy = y1 - y0;
    double enter = 0.0;
    double leave = 1.0;
    const std::pair<double, double> edges[] = {
        {-dx, x0 - left}, {dx, right - x0}, {-dy, y0 - top}, {dy, bottom - y0}};
    for (const auto& [p, q] : edges) {
        if (p == 0.0) {
            if (q < 0.0) {
                return false;
            }
            continue;
        }
        const double r = q / p;
        if (p < 0.0) {
            enter = std::max(enter, r);
        } else {
            leave = std::min(leave, r);
        }
        if (enter > leave) {
            return false;
        }
    }
    const double startX = x0 + enter * dx;
    const double startY = y0 + enter * dy;
    x1 = x0 + leave * dx;
    y1 = y0 + leave * dy;
    x0 = startX;
    y0 = startY;
    return true;
}

} // namespace

CurveTrace::CurveTrace(int width, int height) : width_(width), height_(height) {}

void CurveTrace::Add(int x, double y) {
    if (open_ && x == column_) {
        ++points_;
        last_ = y;
        low_ = std::min(low_, y);
        high_ = std::max(high_, y);
        return;
    }
    if (open_) {
        FlushColumn();
        Join(column_, last_, x, y);
    }
    open_ = true;
    column_ = x;
    points_ = 1;
    first_ = last_ = low_ = high_ = y;
}

void CurveTrace::Break() {
    if (open_) {
        FlushColumn();
    }
    open_ = false;
}

std::vector<CurveTrace::Line> CurveTrace::TakeLines() {
    Break();
    return std::move(lines_);
}

void CurveTrace::FlushColumn() {
    // One point alone in its column is only the end of a join.
    if (points_ < 2 || column_ < -Margin || column_ > width_ + Margin) {
        return;
    }
    const double top = std::max(low_, -Margin);
    const double bottom = std::min(high_, height_ + Margin);
    if (top <= bottom) {
        lines_.push_back({QLine(column_, ToPixel(top), column_, ToPixel(bottom)), column_, column_});
    }
}

void CurveTrace::Join(int x0, double y0, int x1, double y1) {
    double ax = x0;
    double bx = x1;
    if (ClipSegment(ax, y0, bx, y1, -Margin, -Margin, width_ + Margin, height_ + Margin)) {
        lines_.push_back({QLine(ToPixel(ax), ToPixel(y0), ToPixel(bx), ToPixel(y1)), x0, x1});
    }
}
