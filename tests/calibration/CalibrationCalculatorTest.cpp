/*
 * Checks that CalibrationCalculator derives zero points, humidity factors, water spans, one-point
 * and two-point spans and cross factors from interval averages, writing each into the
 * GasMonitorModel's CalibrationValues. The fixture installs five filter slots, sets the value read
 * by the gain correction and builds averages from plain volt lists. Each case calls a Calculate
 * method or one of its steps and compares stored factors with numbers worked by hand. Every
 * expected date must fall between the fixture's construction and the check. Faults are seen
 * through the message callback, which records each CalibrationMessage in order, and through a
 * thrown CalibrationError.
 */
#include "CalibrationCalculator.h"

#include "CalibrationError.h"

#include <ctime>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Filter A holds optical filter 0936, B 0947, C the catch-all "____", D was never
// looked up (its UA number is not in the table), E 0953.
class CalibrationCalculatorTest : public ::testing::Test {
protected:
    // The ASSERTs stop a test before any calculation if a lookup result changes, since every
    // expected number relies on which slots hold known filters.
    void SetUp() override {
        ASSERT_TRUE(monitor.LookupFilter(0, "0936"));
        ASSERT_TRUE(monitor.LookupFilter(1, "0947"));
        ASSERT_TRUE(monitor.LookupFilter(2, "____"));
        // LookupFilter returns false here, so slot 3 (D) holds no known filter and the calculators
        // must skip it or refuse it.
        ASSERT_FALSE(monitor.LookupFilter(3, "7777"));
        ASSERT_TRUE(monitor.LookupFilter(4, "0953"));
        // With this value the gain correction is 1, so the later expected numbers carry no gain
        // factor until a test changes it.
        monitor.MonitorValue(10) = 213.5f;
    }

    // Signals of A to E and W in volts, temperature in kelvin.
    static IntervalAverage Average(std::vector<double> signals, double kelvin) {
        // Copies the signals into the first slots in order (A to E, then W) and the temperature
        // into its own slot; a list longer than the slots before the temperature slot would run
        // into it.
        IntervalAverage average;
        for (std::size_t i = 0; i < signals.size(); ++i) {
            average.values[i] = signals[i];
        }
        average.values[IntervalAverage::TemperatureSlot] = kelvin;
        return average;
    }

    // Returns a reference, so the tests write the factors the calculator reads and read what it
    // stores.
    CalibrationValues& Values() { return monitor.GetCalibrationValues(); }

    void SetFactors(int filter, float offset, float humidity) {
        Values().banks[filter].offsetFactor = offset;
        Values().banks[filter].humidityFactor = humidity;
    }

    GasMonitorModel monitor;
    // Declared before calculator so that the vector is built before the callback that fills it can
    // be used.
    std::vector<CalibrationMessage> messages;
    // The lambda appends each message the calculator reports, which lets a test require that none
    // or exactly one was sent.
    CalibrationCalculator calculator{monitor, [this](const CalibrationMessage& m) { messages.push_back(m); }};
    // Taken when the fixture is built, before any test step, so it is a lower bound for every date
    // the calculator stores.
    const std::time_t before = std::time(nullptr);
};

// Requires a date that is set and lies between the fixture's start and the moment of the check.
void ExpectRecent(const OptionalTime& date, std::time_t before) {
    EXPECT_TRUE(date.IsSet());
    EXPECT_GE(date.time, before);
    EXPECT_LE(date.time, std::time(nullptr));
}

TEST_F(CalibrationCalculatorTest, GainCorrectionIsUsedOnlyBetweenPointThreeAndThree) {
    // Each in-range expectation equals 213.5 divided by the gain, e.g. 213.5 / 71.17 = 2.99986 and
    // 213.5 / 711.66 = 0.300003; 60 and 1000 give quotients of 3.558 and 0.2135, both outside, and
    // the no-value marker, zero and negative gains fall back to 1.
    const std::pair<float, double> cases[] = {{213.5f, 1.0},  {71.17f, 2.99986},   {60.0f, 1.0},
                                              {1000.0f, 1.0}, {711.66f, 0.300003}, {NoValue, 1.0},
                                              {0.0f, 1.0},    {-213.5f, 1.0}};
    for (const auto& [gain, expected] : cases) {
        monitor.MonitorValue(10) = gain;
        // The gain is streamed so that a failure names the case.
        EXPECT_NEAR(calculator.GainCorrection(), expected, 1e-5) << gain;
    }
}

