/*
 * Runs CalculateCalibrationValues over hand-built marked intervals with a recording host, then
 * checks the calibration values written to the monitor model, the messages shown and the result
 * reported. RecordingHost answers the run's questions from plain fields: offline, UA numbers read,
 * settings loaded, installed filters and each interval's sequence. It records every title, message
 * and result the run produces, and it can edit the averages it is shown. The fixture looks up
 * optical filters for A, B, C and E before each test and leaves D unlooked-up. The tests cover
 * partial runs, skipped steps, messages that end the run and the flags of the final result.
 */
#include "CalibrationRun.h"

#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace {

// The program's side of a run, recording what the user would see.
class RecordingHost : public CalibrationRunHost {
public:
    bool offline = false;
    bool uaNumbersRead = true;
    bool settingsLoaded = true;
    // By default filters A, B and E are installed; C and D are not.
    std::array<bool, GasFilterCount> installed{true, true, false, false, true};
    // Sequences by the interval's start number.
    std::map<int, IntervalSequence> sequences;

    // Ids and texts are pushed together, so equal indexes belong to the same message.
    std::vector<int> messageIds;
    std::vector<std::string> messageTexts;
    std::vector<std::string> titles;
    std::vector<CalculationResult> results;
    // When left empty, the shown values pass through unchanged.
    std::function<void(IntervalAverage&)> edit; // what the user changes in the shown values

    bool IsOffline() override { return offline; }
    bool RetrieveUaNumbers() override { return uaNumbersRead; }
    bool LoadTaskSequenceSettings() override { return settingsLoaded; }
    // An interval whose start number has no entry gets no sequence, and the run treats it as lying
    // outside every sequence (see the last test).
    std::optional<IntervalSequence> SequenceOfInterval(const MarkedInterval& interval) override {
        const auto found = sequences.find(interval.startNumber);
        if (found == sequences.end()) {
            return std::nullopt;
        }
        return found->second;
    }
    // at throws for an index outside the array instead of reading past it.
    bool IsFilterInstalled(int filter) override { return installed.at(static_cast<std::size_t>(filter)); }
    // The title is recorded before any edit, so the titles list follows the order in which the run
    // shows intervals; the third argument is not used.
    void ShowIntervalValues(const std::string& title, IntervalAverage& average, double) override {
        titles.push_back(title);
        if (edit) {
            edit(average);
        }
    }
    void ShowMessage(const CalibrationMessage& message) override {
        messageIds.push_back(message.id);
        messageTexts.push_back(message.text);
    }
    void ShowResult(const CalculationResult& result) override { results.push_back(result); }
};

// Signals fill slots from 0 in order (A to E, then water in slot 5), and untouched slots keep the
// average's defaults. The temperature slot gets the kelvin value, 293.15 by default. The start
// time is 1000 plus the number, so every interval's time differs.
MarkedInterval Interval(int number, std::vector<double> signals, double kelvin = 293.15) {
    MarkedInterval interval;
    interval.startNumber = number;
    interval.startTime = 1000 + number;
    for (std::size_t i = 0; i < signals.size(); ++i) {
        interval.average.values[i] = signals[i];
    }
    interval.average.values[IntervalAverage::TemperatureSlot] = kelvin;
    return interval;
}

class CalibrationRunTest : public ::testing::Test {
protected:
    // Filters A, B and E get table entries. C is looked up with the underscore placeholder, which
    // the zero-point test treats as the catch-all filter. D is never looked up.
    void SetUp() override {
        monitor.LookupFilter(0, "0936");
        monitor.LookupFilter(1, "0947");
        monitor.LookupFilter(2, "____");
        monitor.LookupFilter(4, "0953");
        monitor.MonitorValue(10) = 213.5f;
    }
    CalibrationValues& Values() { return monitor.GetCalibrationValues(); }
    // With showIntervals set, the run passes each interval through ShowIntervalValues before using
    // it.
    void Run(bool showIntervals = false) {
        CalculateCalibrationValues(monitor, intervals, host, showIntervals);
    }

