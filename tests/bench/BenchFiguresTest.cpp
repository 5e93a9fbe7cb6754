/*
 * Tests FigureReporter, which records each benchmark's seconds and compares them as ratios. The
 * helpers build Google Benchmark runs by hand, as single runs or as repetitions followed by their
 * aggregates, and feed them to ReportRuns. The tests check which figure lands in reporter.seconds,
 * what Ratio returns for two names, and that the runs are also printed to the stream the fixture
 * sets.
 */
#include "BenchFigures.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <numeric>
#include <sstream>

namespace {

using BenchRun = benchmark::BenchmarkReporter::Run;

BenchRun MakeRun(const std::string& name, std::int64_t iterations, double accumulatedSeconds,
                 std::int64_t repetitions) {
    BenchRun run;
    run.run_name.function_name = name;
    // A repeated run gets a "repeats:N" suffix in its name, while function_name stays the plain
    // name the tests look up.
    run.run_name.repetitions = repetitions > 1 ? "repeats:" + std::to_string(repetitions) : std::string();
    run.iterations = iterations;
    run.repetitions = repetitions;
    run.real_accumulated_time = accumulatedSeconds;
    run.cpu_accumulated_time = accumulatedSeconds;
    run.time_unit = benchmark::kMillisecond;
    return run;
}

// The reports of a benchmark run repeatedly, as Google Benchmark hands them to a reporter: each
// repetition, then the mean, median, standard deviation and coefficient of variation over them.
// A time aggregate carries its statistic of the accumulated times scaled to the repetitions'
// count, which it also gives as its iterations; the coefficient of variation is a plain ratio.
std::vector<BenchRun> RepeatedRuns(const std::string& name, std::int64_t iterations,
                                   const std::vector<double>& secondsPerIteration) {
    const auto repetitions = static_cast<std::int64_t>(secondsPerIteration.size());
    std::vector<BenchRun> runs;
    std::vector<double> accumulated;
    for (const double seconds : secondsPerIteration) {
        // The per-iteration time is turned into accumulated time, for example 0.010 s over 4
        // iterations gives 0.040 s.
        accumulated.push_back(seconds * static_cast<double>(iterations));
        runs.push_back(MakeRun(name, iterations, accumulated.back(), repetitions));
    }
    const double n = static_cast<double>(repetitions);
    const double mean = std::accumulate(accumulated.begin(), accumulated.end(), 0.0) / n;
    std::vector<double> sorted = accumulated;
    std::sort(sorted.begin(), sorted.end());
    // The median is the element at size/2: the middle value for an odd count, the upper of the two
    // middle values for an even count.
    const double median = sorted[sorted.size() / 2];
    double squares = 0.0;
    for (const double value : accumulated) {
        squares += (value - mean) * (value - mean);
    }
    // This is the sample standard deviation (divided by n − 1), so at least two repetitions are
    // needed.
    const double stddev = std::sqrt(squares / (n - 1.0));
    // For record/live the accumulated times are {0.040, 0.120, 0.048} with median 0.048.
    // Multiplied by 3/4 this gives 0.036 over 3 "iterations", which is 0.012 s per iteration, the
    // figure the first test expects.
    const double rescale = n / static_cast<double>(iterations);
    const struct {
        const char* name;
        double value;
        benchmark::StatisticUnit unit;
    } statistics[] = {{"mean", mean * rescale, benchmark::kTime},
                      {"median", median * rescale, benchmark::kTime},
                      {"stddev", stddev * rescale, benchmark::kTime},
                      {"cv", stddev / mean, benchmark::kPercentage}};
    for (const auto& statistic : statistics) {
        // An aggregate's iterations are the repetition count, so dividing its time by its
        // iterations gives seconds per iteration.
        BenchRun aggregate = MakeRun(name, repetitions, statistic.value, repetitions);
        aggregate.run_type = BenchRun::RT_Aggregate;
        aggregate.aggregate_name = statistic.name;
        aggregate.aggregate_unit = statistic.unit;
        aggregate.repetition_index = BenchRun::no_repetition_index;
        runs.push_back(aggregate);
    }
    return runs;
}

class BenchFiguresTest : public ::testing::Test {
protected:
    BenchFiguresTest() {
        // Output and errors go to the same stream, so one check on printed covers both.
        reporter.SetOutputStream(&printed);
        reporter.SetErrorStream(&printed);
    }

    std::ostringstream printed;
    FigureReporter reporter;
};

TEST_F(BenchFiguresTest, ARepeatedBenchmarkCountsWithItsMedianAndNothingElse) {
    // Medians 12 ms and 5 ms; the means (17.3 ms, 5 ms) and the last reported aggregates (the
    // coefficients of variation) give other ratios.
    reporter.ReportRuns(RepeatedRuns("record/live/1000", 4, {0.010, 0.030, 0.012}));
    // The accumulated times {0.020, 0.024, 0.016} have median 0.020. Times 3/4 this gives 0.015,
    // and divided by 3 this is 0.005 s.
    reporter.ReportRuns(RepeatedRuns("record/raw insert/1000", 4, {0.005, 0.006, 0.004}));

    EXPECT_NEAR(reporter.seconds.at("record/live/1000"), 0.012, 1e-12);
    EXPECT_NEAR(reporter.seconds.at("record/raw insert/1000"), 0.005, 1e-12);
    EXPECT_NEAR(reporter.Ratio("record/live/1000", "record/raw insert/1000"), 12.0 / 5.0, 1e-9);
    EXPECT_NE(printed.str().find("record/live/1000"), std::string::npos) << "the runs are printed";
}

TEST_F(BenchFiguresTest, ABenchmarkRunOnceCountsWithThatRun) {
    reporter.ReportRuns({MakeRun("open interrupted task/1000", 3, 0.0117, 1)});
    // A single run counts with its accumulated time over its iterations: 0.0117 / 3 = 0.0039 s.
    EXPECT_NEAR(reporter.seconds.at("open interrupted task/1000"), 0.0039, 1e-12);
}

TEST_F(BenchFiguresTest, AFailedBenchmarkIsNotMeasured) {
    BenchRun failed = MakeRun("whole range/window query/1000", 1, 0.0, 1);
    failed.error_occurred = true;
    failed.error_message = "the window read nothing";
    reporter.ReportRuns({failed});
    reporter.ReportRuns({MakeRun("whole range/raw fetch/1000", 1, 0.2, 1)});

    EXPECT_EQ(reporter.seconds.count("whole range/window query/1000"), 0u);
    // A failed benchmark leaves no entry, and Ratio returns -1 when either name has no figure.
    EXPECT_EQ(reporter.Ratio("whole range/window query/1000", "whole range/raw fetch/1000"), -1.0);
}

} // namespace