TEST_F(CalibrationCalculatorTest, ZeroPointWritesKnownFiltersAndAlwaysW) {
    Values().banks[2].offsetFactor = 7.0f;
    Values().banks[3].offsetFactor = 8.0f;
    // The offset is the signal divided by one minus a temperature coefficient times 10 K: 0.00112
    // for A and 0.0023 for W.
    const auto average = Average({0.5, 0.4, 0.3, 0.2, 0.6, 0.8}, 303.15); // 10 K above 20 °C
    EXPECT_TRUE(calculator.CalculateZeroPoint(average));
    EXPECT_NEAR(Values().banks[0].offsetFactor, 0.5 / (1 - 0.00112 * 10), 1e-6); // 0.505663
    EXPECT_NEAR(Values().water.offsetFactor, 0.8 / (1 - 0.0023 * 10), 1e-6);     // 0.818833
    ExpectRecent(Values().banks[0].zeroDate, before);
    ExpectRecent(Values().water.zeroDate, before);
    // Known filters B and E get a zero date as well, although their factors are not checked here.
    EXPECT_TRUE(Values().banks[1].zeroDate.IsSet());
    EXPECT_TRUE(Values().banks[4].zeroDate.IsSet());
    // The catch-all filter and the unknown one keep their values.
    EXPECT_EQ(Values().banks[2].offsetFactor, 7.0f);
    EXPECT_EQ(Values().banks[3].offsetFactor, 8.0f);
    EXPECT_FALSE(Values().banks[2].zeroDate.IsSet());
    EXPECT_FALSE(Values().banks[3].zeroDate.IsSet());
    // Skipping the catch-all and unknown filters sends no message.
    EXPECT_TRUE(messages.empty());
}

TEST_F(CalibrationCalculatorTest, HumidityInterferenceAndHumiditySpan) {
    SetFactors(0, 0.1f, NoValue);
    Values().water.offsetFactor = 0.2f;
    const auto average = Average({0.5, 0.4, 0.3, 0.2, 0.6, 0.8}, 303.15);
    // W_net = 0.8 - 0.2 × 0.977 = 0.6046; H = W(1 + 10a) + bW²(1 + 10c) + eW³(1 + 10d).
    EXPECT_NEAR(calculator.NetWaterSignal(average), 0.6046, 1e-7);
    // Traced from the formula above with the net W signal of 0.6046 at t = 10 K.
    EXPECT_NEAR(calculator.HumidityResponse(0, average), 0.64043961, 1e-7);
    // The factor is A's net signal without humidity divided by the response: (0.5 - 0.1 × 0.9888)
    // / 0.64043961 = 0.40112 / 0.64043961 = 0.62631979.
    EXPECT_NEAR(calculator.ComputeHumidityFactor(0, average), 0.62631979, 1e-7);

    // B and E also need offsets, because CalculateHumidityInterference works on every known
    // filter.
    SetFactors(1, 0.05f, NoValue);
    SetFactors(4, 0.05f, NoValue);
    EXPECT_TRUE(calculator.CalculateHumidityInterference(average));
    EXPECT_NEAR(Values().banks[0].humidityFactor, 0.62631979, 1e-6);
    ExpectRecent(Values().banks[0].humidityDate, before);
    // The catch-all filter receives no humidity factor.
    EXPECT_EQ(Values().banks[2].humidityFactor, NoValue);

    // W span = W_net / (c_W (1 - r c_W)(1 - q t)) with r = 2.407e-6, q = -0.004.
    EXPECT_TRUE(calculator.CalculateHumiditySpan(average, 10.0));
    // 0.6046 / (10 × (1 - 2.407e-6 × 10) × (1 + 0.004 × 10)) = 0.6046 / 10.3997 = 0.05813601.
    EXPECT_NEAR(Values().water.spanFactor, 0.05813601, 1e-7);
    ExpectRecent(Values().water.spanDate, before);

    // The gain enters the humidity response but not the water span.
    monitor.MonitorValue(10) = 106.75f; // g = 2
    // With 213.5 / 106.75 = 2 the corrected water signal is twice the net value of 0.6046.
    EXPECT_NEAR(calculator.CorrectedWaterSignal(0, average), 2 * 0.6046, 1e-6);
    EXPECT_NEAR(calculator.ComputeWaterSpanFactor(average, 10.0), 0.05813601, 1e-7);
}