    GasMonitorModel monitor;
    MarkedIntervalSet intervals;
    RecordingHost host;
};

TEST_F(CalibrationRunTest, OnlyAZeroPointIntervalGivesOnlyTheZeroPoint) {
    // With only a zero point, each installed filter's offset equals its signal (A 0.5, water 0.8).
    intervals.zeroPoint = Interval(5, {0.5, 0.4, 0.3, 0.2, 0.6, 0.8});
    Run();
    EXPECT_NEAR(Values().banks[0].offsetFactor, 0.5f, 1e-6f);
    EXPECT_NEAR(Values().water.offsetFactor, 0.8f, 1e-6f);
    EXPECT_EQ(Values().banks[2].offsetFactor, NoValue); // catch-all filter
    EXPECT_EQ(Values().banks[3].offsetFactor, NoValue); // never looked up
    // No message appears because no other interval was marked, and the single result claims only
    // the zero point.
    EXPECT_TRUE(host.messageIds.empty());
    ASSERT_EQ(host.results.size(), 1u);
    const CalculationResult& result = host.results[0];
    EXPECT_TRUE(result.zeroPoint);
    EXPECT_FALSE(result.humidityInterference);
    EXPECT_FALSE(result.humiditySpan);
    for (int i = 0; i < GasFilterCount; ++i) {
        EXPECT_FALSE(result.onePointSpan[i] || result.twoPointSpan[i] || result.crossRequested[i]);
    }
}

// Filter D holds an optical filter that the table does not know: the user is told once, its
// values stay, and the result claims neither "all filters" nor a span or cross interference that
// left it out. Its missing zero point does not hold up the humidity interference of the others.
TEST_F(CalibrationRunTest, AnOpticalFilterMissingFromTheTableIsNamedAndNotClaimedAsCalculated) {
    // Installing D with a UA number that SetUp never looked up makes the run name D. The preset
    // span factor shows that D's values are kept.
    host.installed[3] = true;
    monitor.Channel(3).uaNumber.Assign("1312");
    Values().banks[3].spanFactor1 = 7.0f;
    intervals.zeroPoint = Interval(1, {0.5, 0.4, 0.3, 0.2, 0.6, 0.8});
    intervals.humidityInterference = Interval(2, {0.52, 0.42, 0.3, 0.22, 0.62, 1.0});
    intervals.spanHigh[0] = Interval(3, {0.7, 0.4, 0.3, 0.2, 0.6, 0.8});
    intervals.spanHigh[3] = Interval(4, {0.5, 0.4, 0.3, 0.5, 0.6, 0.8});
    intervals.spanHigh[4] = Interval(5, {0.5, 0.4, 0.3, 0.2, 0.9, 0.8});
    // The sequence at start 3 serves A's high span with its last member true, and the sequences at
    // 4 and 5 serve D and E.
    host.sequences[3] = {0, 100.0, 0, true};
    host.sequences[4] = {0, 100.0, 0, false};
    host.sequences[5] = {0, 100.0, 0, false};
    Run();

    EXPECT_EQ(host.messageTexts,
              std::vector<std::string>{"Unable to calculate calibration values for filter D\n"
                                       "Its optical filter UA1312 is not in the table of "
                                       "optical filters"});
    ASSERT_EQ(host.results.size(), 1u);
    const CalculationResult& result = host.results[0];
    // D's missing zero point keeps the zero-point and humidity claims off, even though A, B and E
    // got both values.
    EXPECT_FALSE(result.zeroPoint);
    EXPECT_FALSE(result.humidityInterference);
    EXPECT_TRUE(result.onePointSpan[0]);
    EXPECT_FALSE(result.crossRequested[0]); // D's cross factor is missing
    EXPECT_FALSE(result.onePointSpan[3]);
    EXPECT_TRUE(result.onePointSpan[4]);
    // The others are calculated; D keeps what it had.
    EXPECT_NEAR(Values().banks[0].offsetFactor, 0.5f, 1e-6f);
    // A's cross factor against B is calculated, while the one against D stays NoValue.
    EXPECT_FALSE(IsNoValue(Values().banks[0].humidityFactor));
    EXPECT_FALSE(IsNoValue(Values().banks[0].crossFactors[1]));
    EXPECT_EQ(Values().banks[0].crossFactors[3], NoValue);
    EXPECT_EQ(Values().banks[3].offsetFactor, NoValue);
    EXPECT_EQ(Values().banks[3].humidityFactor, NoValue);
    EXPECT_EQ(Values().banks[3].spanFactor1, 7.0f);
}

