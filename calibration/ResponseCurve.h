#pragma once

#include <array>
#include <cstddef>

// The fixed response curve of the two-point span: signal = F·y(k·C) for a
// temperature-corrected concentration C. A table of 1003 points (x, y) from x = 0 to
// x = 20, y rising strictly, bending down throughout and staying below x, with a
// bisection that fits F and k to a low and a high span measurement.
class ResponseCurve {
public:
    static constexpr std::size_t PointCount = 1003;
    static constexpr int MaxSteps = 100;

    struct Point {
        double x;
        double y;
    };
    static const std::array<Point, PointCount>& Table();

    // y at x by linear interpolation; values below 0.0001 are extrapolated from the
    // segment 0.0001..0.001, values from 19.98 on from the segment 19.96..19.98.
    // Sets the out-of-range flag when x lies beyond the table's end. Never above x.
    double Lookup(double x);

    // Fits the curve through the low point (signal sL at concentration cL) and the
    // high point (sH at cH). True with the span factors F and k when the search
    // converged within its step limit without leaving the table; otherwise false and
    // the outputs are not written.
    bool Solve(double sL, double cL, double sH, double cH, double& f, double& k);

    bool OutOfRange() const { return outOfRange_; }
    int Steps() const { return steps_; }

private:
    bool Bisect(double sL, double cL, double sH, double cH);

    double lower_ = 0.0;
    double upper_ = 0.0;
    double x_ = 0.0;
    int steps_ = 0;
    bool finished_ = false; // converged or stopped at the step limit
    bool outOfRange_ = false;
    double lastY_ = 0.0;
    double lastX_ = 0.0;
    double f_ = 0.0;
    double k_ = 0.0;
};