// At 293.15 K the temperature term is 1, so W's net signal is 0.1 - 1.0 = -0.9.
TEST_F(CalibrationCalculatorTest, NegativeWaterSignalCountsAsZero) {
    Values().water.offsetFactor = 1.0f;
    const auto average = Average({0.5, 0.4, 0.3, 0.2, 0.6, 0.1}, 293.15);
    EXPECT_LT(calculator.CorrectedWaterSignal(0, average), 0.0);
    // A negative corrected water signal is clamped, giving a humidity response of exactly 0 rather
    // than a negative one.
    EXPECT_EQ(calculator.HumidityResponse(0, average), 0.0);
}

TEST_F(CalibrationCalculatorTest, OnePointSpanWithCrossInterference) {
    Values().water.offsetFactor = 0.2f;
    SetFactors(0, 0.1f, 0.05f);
    SetFactors(1, 0.05f, 0.02f);
    SetFactors(4, 0.0f, 0.0f);
    Values().banks[0].crossFactors[2] = 9.0f;
    Values().banks[0].crossFactors[3] = 9.0f;
    // E's signal of 1.5e-9 sits at the threshold that makes its net signal, and so its span and
    // cross factors, count as 0.
    const auto high = Average({0.5, 0.4, 0.3, 0.2, 1.5e-9, 0.8}, 303.15);
    // N = 0.5 - 0.1 × 0.9888 - 0.05 H; factor = 100 (1 - β t) / N with β = -0.00285.
    EXPECT_NEAR(calculator.NetGasSignal(0, high), 0.36909802, 1e-7);
    // The last argument asks for cross factors as well as the span.
    EXPECT_TRUE(calculator.CalculateSingleSpan(high, 0, 100.0, true));
    const FilterBank& bank = Values().banks[0];
    // 100 × (1 + 0.00285 × 10) / 0.36909802 = 102.85 / 0.36909802 = 278.652.
    EXPECT_NEAR(bank.spanFactor1, 278.652267, 1e-3);
    // A one-point span clears the second factor and the low concentration and marks the bank as
    // one-point.
    EXPECT_EQ(bank.spanFactor2, NoValue);
    EXPECT_EQ(bank.concentrationLow, NoValue);
    EXPECT_EQ(bank.concentrationHigh, 100.0f);
    EXPECT_EQ(bank.twoPointSpan, 0);
    ExpectRecent(bank.spanDate, before);
    // Cross factors use the span filter's β and the other filter's net signal.
    EXPECT_NEAR(bank.crossFactors[1], 304.537358, 1e-3);
    EXPECT_EQ(bank.crossFactors[4], 0.0f); // net signal 1.5e-9: exactly 0
    EXPECT_EQ(bank.crossFactors[2], 9.0f); // catch-all filter skipped
    EXPECT_EQ(bank.crossFactors[3], 9.0f); // unknown filter skipped
    // The span filter's own cross slot stays at the no-value marker.
    EXPECT_EQ(bank.crossFactors[0], NoValue);
    ExpectRecent(bank.crossDate, before);

    // A net signal of 1.5e-9 or less gives a span factor of exactly 0.
    EXPECT_EQ(calculator.ComputeSpanFactor(4, high, 100.0), 0.0);
    EXPECT_TRUE(messages.empty());
}

