#pragma once

#include <cmath>
#include <cstdint>

// The mappings from values to pixels that every part of a graph shares. A range whose span is
// not finite and positive (one measurement, an axis whose minimum equals its maximum) puts every
// value in its middle instead of dividing by the span.

// How far the value lies from low towards high, as a fraction of the span.
double SpanFraction(double value, double low, double high);

// A pixel position computed in double, truncated toward zero; positions beyond what any device
// shows are held at a distance that still fits an int.
int ToPixel(double position);

// Calls tick(v) for every multiple v of the step from the smallest one not below the minimum up
// to the maximum. Nothing happens when the step is not finite and positive, and the ticks stop
// where adding the step no longer changes the value.
template <class Tick> void ForEachTick(double minimum, double maximum, double step, Tick&& tick) {
    if (!(step > 0.0) || !std::isfinite(step) || !std::isfinite(minimum) || !std::isfinite(maximum)) {
        return;
    }
    double value = (std::floor(minimum / step) + 1.0) * step;
    if (value - step >= minimum) {
        value -= step;
    }
    while (value <= maximum) {
        tick(value);
        const double next = value + step;
        if (!(next > value)) {
            return;
        }
        value = next;
    }
}

// The same for integer ticks (measurement numbers, seconds): multiples of the step from the first
// one at or after the start, in the C remainder's sense, up to the end.
template <class Tick>
void ForEachWholeTick(std::int64_t start, std::int64_t end, std::int64_t step, Tick&& tick) {
    if (step <= 0) {
        return;
    }
    const std::int64_t rest = start % step;
    for (std::int64_t t = rest == 0 ? start : start + step - rest; t <= end; t += step) {
        tick(t);
    }
}
