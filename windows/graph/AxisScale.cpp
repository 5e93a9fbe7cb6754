#include "AxisScale.h"

#include <algorithm>

namespace {

// Far outside every device, yet far from the int limits.
constexpr double PixelLimit = 1 << 24;

} // namespace

double SpanFraction(double value, double low, double high) {
    const double span = high - low;
    if (!(span > 0.0) || !std::isfinite(span)) {
        return 0.5;
    }
    return (value - low) / span;
}

int ToPixel(double position) {
    if (std::isnan(position)) {
        return 0;
    }
    return static_cast<int>(std::clamp(position, -PixelLimit, PixelLimit));
}