// A partner filter lacking either factor is not refused: its cross factor is written as 0, and no
// message is sent.
TEST_F(CalibrationCalculatorTest, CrossFactorOfAFilterWithoutOffsetOrHumidityFactorIsZero) {
    Values().water.offsetFactor = 0.2f;
    SetFactors(0, 0.1f, 0.05f);
    // Each pair removes B's offset, its humidity factor, or both.
    const std::pair<float, float> factorsOfB[] = {{NoValue, 0.02f}, {0.05f, NoValue}, {NoValue, NoValue}};
    for (const auto& [offset, humidity] : factorsOfB) {
        SetFactors(1, offset, humidity);
        Values().banks[0].crossFactors[1] = 9.0f;
        messages.clear();
        // Nine is stored first so that a kept old value cannot pass for the expected 0.
        EXPECT_TRUE(
            calculator.CalculateSingleSpan(Average({0.5, 0.4, 0, 0, 0, 0.8}, 303.15), 0, 100.0, true));
        EXPECT_EQ(Values().banks[0].crossFactors[1], 0.0f) << offset << " " << humidity;
        EXPECT_TRUE(messages.empty());
    }
}

// A model with only slot 0 known checks that the cross date is written even when no cross factor
// is.
TEST_F(CalibrationCalculatorTest, CrossDateIsSetEvenWhenNoOtherFilterQualifies) {
    GasMonitorModel lonely;
    ASSERT_TRUE(lonely.LookupFilter(0, "0936"));
    lonely.GetCalibrationValues().water.offsetFactor = 0.0f;
    lonely.GetCalibrationValues().banks[0].offsetFactor = 0.0f;
    lonely.GetCalibrationValues().banks[0].humidityFactor = 0.0f;
    // A null callback is accepted here, where no message is reported.
    CalibrationCalculator single(lonely, nullptr);
    EXPECT_TRUE(single.CalculateSingleSpan(Average({0.5, 0, 0, 0, 0, 0}, 293.15), 0, 50.0, true));
    EXPECT_TRUE(lonely.GetCalibrationValues().banks[0].crossDate.IsSet());
}

// Two-point cases at exactly 20 °C with zero offsets and humidity factors, so that
// the net signals are the averages and the corrected concentrations the settings'.
class TwoPointSpanTest : public CalibrationCalculatorTest {
protected:
    // Zero offsets and humidity factors at 293.15 K make each net signal equal to its average, so
    // the ratio and fit see the typed volts.
    void SetUp() override {
        CalibrationCalculatorTest::SetUp();
        Values().water.offsetFactor = 0.0f;
        for (const int filter : {0, 1, 4}) {
            SetFactors(filter, 0.0f, 0.0f);
        }
    }
    // Only A varies; B at 0.3 and E at 0.2 give the cross factors a signal to work from.
    static IntervalAverage Signal(double volts) { return Average({volts, 0.3, 0, 0, 0.2, 0}, 293.15); }
};

// With a low concentration of 1 the linear expectation R is twice the low signal; a high signal
// from 0.99 R passes the ratio, while 0.9905 R up to 1.15 R brings message 241 and 1.155 R brings
// 242, as the cases trace.
TEST_F(TwoPointSpanTest, RatioChecksAgainstTheLinearExpectation) {
    constexpr int Solved = -1;
    constexpr int NotSolved = 0; // the solver's own message
    // R = N_L × C_H / C_L with C_L = 1.
    const struct {
        double high;
        double low;
        double concentrationHigh;
        int message;
    } cases[] = {
        {2.31, 1.0, 2.0, 242},
        {2.3, 1.0, 2.0, 241},
        {2.0, 1.0, 2.0, 241},
        {1.981, 1.0, 2.0, 241},
        {1.98, 1.0, 2.0, Solved},
        // A low signal or a high concentration of 0 or less gives R <= 0.
        {0.5, 0.0, 2.0, 242},
        {0.5, -1.0, 2.0, 242},
        {0.5, 1.0, 0.0, 242},
        {-2.0, -1.0, 2.0, 242},
        {-2.4, -1.0, 2.0, NotSolved},
    };
    // Each case starts with an empty message list so that exactly one message per refused case can
    // be required.
    for (const auto& c : cases) {
        messages.clear();
        const float storedBefore = Values().banks[0].spanFactor1;
        const auto run = [&] {
            return calculator.CalculateTwoPointSpan(Signal(c.high), Signal(c.low), 0, c.concentrationHigh,
                                                    1.0, false);
        };
        // A refused case both throws and reports one message, and leaves the first span factor as
        // it was.
        if (c.message != Solved) {
            EXPECT_THROW(run(), CalibrationError) << c.high << " " << c.low;
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_EQ(messages[0].id, c.message) << c.high << " " << c.low;
            EXPECT_EQ(Values().banks[0].spanFactor1, storedBefore);
        } else {
            EXPECT_TRUE(run());
            EXPECT_TRUE(messages.empty());
        }
    }
    // Only part of the 241 text is checked; the 242 text is compared whole.
    EXPECT_NE(MakeCalibrationMessage(241).text.find("Linear coherence found"), std::string::npos);
    EXPECT_EQ(MakeCalibrationMessage(242).text, "Measurement does not fit curve");
}

