// Figures of the text export of a window that holds a whole long task, each measured in the same
// run as a raw bound-column fetch of the window's rows through the same driver and printed as the
// ratio of the two with its limit:
//   - the export of the window's kept records into a file;
//   - the same lines formatted with the C library's "%1.5e" and written, the naive way.
// Usage: tarn_export_bench [--rows=N] [Google Benchmark options]
#include "BenchFigures.h"
#include "BenchTask.h"
#include "BenchWindow.h"
#include "TextExport.h"
#include "ValidValue.h"
#include "WindowData.h"
#include "WindowSettings.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

namespace {

const std::string TaskName = "BENCHEXP";
constexpr const char* DatePattern = "M/d/yy";

WholeTaskWindow* window = nullptr;
std::filesystem::path exportPath;

void Export(benchmark::State& state) {
    for (auto _ : state) {
        if (ExportActiveWindow(window->settings, window->data, exportPath, DatePattern) !=
            ExportOutcome::Written) {
            state.SkipWithError("the export file cannot be created");
            break;
        }
    }
}

// Every line through snprintf and strftime, written line by line.
void NaiveLines(benchmark::State& state) {
    for (auto _ : state) {
        std::ofstream file(exportPath, std::ios::binary | std::ios::trunc);
        char line[256];
        for (window->data.ReadFirst(); !window->data.IsAtEnd(); window->data.ReadNext()) {
            const MeasRecord& record = window->data.GetCurrent();
            const std::time_t time = record.GetTime();
            std::tm local{};
            localtime_r(&time, &local);
            std::size_t length = std::strftime(line, sizeof line, "%m/%d/%y %H:%M:%S", &local);
            for (const CurveEntry& curve : window->settings.Curves()) {
                const double value =
                    IsValidValue(record, curve.GetFilter()) ? record.GetFilterValue(curve.GetFilter()) : 0.0;
                length += static_cast<std::size_t>(
                    std::snprintf(line + length, sizeof line - length, "\t%1.5e", value * 0.00001));
            }
            length += static_cast<std::size_t>(std::snprintf(line + length, sizeof line - length, "\r\n"));
            file.write(line, static_cast<std::streamsize>(length));
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    std::vector<char*> arguments;
    const long rows = TakeRowsArgument(argc, argv, arguments);
    if (rows < 0) {
        return 2;
    }
    int count = static_cast<int>(arguments.size());
    QCoreApplication application(count, arguments.data());
    benchmark::Initialize(&count, arguments.data());

    BenchTask task;
    MakeBenchTask(task, TaskName, rows);
    WholeTaskWindow loaded(rows);
    window = &loaded;
    exportPath = task.Base() / "Export.txt";
    if (!loaded.HoldsRows(rows)) {
        return 1;
    }

    const std::string n = std::to_string(rows);
    benchmark::RegisterBenchmark(("export/raw fetch/" + n).c_str(), RawWholeTaskFetch, TaskName, rows)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(2);
    benchmark::RegisterBenchmark(("export/export/" + n).c_str(), Export)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    benchmark::RegisterBenchmark(("export/printf lines/" + n).c_str(), NaiveLines)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    const auto ratio = [&reporter, &n](const std::string& what, const std::string& base) {
        return reporter.Ratio("export/" + what + "/" + n, "export/" + base + "/" + n);
    };
    PrintFigures({
        {"the export from the kept records / raw fetch at " + n + " rows", ratio("export", "raw fetch"), 0.5,
         "x"},
        {"the export / the same lines by printf at " + n + " rows", ratio("export", "printf lines"), 0.7,
         "x"},
    });
    benchmark::Shutdown();
    return 0;
}
