#pragma once

#include <benchmark/benchmark.h>
#include <map>
#include <string>
#include <vector>

// Prints the runs as the console does and keeps every benchmark's seconds per iteration under
// the name it was registered with (without the run options the report appends): the median
// over its repetitions, or its only run when it is not repeated. Single repetitions and the
// other aggregates (mean, standard deviation, coefficient of variation) are only printed.
class FigureReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override;
    // The seconds of one registered name over those of another; -1 when either was not measured.
    double Ratio(const std::string& name, const std::string& base) const;

    std::map<std::string, double> seconds;
};

// One figure of a benchmark program: a measured value against its limit.
struct Figure {
    std::string what;
    double value;
    double limit;
    const char* unit;
};

// The figures as a table; a value below 0 (not measured) or above its limit is marked "OVER".
void PrintFigures(const std::vector<Figure>& figures);

// The rows of the task a benchmark program makes: --rows=N (default 1000000, at least 1000). The
// other arguments go to the rest, for Google Benchmark. -1 (with a message) for too few rows.
long TakeRowsArgument(int argc, char** argv, std::vector<char*>& rest);