TEST_F(TwoPointSpanTest, FitsTheResponseCurveAndCalculatesCrossFromTheHighRecord) {
    ResponseCurve curve;
    const double f = 2.0;
    const double k = 0.05;
    // The signals are built on the response curve itself, so the fit must recover f = 2 and k =
    // 0.05 to 1e-4 of their size.
    const double low = f * curve.Lookup(k * 20.0);
    const double high = f * curve.Lookup(k * 100.0);
    const auto highRecord = Average({high, 0.3, 0, 0, 0.2, 0}, 293.15);
    const auto lowRecord = Average({low, 0.1, 0, 0, 0.1, 0}, 293.15);
    EXPECT_TRUE(calculator.CalculateTwoPointSpan(highRecord, lowRecord, 0, 100.0, 20.0, true));
    const FilterBank& bank = Values().banks[0];
    EXPECT_NEAR(bank.spanFactor1, f, f * 1e-4);
    EXPECT_NEAR(bank.spanFactor2, k, k * 1e-4);
    EXPECT_EQ(bank.concentrationLow, 20.0f);
    EXPECT_EQ(bank.concentrationHigh, 100.0f);
    EXPECT_EQ(bank.twoPointSpan, 1);
    ExpectRecent(bank.spanDate, before);
    // Cross factors come from the high record: 100 / 0.3 for B and 100 / 0.2 for E, with the
    // temperature term 1 at 293.15 K; the low record's 0.1 values would give other numbers.
    EXPECT_NEAR(bank.crossFactors[1], 100.0 / 0.3, 1e-3);
    EXPECT_NEAR(bank.crossFactors[4], 100.0 / 0.2, 1e-3);
    EXPECT_TRUE(bank.crossDate.IsSet());
}

// A fit that fails raises CalibrationError: a high signal barely above the low one at five
// times the concentration, and any low point at concentration 0, which no ratio refuses (its
// linear expectation is unbounded) but no curve fits. A negative low signal there is refused by
// the ratio.
TEST_F(TwoPointSpanTest, AFailedFitRaisesCalibrationErrorAndStoresNothing) {
    // Both strings make up one text, the two lines of the message sent before the throw.
    const std::string notFitted = "Unable to calculate two-point span values for filter A\n"
                                  "The measurements cannot be fitted to the response curve";
    const struct {
        double high;
        double low;
        double concentrationLow;
        std::string message;
    } cases[] = {
        {1.01, 1.0, 20.0, notFitted},
        {2.0, 1.0, 0.0, notFitted},
        {2.0, 0.0, 0.0, notFitted},
        {2.0, -1.0, 0.0, "Measurement does not fit curve"},
    };
    // Each case clears the list and expects one message, the span factors still at the no-value
    // marker and no span or cross date.
    for (const auto& c : cases) {
        messages.clear();
        EXPECT_THROW(calculator.CalculateTwoPointSpan(Signal(c.high), Signal(c.low), 0, 100.0,
                                                      c.concentrationLow, true),
                     CalibrationError)
            << c.high << " " << c.low << " " << c.concentrationLow;
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text, c.message);
        const FilterBank& bank = Values().banks[0];
        EXPECT_EQ(bank.spanFactor1, NoValue);
        EXPECT_EQ(bank.spanFactor2, NoValue);
        EXPECT_FALSE(bank.spanDate.IsSet());
        EXPECT_FALSE(bank.crossDate.IsSet());
    }
}

