/*
 * Builds the time-mode window that the export and graph benchmarks share, checks that it kept
 * every row, makes the task, and times a raw fetch of the same rows as their baseline.
 */
#include "BenchWindow.h"

#include "RawOdbc.h"

#include <cstdio>

WholeTaskWindow::WholeTaskWindow(long rows) {
    settings.SetNumberMode(false);
    settings.SetRangeFirstTime(BenchTask::FirstTime + BenchTask::Spacing);
    settings.SetRangeLastTime(BenchTask::FirstTime + rows * BenchTask::Spacing);
    CurveEntry a;
    a.SetAxis(0);
    a.SetFilter(0);
    a.SetUnit(GasUnit::Ppm);
    // W starts as a copy of A, so it keeps A's unit and changes only its axis, filter and colour.
    CurveEntry w = a;
    w.SetAxis(1);
    w.SetFilter(5);
    w.SetColorNum(5);
    settings.Curves() = {a, w};
    // The settings are attached before the analysis, which reads through them.
    data.AttachSettings(settings);
    settings.AnalyseWindowData(data);
    data.CloseData();
}

bool WholeTaskWindow::HoldsRows(long rows) const {
    if (data.CachedRecords() != static_cast<std::size_t>(rows)) {
        std::fprintf(stderr, "the window holds %zu records, not %ld\n", data.CachedRecords(), rows);
        return false;
    }
    return true;
}

void MakeBenchTask(BenchTask& task, const std::string& name, long rows) {
    std::printf("Making a task of %ld rows and loading it into a window...\n", rows);
    // The flush shows the message before the long Make starts.
    std::fflush(stdout);
    task.Make(name, rows);
    task.Select(name);
}

void RawWholeTaskFetch(benchmark::State& state, const std::string& name, long rows) {
    RawOdbc raw("VALDOR:" + name);
    for (auto _ : state) {
        if (raw.FetchAll(BenchTask::WholeRangeSelect(rows)) != rows) {
            // An errored run is left out of the figures, so the ratios that use it become -1 and
            // are marked OVER.
            state.SkipWithError("the fetch missed rows");
            break;
        }
    }
}