// Without an unknown filter the same run is complete.
TEST_F(CalibrationRunTest, ACompleteRunClaimsEveryCalculation) {
    // D is not installed here, so the same intervals give every claim and no message.
    intervals.zeroPoint = Interval(1, {0.5, 0.4, 0.3, 0.2, 0.6, 0.8});
    intervals.humidityInterference = Interval(2, {0.52, 0.42, 0.3, 0.22, 0.62, 1.0});
    intervals.spanHigh[0] = Interval(3, {0.7, 0.4, 0.3, 0.2, 0.6, 0.8});
    host.sequences[3] = {0, 100.0, 0, true};
    Run();
    EXPECT_TRUE(host.messageTexts.empty());
    ASSERT_EQ(host.results.size(), 1u);
    EXPECT_TRUE(host.results[0].zeroPoint);
    EXPECT_TRUE(host.results[0].humidityInterference);
    EXPECT_TRUE(host.results[0].onePointSpan[0]);
    EXPECT_TRUE(host.results[0].crossRequested[0]);
}

TEST_F(CalibrationRunTest, TheShownIntervalValuesAreUsedAsTheUserLeftThem) {
    intervals.zeroPoint = Interval(5, {0.5, 0.4, 0.3, 0.2, 0.6, 0.8});
    // The host edits the shown copy: A's offset comes from the edited 0.25, while the marked
    // interval keeps 0.5.
    host.edit = [](IntervalAverage& average) { average.values[0] = 0.25; };
    Run(true);
    EXPECT_EQ(host.titles, std::vector<std::string>{"Zero Point"});
    EXPECT_NEAR(Values().banks[0].offsetFactor, 0.25f, 1e-6f);
    EXPECT_EQ(intervals.zeroPoint.average.values[0], 0.5) << "the marked interval itself stays";
}

TEST_F(CalibrationRunTest, OfflineOrWithoutUaNumbersNothingIsCalculated) {
    intervals.zeroPoint = Interval(5, {0.5, 0.4, 0.3, 0.2, 0.6, 0.8});
    // The three runs are ordered. Offline gives message 240 only, missing UA numbers then add 206,
    // and a failed settings load adds no message. None of the three calculates a value or reports
    // a result.
    host.offline = true;
    Run();
    EXPECT_EQ(host.messageIds, std::vector<int>{240});
    EXPECT_EQ(host.messageTexts[0], "Unable to calculate without device present");
    host.offline = false;
    host.uaNumbersRead = false;
    Run();
    EXPECT_EQ(host.messageIds, (std::vector<int>{240, 206}));
    host.uaNumbersRead = true;
    host.settingsLoaded = false;
    Run();
    EXPECT_EQ(host.messageIds.size(), 2u);
    EXPECT_EQ(Values().banks[0].offsetFactor, NoValue);
    EXPECT_TRUE(host.results.empty());
}

