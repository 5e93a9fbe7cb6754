#include "BenchFigures.h"

#include <cstdio>

void FigureReporter::ReportRuns(const std::vector<Run>& runs) {
    for (const Run& run : runs) {
        if (run.iterations > 0) {
            seconds[run.run_name.function_name] =
                run.real_accumulated_time / static_cast<double>(run.iterations);
        }
    }
    ConsoleReporter::ReportRuns(runs);
}

void PrintFigures(const std::vector<Figure>& figures) {
    std::printf("\n%-70s %12s %10s\n", "figure", "measured", "limit");
    for (const Figure& f : figures) {
        std::printf("%-70s %10.4f%-2s %8.2f%-2s %s\n", f.what.c_str(), f.value, f.unit, f.limit, f.unit,
                    f.value >= 0 && f.value <= f.limit ? "ok" : "OVER");
    }
}