// Every guarded fault: a message naming the filter, and the model unchanged.
TEST_F(CalibrationCalculatorTest, GuardedFaultsReportAndStoreNothing) {
    // A known factors and W's offset make the good average valid, so each case fails only on the
    // fault it names.
    SetFactors(0, 0.1f, 0.05f);
    Values().water.offsetFactor = 0.2f;
    const auto good = Average({0.5, 0.4, 0.3, 0.2, 0.6, 0.8}, 303.15);
    // Both markers are scaled by 1e-6 for the signal slots, whereas the empty temperature case
    // further down passes 3e34 unscaled.
    const float noValueInVolts = NoValue * 1e-6f;
    const float emptyAverageInVolts = 3e34f * 1e-6f;

    struct Case {
        const char* name;
        std::function<bool()> run;
        const char* text;
        // Set only for the zero point, which still returns true because B and E are calculated
        // when A is refused.
        bool othersStored = false;
    };
    const std::vector<Case> cases = {
        {"zero point, no-value marker on A",
         [&] {
             return calculator.CalculateZeroPoint(Average({noValueInVolts, 0.4, 0, 0, 0.6, 0.8}, 303.15));
         },
         "Unable to calculate zero point values for filter A\nThe marked interval holds no valid average",
         true},
        {"humidity interference, empty average on W",
         [&] {
             return calculator.CalculateHumidityInterference(
                 Average({0.5, 0.4, 0, 0, 0.6, emptyAverageInVolts}, 303.15));
         },
         "Unable to calculate humidity interference values for filter A\nThe marked interval holds no valid "
         "average"},
        {"humidity interference, humidity response 0",
         [&] {
             // W's net signal 0.1 - 0.2 × 0.977 is negative, so the humidity response is 0 and no
             // factor can be divided out.
             return calculator.CalculateHumidityInterference(Average({0.5, 0.4, 0, 0, 0.6, 0.1}, 303.15));
         },
         "Unable to calculate humidity interference values for filter A\nThe measured values give no valid "
         "result"},
        {"humidity span, water concentration 0", [&] { return calculator.CalculateHumiditySpan(good, 0.0); },
         "Unable to calculate humidity span values for filter W\nThe measured values give no valid result"},
        {"humidity span, empty temperature average",
         [&] {
             // All other inputs are valid, so only the temperature slot triggers the refusal.
             return calculator.CalculateHumiditySpan(Average({0.5, 0, 0, 0, 0, 0.8}, 3e34), 10.0);
         },
         "Unable to calculate humidity span values for filter W\nThe marked interval holds no valid average"},
        {"one-point span, unknown filter",
         [&] { return calculator.CalculateSingleSpan(good, 3, 100.0, true); },
         "Unable to calculate one-point span values for filter D\nNo known optical filter is installed"},
        {"one-point span, no-value marker on A",
         [&] {
             return calculator.CalculateSingleSpan(Average({noValueInVolts, 0, 0, 0, 0, 0.8}, 303.15), 0,
                                                   100.0, false);
         },
         "Unable to calculate one-point span values for filter A\nThe marked interval holds no valid "
         "average"},
        {"two-point span, catch-all filter",
         [&] { return calculator.CalculateTwoPointSpan(good, good, 2, 100.0, 20.0, false); },
         "Unable to calculate two-point span values for filter C\nNo known optical filter is installed"},
    };
    for (const auto& c : cases) {
        messages.clear();
        // A copy, so the comparison below sees the values from before the run.
        const CalibrationValues before = Values();
        EXPECT_EQ(c.run(), c.othersStored) << c.name;
        ASSERT_FALSE(messages.empty()) << c.name;
        EXPECT_EQ(messages[0].text, c.text) << c.name;
        const CalibrationValues& after = Values();
        for (int i = 0; i < GasFilterCount; ++i) {
            // B and E are skipped because cases that go on after a fault may compute them.
            if (i == 1 || i == 4) {
                continue; // other known filters may be calculated
            }
            EXPECT_EQ(after.banks[i].offsetFactor, before.banks[i].offsetFactor) << c.name;
            EXPECT_EQ(after.banks[i].humidityFactor, before.banks[i].humidityFactor) << c.name;
            EXPECT_EQ(after.banks[i].spanFactor1, before.banks[i].spanFactor1) << c.name;
            EXPECT_EQ(after.banks[i].spanDate, before.banks[i].spanDate) << c.name;
        }
        EXPECT_EQ(after.water.spanFactor, before.water.spanFactor) << c.name;
    }
}

