#pragma once

#include "BenchTask.h"
#include "WindowData.h"
#include "WindowSettings.h"

#include <benchmark/benchmark.h>
#include <string>

// A time-mode window over the whole of a bench task of that many rows, curve A on the left axis
// and W on the right, loaded once (its connections closed again).
class WholeTaskWindow {
public:
    explicit WholeTaskWindow(long rows);

    // Whether the load kept every row (else says so on stderr).
    bool HoldsRows(long rows) const;

    WindowSettings settings;
    WindowData data;
};

// Makes the task of that many rows and makes it current, saying so on stdout.
void MakeBenchTask(BenchTask& task, const std::string& name, long rows);

// The raw bound-column fetch of the whole task through the driver, as a benchmark.
void RawWholeTaskFetch(benchmark::State& state, const std::string& name, long rows);
