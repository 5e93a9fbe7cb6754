#include "ResponseCurve.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Measured points of the curve; the table passes through each of them (all lie on
// its grid). Their secant slopes fall from one to the next: the curve rises and bends
// down throughout, and the rows between them keep both properties.
constexpr ResponseCurve::Point Anchors[] = {
    {0.0, 0.0},       {0.0001, 0.00010002}, {0.001, 0.000999522}, {0.02, 0.0197876}, {0.04, 0.0391586},
    {0.1, 0.0948936}, {0.2, 0.180526},      {0.5, 0.393528},      {1.0, 0.649833},   {1.5, 0.833733},
    {2.0, 0.975688},  {3.0, 1.18784},       {5.0, 1.46564},       {7.5, 1.67884},    {10.0, 1.81451},
    {15.0, 1.96726},  {20.0, 2.04145},
};
constexpr std::size_t AnchorCount = std::size(Anchors);

double GridX(std::size_t i) {
    if (i == 0) {
        return 0.0;
    }
    if (i == 1) {
        return 0.0001;
    }
    if (i == 2) {
        return 0.001;
    }
    return 0.02 * static_cast<double>(i - 2);
}

double Secant(std::size_t k) {
    return (Anchors[k + 1].y - Anchors[k].y) / (Anchors[k + 1].x - Anchors[k].x);
}

// Slopes at the measured points, each between the secants on either side: the weighted
// harmonic mean of the neighbouring secants inside (Fritsch-Butland), the first secant
// at the start, and at the end the last secant reduced by the ratio of the last two.
std::vector<double> AnchorSlopes() {
    std::vector<double> slope(AnchorCount);
    slope.front() = Secant(0);
    const double last = Secant(AnchorCount - 2);
    slope.back() = last * last / Secant(AnchorCount - 3);
    for (std::size_t k = 1; k + 1 < AnchorCount; ++k) {
        const double h0 = Anchors[k].x - Anchors[k - 1].x;
        const double h1 = Anchors[k + 1].x - Anchors[k].x;
        const double w0 = 2.0 * h1 + h0;
        const double w1 = h1 + 2.0 * h0;
        slope[k] = (w0 + w1) / (w0 / Secant(k - 1) + w1 / Secant(k));
    }
    return slope;
}

// A shape-preserving quadratic spline: between two measured points with end slopes
// da >= s >= db (s the secant), two parabolas meet at the inner knot where the slope
// is s. The slope then falls linearly from da to s and from s to db, so the curve
// never bends up, and it rises wherever db > 0.
double Interpolate(double x, const std::vector<double>& slope) {
    std::size_t k = 0;
    while (k + 2 < AnchorCount && x > Anchors[k + 1].x) {
        ++k;
    }
    const ResponseCurve::Point& a = Anchors[k];
    const double h = Anchors[k + 1].x - a.x;
    const double s = Secant(k);
    const double da = slope[k];
    const double db = slope[k + 1];
    if (!(da > db)) {
        return a.y + s * (x - a.x);
    }
    const double knot = a.x + (s - db) / (da - db) * h;
    if (x <= knot && knot > a.x) {
        const double u = x - a.x;
        return a.y + da * u + (s - da) / (2.0 * (knot - a.x)) * u * u;
    }
    const double atKnot = a.y + (da + s) / 2.0 * (knot - a.x);
    const double u = x - knot;
    return atKnot + s * u + (db - s) / (2.0 * (a.x + h - knot)) * u * u;
}

std::array<ResponseCurve::Point, ResponseCurve::PointCount> BuildTable() {
    const std::vector<double> slope = AnchorSlopes();
    std::array<ResponseCurve::Point, ResponseCurve::PointCount> table{};
    for (std::size_t i = 0; i < table.size(); ++i) {
        const double x = GridX(i);
        // The table holds single-precision values.
        table[i].x = static_cast<float>(x);
        table[i].y = static_cast<float>(Interpolate(x, slope));
    }
    return table;
}

} // namespace

const std::array<ResponseCurve::Point, ResponseCurve::PointCount>& ResponseCurve::Table() {
    static const std::array<Point, PointCount> table = BuildTable();
    return table;
}

double ResponseCurve::Lookup(double x) {
    const auto& table = Table();
    const auto last = PointCount - 1;
    std::size_t i = 1;
    if (x > table[last].x) {
        outOfRange_ = true;
        i = last;
    } else {
        const auto found = std::lower_bound(table.begin() + 1, table.end(), x,
                                            [](const Point& point, double value) { return point.x < value; });
        i = static_cast<std::size_t>(found - table.begin());
    }
    i = std::clamp<std::size_t>(i, 2, last - 1);
    const Point& a = table[i - 1];
    const Point& b = table[i];
    const double y = a.y + (x - a.x) / (b.x - a.x) * (b.y - a.y);
    return y > x ? x : y;
}

bool ResponseCurve::Bisect(double sL, double cL, double sH, double cH) {
    finished_ = false;
    outOfRange_ = false;
    steps_ = 0;
    lower_ = 1e-06;
    upper_ = 20.0;
    x_ = (lower_ + upper_) / 2.0;
    do {
        lastX_ = x_;
        lastY_ = Lookup(x_);
        const double y2 = Lookup(x_ * cL / cH);
        if (++steps_ >= MaxSteps) {
            finished_ = true;
        }
        const double h = (y2 * sH) / (lastY_ * sL);
        if (h > 1.0 + 1e-06) {
            upper_ = x_;
            x_ = (x_ + lower_) / 2.0;
        } else if (h < 1.0 - 1e-06) {
            lower_ = x_;
            x_ = (x_ + upper_) / 2.0;
        } else if (std::isfinite(h)) {
            finished_ = true;
        } else {
            // No ratio can be formed: the search cannot go on.
            steps_ = MaxSteps;
            finished_ = true;
        }
    } while (!finished_ && !outOfRange_);
    f_ = sH / lastY_;
    k_ = lastX_ / cH;
    return !outOfRange_ && steps_ < MaxSteps && std::isfinite(f_) && std::isfinite(k_);
}

bool ResponseCurve::Solve(double sL, double cL, double sH, double cH, double& f, double& k) {
    if (!Bisect(sL, cL, sH, cH)) {
        return false;
    }
    f = f_;
    k = k_;
    return true;
}
