/*
 * Scales integers by a ratio through a 64-bit product, rounding halves away from zero, and derives
 * the screen and printer scaling from it.
 */
#include "MulDiv.h"

#include <cstdint>
#include <limits>

int MulDiv(int number, int numerator, int denominator) {
    if (denominator == 0) {
        return -1;
    }
    const std::int64_t product = std::int64_t{number} * numerator;
    const bool negative = (product < 0) != (denominator < 0);
    const std::uint64_t magnitude = product < 0 ? std::uint64_t(-product) : std::uint64_t(product);
    const std::uint64_t divisor =
        denominator < 0 ? std::uint64_t(-std::int64_t{denominator}) : std::uint64_t(denominator);
    // Adding half the divisor rounds the magnitude: MulDiv(-7, 1, 2) has magnitude 7 and divisor
    // 2, so (7 + 1) / 2 = 4, and the sign makes it -4.
    const std::uint64_t rounded = (magnitude + divisor / 2) / divisor;
    if (rounded > std::uint64_t(std::numeric_limits<int>::max())) {
        return -1;
    }
    return negative ? -int(rounded) : int(rounded);
}

int ScaleToDevice(int pixels, int logPixelsY) {
    return MulDiv(pixels, logPixelsY, 80);
}

int ScaleFontHeightToPrinter(int height, int logPixelsY) {
    return MulDiv(height, logPixelsY, 100);
}
