#include "ResponseCurve.h"

#include <gtest/gtest.h>

namespace {

TEST(ResponseCurve, TablePassesThroughTheMeasuredRowsRisesBelowXAndBendsDown) {
    const auto& table = ResponseCurve::Table();
    const std::pair<std::size_t, double> rows[] = {
        {0, 0.0},       {1, 0.00010002}, {2, 0.000999522}, {3, 0.0197876}, {4, 0.0391586},  {7, 0.0948936},
        {12, 0.180526}, {27, 0.393528},  {52, 0.649833},   {77, 0.833733}, {102, 0.975688}, {152, 1.18784},
        {252, 1.46564}, {377, 1.67884},  {502, 1.81451},   {752, 1.96726}, {1002, 2.04145},
    };
    for (const auto& [index, y] : rows) {
        EXPECT_NEAR(table[index].y, y, y * 1e-6) << index;
    }
    EXPECT_EQ(table[0].x, 0.0);
    EXPECT_NEAR(table[1].x, 0.0001, 1e-11);
    EXPECT_NEAR(table[2].x, 0.001, 1e-10);
    EXPECT_NEAR(table[53].x, 1.02, 1e-6);
    EXPECT_EQ(table[1002].x, 20.0);
    for (std::size_t i = 1; i < table.size(); ++i) {
        EXPECT_GT(table[i].x, table[i - 1].x) << i;
        EXPECT_GT(table[i].y, table[i - 1].y) << i;
        if (i != 1) {
            EXPECT_LT(table[i].y, table[i].x) << i;
        }
        if (i + 1 < table.size()) {
            // Each step rises less steeply than the one before it.
            const double slope = (table[i].y - table[i - 1].y) / (table[i].x - table[i - 1].x);
            const double next = (table[i + 1].y - table[i].y) / (table[i + 1].x - table[i].x);
            EXPECT_LT(next, slope) << i;
        }
    }
    EXPECT_GT(table[1].y, table[1].x);
}

TEST(ResponseCurve, LookupEdges) {
    const auto& table = ResponseCurve::Table();
    ResponseCurve curve;
    // Below 0.0001 the segment 0.0001..0.001 is extrapolated; it lies above x there,
    // so y is clamped to x.
    EXPECT_DOUBLE_EQ(curve.Lookup(0.00005), 0.00005);
    EXPECT_NEAR(curve.Lookup(0.0005), 0.00049979867, 1e-11);
    // Between grid points: linear.
    EXPECT_NEAR(curve.Lookup(1.01), (table[52].y + table[53].y) / 2, 1e-7);
    // From 19.98 on the segment 19.96..19.98 is extrapolated.
    const double slope = (table[1001].y - table[1000].y) / (table[1001].x - table[1000].x);
    EXPECT_NEAR(curve.Lookup(20.0), table[1000].y + (20.0 - table[1000].x) * slope, 1e-9);
    // The curve bends down, so the extended segment passes above its last row.
    EXPECT_GT(curve.Lookup(20.0), table[1002].y);
    EXPECT_FALSE(curve.OutOfRange());
    EXPECT_NEAR(curve.Lookup(25.0), table[1000].y + (25.0 - table[1000].x) * slope, 1e-9);
    EXPECT_TRUE(curve.OutOfRange());
}

TEST(ResponseCurve, SolveRecoversTheSpanFactors) {
    const struct {
        double f, k, low, high;
    } cases[] = {
        {2.0, 0.05, 20.0, 100.0}, {0.8, 0.002, 150.0, 1200.0}, {5.0, 0.1, 10.0, 40.0}, {1.0, 1.0, 1.0, 15.0}};
    for (const auto& c : cases) {
        ResponseCurve curve;
        const double signalLow = c.f * curve.Lookup(c.k * c.low);
        const double signalHigh = c.f * curve.Lookup(c.k * c.high);
        double f = 0.0;
        double k = 0.0;
        ASSERT_TRUE(curve.Solve(signalLow, c.low, signalHigh, c.high, f, k)) << c.f << " " << c.k;
        EXPECT_NEAR(f, c.f, c.f * 1e-4);
        EXPECT_NEAR(k, c.k, c.k * 1e-4);
        EXPECT_LT(curve.Steps(), ResponseCurve::MaxSteps);
    }
}

TEST(ResponseCurve, FailedSolveLeavesTheOutputsAlone) {
    ResponseCurve curve;
    double f = -1.0;
    double k = -2.0;
    // A high signal barely above the low one at five times the concentration: no
    // point of the table fits, the search runs into its step limit.
    EXPECT_FALSE(curve.Solve(1.0, 20.0, 1.01, 100.0, f, k));
    EXPECT_EQ(curve.Steps(), ResponseCurve::MaxSteps);
    EXPECT_EQ(f, -1.0);
    EXPECT_EQ(k, -2.0);
    // No ratio can be formed from a zero low signal.
    EXPECT_FALSE(curve.Solve(0.0, 20.0, 1.0, 100.0, f, k));
    EXPECT_EQ(f, -1.0);
}

} // namespace
