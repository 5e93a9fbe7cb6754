#pragma once

#include <QLine>
#include <vector>

// The lines of one curve in a plot area, collected so that a curve with more points than the
// area has pixel columns costs one vertical stroke per column: the points that fall into one
// column are joined by the stroke from their minimum to their maximum, and each column is joined
// to the next from its last point to the next column's first. That is the picture the full
// polyline gives. Lines are clipped in double to just outside the area before they become
// pixels, so far-off values cannot overflow.
class CurveTrace {
public:
    // A line with the columns of the points it joins before clipping (equal for a stroke).
    struct Line {
        QLine line;
        int fromX;
        int toX;

        // Whether the line joins points in or on both sides of any of the columns first to last.
        bool Meets(int first, int last) const { return fromX <= last && first <= toX; }
    };

    CurveTrace(int width, int height);

    // The next point of the current run of joined points.
    void Add(int x, double y);
    // The run ends; the next point starts a new one.
    void Break();
    // Ends the run and gives the lines, relative to the plot area's corner.
    std::vector<Line> TakeLines();

private:
    void FlushColumn();
    void Join(int x0, double y0, int x1, double y1);

    double width_;
    double height_;
    bool open_ = false;
    int column_ = 0;
    int points_ = 0;
    double first_ = 0.0;
    double last_ = 0.0;
    double low_ = 0.0;
    double high_ = 0.0;
    std::vector<Line> lines_;
};