TEST_F(CalibrationRunTest, MissingEarlierResultsSkipOnlyTheirOwnCalculation) {
    // No zero point is marked. Each step that needs an earlier result shows its own message, in
    // the order the ids show, and is skipped, yet the run still reports one result. Message 201
    // names B's one-point span and 216 names E's two-point span.
    intervals.humiditySpan = Interval(7, {0, 0, 0, 0, 0, 0.8});
    intervals.humidityInterference = Interval(8, {0.5, 0.4, 0, 0, 0.6, 0.8});
    intervals.spanHigh[1] = Interval(9, {0.5, 0.4, 0, 0, 0.6, 0.8});
    intervals.spanHigh[4] = Interval(10, {0.5, 0.4, 0, 0, 0.6, 0.8});
    intervals.spanLow[4] = Interval(11, {0.5, 0.4, 0, 0, 0.3, 0.8});
    host.sequences[7] = {10.0, 0, 0, false};
    Run();
    EXPECT_EQ(host.messageIds, (std::vector<int>{200, 203, 201, 216}));
    EXPECT_EQ(host.messageTexts[2],
              "Unable to calculate one-point span values for filter B\nZero point and/or "
              "humidity interference values are not calculated");
    EXPECT_EQ(host.messageTexts[3].substr(0, 55), "Unable to calculate two-point span values for filter E\n");
    ASSERT_EQ(host.results.size(), 1u);
    EXPECT_FALSE(host.results[0].humiditySpan);
    EXPECT_FALSE(host.results[0].humidityInterference);
}

TEST_F(CalibrationRunTest, OneIntervalServesAsHumidityInterferenceAndHumiditySpan) {
    intervals.zeroPoint = Interval(1, {0.1, 0.1, 0.1, 0.1, 0.1, 0.2});
    intervals.humidityInterference = Interval(4, {0.5, 0.4, 0.3, 0.2, 0.6, 0.8});
    // Copying the interval makes one start number serve both steps; the titles show the humidity
    // span is shown before the humidity interference.
    intervals.humiditySpan = intervals.humidityInterference;
    host.sequences[4] = {10.0, 0, 0, false};
    Run(true);
    EXPECT_TRUE(host.messageIds.empty());
    EXPECT_EQ(host.titles,
              (std::vector<std::string>{"Zero Point", "Humidity Span", "Humidity Interference"}));
    ASSERT_EQ(host.results.size(), 1u);
    EXPECT_TRUE(host.results[0].zeroPoint);
    EXPECT_TRUE(host.results[0].humiditySpan);
    EXPECT_TRUE(host.results[0].humidityInterference);
    EXPECT_NE(Values().water.spanFactor, NoValue);
    EXPECT_NE(Values().banks[0].humidityFactor, NoValue);
    // C is not installed, so it gets no humidity factor.
    EXPECT_EQ(Values().banks[2].humidityFactor, NoValue);
}

TEST_F(CalibrationRunTest, ACalibrationErrorEndsTheRunKeepingEarlierResults) {
    // No humidity interval is marked, so these preset factors of 0 give the span steps the earlier
    // results they need.
    Values().water.offsetFactor = 0.0f;
    for (const int filter : {0, 1, 4}) {
        Values().banks[filter].offsetFactor = 0.0f;
        Values().banks[filter].humidityFactor = 0.0f;
    }
    intervals.zeroPoint = Interval(1, {0, 0, 0, 0, 0, 0});
    // A's expected span factor of 200 is the concentration 100 divided by the offset-free signal
    // 0.5.
    intervals.spanHigh[0] = Interval(2, {0.5, 0, 0, 0, 0, 0});
    // Filter B: the high signal lies far above the linear expectation.
    intervals.spanLow[1] = Interval(3, {0, 1.0, 0, 0, 0, 0});
    intervals.spanHigh[1] = Interval(4, {0, 3.0, 0, 0, 0, 0});
    intervals.spanHigh[4] = Interval(5, {0, 0, 0, 0, 0.5, 0});
    host.sequences[2] = {0, 100.0, 0, true};
    host.sequences[3] = {0, 0, 1.0, false};
    host.sequences[4] = {0, 2.0, 0, false};
    host.sequences[5] = {0, 100.0, 0, false};
    Run(true);
    // Message 242 is the only one, and the result is never shown. Values written before the error
    // stay: A's zero date, span factor and cross date. B and E get no span factor, and E's
    // interval is never shown.
    EXPECT_EQ(host.messageIds, std::vector<int>{242});
    EXPECT_TRUE(host.results.empty());
    EXPECT_EQ(Values().banks[0].offsetFactor, 0.0f);
    EXPECT_TRUE(Values().banks[0].zeroDate.IsSet());
    EXPECT_NEAR(Values().banks[0].spanFactor1, 200.0f, 1e-3f);
    EXPECT_TRUE(Values().banks[0].crossDate.IsSet());
    EXPECT_EQ(Values().banks[1].spanFactor1, NoValue);
    EXPECT_EQ(Values().banks[4].spanFactor1, NoValue);
    EXPECT_EQ(host.titles, (std::vector<std::string>{"Zero Point", "Single Point Span (high) (Filter: A)",
                                                     "Two-Point Span (low) (Filter: B)",
                                                     "Two-Point Span (high) (Filter: B)"}));
}

