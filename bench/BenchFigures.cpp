/*
 * Gathers each benchmark's seconds per iteration from Google Benchmark's runs, divides one figure
 * by another, prints the figures against their limits, and separates the rows option from the
 * arguments the library reads.
 */
#include "BenchFigures.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Whether the run is the one a benchmark's figure is taken from.
bool IsFigureRun(const benchmark::BenchmarkReporter::Run& run) {
    if (run.error_occurred || run.iterations <= 0) {
        return false;
    }
    if (run.run_type == benchmark::BenchmarkReporter::Run::RT_Aggregate) {
        // Of a repeated benchmark's aggregates, only the median is kept.
        return run.aggregate_name == "median";
    }
    // A repetition of a repeated benchmark is not kept, because its median stands for it.
    return run.repetitions <= 1;
}

} // namespace

void FigureReporter::ReportRuns(const std::vector<Run>& runs) {
    for (const Run& run : runs) {
        // A time aggregate holds its statistic of the repetitions' times per iteration, scaled
        // like a run's accumulated time.
        if (IsFigureRun(run)) {
            // The key is the bare function name, so a later run of the same name overwrites the
            // earlier one; for example, 3.0 s over 2 iterations is stored as 1.5.
            seconds[run.run_name.function_name] =
                run.real_accumulated_time / static_cast<double>(run.iterations);
        }
    }
    ConsoleReporter::ReportRuns(runs);
}

double FigureReporter::Ratio(const std::string& name, const std::string& base) const {
    const auto figure = seconds.find(name);
    const auto raw = seconds.find(base);
    // For example, 0.3 s over 1.2 s gives 0.25; a zero or negative base gives -1.
    return figure == seconds.end() || raw == seconds.end() || raw->second <= 0 ? -1.0
                                                                               : figure->second / raw->second;
}

void PrintFigures(const std::vector<Figure>& figures) {
    std::printf("\n%-70s %12s %10s\n", "figure", "measured", "limit");
    for (const Figure& f : figures) {
        std::printf("%-70s %10.4f%-2s %8.2f%-2s %s\n", f.what.c_str(), f.value, f.unit, f.limit, f.unit,
                    f.value >= 0 && f.value <= f.limit ? "ok" : "OVER");
    }
}

long TakeRowsArgument(int argc, char** argv, std::vector<char*>& rest) {
    long rows = 1000000;
    // Starting at 0 keeps the program name first in rest, where the library expects it.
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--rows=", 7) == 0) {
            // When --rows is given more than once, the last one wins; text that is not a number
            // gives 0, which the check below rejects.
            rows = std::atol(argv[i] + 7);
        } else {
            rest.push_back(argv[i]);
        }
    }
    if (rows < 1000) {
        std::fprintf(stderr, "--rows must be at least 1000\n");
        return -1;
    }
    return rows;
}