// Without a W offset the humidity response is 0; a stored factor below 1e30 is a
// value. Both spans then give what a humidity response of 0 gives.
TEST_F(CalibrationCalculatorTest, SpansTakeMissingWOffsetAsNoHumidityAndLargeFactorsAsValues) {
    const struct {
        const char* name;
        float waterOffset;
        float humidityFactor;
        double waterSignal;
        double kelvin;
    } cases[] = {{"no W offset", NoValue, 0.05f, 0.8, 303.15},
                 {"humidity factor 1e25", 0.2f, 1e25f, 0.2, 293.15}};
    // Both records are built on the response curve with f = 2 and k = 0.05 so that the two-point
    // fit succeeds in every case.
    ResponseCurve curve;
    const double low = 2.0 * curve.Lookup(0.05 * 20.0);
    const double high = 2.0 * curve.Lookup(0.05 * 100.0);
    for (const auto& c : cases) {
        // A fresh reference model per case, with W's offset and signal 0 so that its humidity
        // response is 0.
        GasMonitorModel reference;
        ASSERT_TRUE(reference.LookupFilter(0, "0936"));
        reference.GetCalibrationValues().water.offsetFactor = 0.0f;
        reference.GetCalibrationValues().banks[0].offsetFactor = 0.0f;
        reference.GetCalibrationValues().banks[0].humidityFactor = 0.05f;
        // The reference keeps a humidity factor of 0.05, which a response of 0 cancels.
        CalibrationCalculator dry(reference, nullptr);
        // In the second case W's signal 0.2 equals its offset at 293.15 K, so the response is 0
        // and the 1e25 factor still adds nothing.
        Values().water.offsetFactor = c.waterOffset;
        SetFactors(0, 0.0f, c.humidityFactor);
        messages.clear();

        const auto with = [&](double signal, double water) {
            return Average({signal, 0, 0, 0, 0, water}, c.kelvin);
        };
        ASSERT_TRUE(calculator.CalculateSingleSpan(with(0.5, c.waterSignal), 0, 100.0, false)) << c.name;
        ASSERT_TRUE(dry.CalculateSingleSpan(with(0.5, 0.0), 0, 100.0, false));
        // FLOAT_EQ allows the small float differences between the two paths.
        EXPECT_FLOAT_EQ(Values().banks[0].spanFactor1, reference.GetCalibrationValues().banks[0].spanFactor1)
            << c.name;

        // The same water signal goes to the high and low records, so both points carry the same
        // humidity term.
        ASSERT_TRUE(calculator.CalculateTwoPointSpan(with(high, c.waterSignal), with(low, c.waterSignal), 0,
                                                     100.0, 20.0, false))
            << c.name;
        ASSERT_TRUE(dry.CalculateTwoPointSpan(with(high, 0.0), with(low, 0.0), 0, 100.0, 20.0, false));
        EXPECT_FLOAT_EQ(Values().banks[0].spanFactor1, reference.GetCalibrationValues().banks[0].spanFactor1)
            << c.name;
        EXPECT_FLOAT_EQ(Values().banks[0].spanFactor2, reference.GetCalibrationValues().banks[0].spanFactor2)
            << c.name;
        EXPECT_TRUE(messages.empty()) << c.name;
    }
}

} // namespace