// A two-point span whose low concentration is 0 cannot be fitted: the run ends there without the
// result dialog, as after any failed fit.
TEST_F(CalibrationRunTest, ATwoPointSpanWithALowConcentrationOfZeroEndsTheRun) {
    Values().water.offsetFactor = 0.0f;
    Values().banks[0].offsetFactor = 0.0f;
    Values().banks[0].humidityFactor = 0.0f;
    intervals.zeroPoint = Interval(1, {0, 0, 0, 0, 0, 0});
    intervals.spanLow[0] = Interval(2, {1.0, 0, 0, 0, 0, 0});
    intervals.spanHigh[0] = Interval(3, {2.0, 0, 0, 0, 0, 0});
    intervals.spanHigh[4] = Interval(4, {0, 0, 0, 0, 0.5, 0});
    // The low interval's sequence gives the low concentration of 0.0; after the failed fit, E's
    // span is never reached.
    host.sequences[2] = {0, 0, 0.0, false};
    host.sequences[3] = {0, 100.0, 0, false};
    host.sequences[4] = {0, 100.0, 0, false};
    Run();
    EXPECT_EQ(host.messageTexts,
              std::vector<std::string>{"Unable to calculate two-point span values for filter A\n"
                                       "The measurements cannot be fitted to the response "
                                       "curve"});
    EXPECT_TRUE(host.results.empty());
    EXPECT_TRUE(Values().banks[0].zeroDate.IsSet());
    EXPECT_EQ(Values().banks[0].spanFactor1, NoValue);
    EXPECT_EQ(Values().banks[4].spanFactor1, NoValue);
}

TEST_F(CalibrationRunTest, SpanFlagsAndAnIntervalOutsideEverySequence) {
    Values().water.offsetFactor = 0.0f;
    for (const int filter : {0, 1, 4}) {
        Values().banks[filter].offsetFactor = 0.0f;
        Values().banks[filter].humidityFactor = 0.0f;
    }
    intervals.spanHigh[0] = Interval(2, {0.5, 0.1, 0, 0, 0.1, 0});
    intervals.spanHigh[1] = Interval(3, {0.5, 0.1, 0, 0, 0.1, 0}); // after the last sequence
    host.sequences[2] = {0, 100.0, 0, true};
    Run();
    // Only start 2 has a sequence, so B's interval at 3 is skipped without a message, while A's
    // span and cross request are still claimed.
    EXPECT_TRUE(host.messageIds.empty());
    ASSERT_EQ(host.results.size(), 1u);
    EXPECT_TRUE(host.results[0].onePointSpan[0]);
    EXPECT_TRUE(host.results[0].crossRequested[0]);
    EXPECT_FALSE(host.results[0].onePointSpan[1]);
    EXPECT_EQ(Values().banks[1].spanFactor1, NoValue);
}

} // namespace
