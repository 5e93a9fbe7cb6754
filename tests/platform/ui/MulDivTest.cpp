/*
 * Pins MulDiv as number times numerator over denominator, rounded to nearest with halves away from
 * zero. The product must not overflow along the way, and a zero denominator or a result outside
 * int gives -1. Also checks the printer scaling helpers.
 */
#include "MulDiv.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

struct MulDivCase {
    int number, numerator, denominator, expected;
};

TEST(MulDiv, RoundsToNearestWithHalvesAwayFromZero) {
    const MulDivCase cases[] = {
        {6, 1, 4, 2},     // 1.5
        {-6, 1, 4, -2},   // -1.5
        {5, 1, 4, 1},     // 1.25
        {7, -1, 2, -4},   // -3.5
        {-7, -1, 2, 4},   // 3.5
        {1, 1, 3, 0},     // 0.33
        {2, 1, 3, 1},     // 0.67
        {4, 600, 80, 30}, // a 4-pixel tick on a 600-dpi printer
        {4, 96, 80, 5},   // 4.8
        {12, 600, 100, 72}, {std::numeric_limits<int>::max(), 2, 2, std::numeric_limits<int>::max()},
    };
    for (const MulDivCase& c : cases) {
        EXPECT_EQ(MulDiv(c.number, c.numerator, c.denominator), c.expected)
            << c.number << " * " << c.numerator << " / " << c.denominator;
    }
}

TEST(MulDiv, ZeroDenominatorOrOverflowGivesMinusOne) {
    EXPECT_EQ(MulDiv(5, 3, 0), -1);
    EXPECT_EQ(MulDiv(std::numeric_limits<int>::max(), 2, 1), -1);
    EXPECT_EQ(MulDiv(std::numeric_limits<int>::max(), -2, 1), -1);
}

TEST(MulDiv, PrinterScalingHelpers) {
    // These match MulDiv(value, dpi, 80): 4 times 600 over 80 is 30, and 7 times 80 over 80 is 7.
    EXPECT_EQ(ScaleToDevice(4, 600), 30);
    EXPECT_EQ(ScaleToDevice(7, 80), 7);
    // A height of -13 becomes six times larger at 600 dpi; the sign is kept.
    EXPECT_EQ(ScaleFontHeightToPrinter(-13, 600), -78);
}

} // namespace
