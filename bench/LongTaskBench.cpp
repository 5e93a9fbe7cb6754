// Figures of long measurement tasks, each measured in the same run as the same work done on the
// ODBC driver used raw, and printed as the ratio of the two with its limit:
//   - a live record (store, hub, a window's kept records) against a raw prepared insert;
//   - a window's whole-range query against a raw bound-column fetch of the same SELECT, and the
//     peak memory of a process that runs it;
//   - opening a task whose last sequence was interrupted, and positioning a number-mode range
//     at 90 % of the rows, in absolute time.
// Usage: tarn_bench [--rows=N] [Google Benchmark options]
#include "BenchFigures.h"
#include "BenchTask.h"
#include "CurrentSequence.h"
#include "MeasQuery.h"
#include "MeasurementStore.h"
#include "NotificationHub.h"
#include "RawOdbc.h"
#include "SystemDatabase.h"
#include "WindowData.h"
#include "WindowSettings.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr long SmallRows = 10000;
const std::string BigTask = "BENCHBIG";
const std::string SmallTask = "BENCHLOW";

std::string TaskOf(long rows) {
    return rows == SmallRows ? SmallTask : BigTask;
}

// A window's pass over the range of numbers; returns the records read.
long QueryPass(std::int32_t first, std::int32_t last) {
    WindowSettings settings;
    settings.SetNumberMode(true);
    settings.SetAveraging(false);
    settings.SetRangeFirstNum(first);
    settings.SetRangeLastNum(last);
    MeasQuery query;
    query.SetQueryRange(settings);
    long records = 0;
    for (query.ReadFirstRecord(); !query.IsEndOfQuery(); query.ReadNextRecord()) {
        ++records;
    }
    return records;
}

// Records added by the benchmarks come after the generated rows, later in time and next in
// number in their task with each one, whichever benchmark adds them: the store numbers a live
// record after the last row of the task, and the window takes it only as the next of its rows.
std::time_t nextTime = 0;
std::map<std::string, std::int32_t> lastNumbers;

// The number of the last record of the task of the rows.
std::int32_t& StartAddingAfter(long rows) {
    const std::time_t after = BenchTask::FirstTime + (rows + 1) * BenchTask::Spacing;
    nextTime = std::max(nextTime, after);
    return lastNumbers.try_emplace(TaskOf(rows), static_cast<std::int32_t>(rows)).first->second;
}

void LiveRecord(benchmark::State& state, long rows) {
    BenchTask::UseProgramFolder(GetSystemDatabase().GetBaseDirectory());
    GetSystemDatabase().SetTaskName(TaskOf(rows));
    NotificationHub hub;
    MeasurementStore store;
    hub.Attach(&store);
    // The task is opened, as the program tells it: nothing of the one measured before stays the
    // last stored record.
    hub.Post(NotifyTaskChanged);
    WindowSettings settings;
    settings.SetNumberMode(true);
    settings.SetAveraging(false);
    settings.SetRangeFirstNum(static_cast<std::int32_t>(rows) - 99);
    settings.SetRangeLastNum(INT_MAX);
    // The window keeps what its pass read and takes each live record as the store has it.
    WindowData data;
    data.AttachSettings(settings);
    data.ReadAll();
    std::int32_t& lastNumber = StartAddingAfter(rows);
    for (auto _ : state) {
        MeasRecord record;
        record.SetTime(nextTime += BenchTask::Spacing);
        hub.PostWithRecord(NotifyNewMeasurement, record);
        if (!data.AppendRecord(MeasurementStore::GetLastStored())) {
            const std::string missed = "the window missed the live record " +
                                       std::to_string(MeasurementStore::GetLastStored().GetNumber()) +
                                       " after " + std::to_string(data.LastKeptNumber());
            state.SkipWithError(missed.c_str());
            break;
        }
    }
    lastNumber = MeasurementStore::GetLastStored().GetNumber();
    store.CloseRecordsets();
    data.CloseData();
}

void RawInsert(benchmark::State& state, long rows) {
    RawOdbc raw("VALDOR:" + TaskOf(rows));
    std::int32_t& lastNumber = StartAddingAfter(rows);
    for (auto _ : state) {
        raw.InsertMeas(++lastNumber, nextTime += BenchTask::Spacing);
    }
}

void WholeRangeQuery(benchmark::State& state, long rows) {
    GetSystemDatabase().SetTaskName(TaskOf(rows));
    for (auto _ : state) {
        if (QueryPass(1, static_cast<std::int32_t>(rows)) != rows) {
            state.SkipWithError("the query missed rows");
            break;
        }
    }
}

void RawFetch(benchmark::State& state, long rows) {
    RawOdbc raw("VALDOR:" + TaskOf(rows));
    for (auto _ : state) {
        if (raw.FetchAll(BenchTask::WholeRangeSelect(rows)) != rows) {
            state.SkipWithError("the fetch missed rows");
            break;
        }
    }
}

void OpenInterruptedTask(benchmark::State& state, long rows) {
    SystemDatabase& system = GetSystemDatabase();
    system.SetTaskName(TaskOf(rows));
    RawOdbc raw("VALDOR:" + TaskOf(rows));
    SequenceSettings& sequence = GetCurrentSequence().Settings();
    for (auto _ : state) {
        state.PauseTiming();
        // Back to the interrupted state: no stop event, one sequence.
        sequence.CloseTaskSequence();
        raw.Execute("DELETE FROM [Event] WHERE [EventType] = 6");
        raw.Execute("DELETE FROM [Sequence] WHERE [NumCount] > 1");
        raw.Execute("DELETE FROM [Alarm] WHERE [SequenceNum] > 1");
        state.ResumeTiming();
        sequence.LoadTaskSequence();
        system.CloseInterruptedSequence(sequence);
    }
    sequence.CloseTaskSequence();
}

void PositionNumberRange(benchmark::State& state, long rows) {
    GetSystemDatabase().SetTaskName(TaskOf(rows));
    WindowSettings settings;
    settings.SetNumberMode(true);
    const auto first = static_cast<std::int32_t>(rows * 9 / 10);
    settings.SetRangeFirstNum(first);
    settings.SetRangeLastNum(first + 99);
    MeasQuery query;
    for (auto _ : state) {
        query.SetQueryRange(settings);
        query.ReadFirstRecord();
        if (query.GetCurrentRecord().GetNumber() != first) {
            state.SkipWithError("the range starts at another row");
            break;
        }
    }
    query.CloseQuery();
}

// The peak resident memory (MB) of a new process that runs one whole-range pass the given way:
// its own high-water mark, which an exec'd child's resource usage would not give (that counts
// the parent's pages it was forked with).
double ChildPeakMegabytes(const char* self, const std::string& way, long rows) {
    const std::string command = std::string(self) + " --child " + way + " '" +
                                GetSystemDatabase().GetBaseDirectory().string() + "' " + std::to_string(rows);
    FILE* child = popen(command.c_str(), "r");
    if (!child) {
        return -1;
    }
    long kilobytes = -1;
    if (std::fscanf(child, "%ld", &kilobytes) != 1) {
        kilobytes = -1;
    }
    return pclose(child) == 0 && kilobytes > 0 ? static_cast<double>(kilobytes) / 1024.0 : -1;
}

long PeakResidentKilobytes() {
    FILE* status = std::fopen("/proc/self/status", "r");
    long kilobytes = -1;
    char line[256];
    while (status && std::fgets(line, sizeof line, status)) {
        if (std::sscanf(line, "VmHWM: %ld", &kilobytes) == 1) {
            break;
        }
    }
    if (status) {
        std::fclose(status);
    }
    return kilobytes;
}

int RunChild(const std::string& way, const std::filesystem::path& base, long rows) {
    BenchTask::UseProgramFolder(base);
    GetSystemDatabase().SetTaskName(BigTask);
    const long read = way == "raw" ? RawOdbc("VALDOR:" + BigTask).FetchAll(BenchTask::WholeRangeSelect(rows))
                                   : QueryPass(1, static_cast<std::int32_t>(rows));
    std::printf("%ld\n", PeakResidentKilobytes());
    return read == rows ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::strcmp(argv[1], "--child") == 0) {
        return RunChild(argv[2], argv[3], std::atol(argv[4]));
    }
    std::vector<char*> arguments;
    const long rows = TakeRowsArgument(argc, argv, arguments);
    if (rows < 0) {
        return 2;
    }
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    arguments.insert(arguments.begin() + 1, interleave.data());
    int count = static_cast<int>(arguments.size());
    benchmark::Initialize(&count, arguments.data());

    BenchTask task;
    std::printf("Making a task of %ld rows and one of %ld rows...\n", rows, SmallRows);
    std::fflush(stdout);
    task.Make(BigTask, rows);
    if (rows != SmallRows) {
        task.Make(SmallTask, SmallRows);
    }
    const std::string big = std::to_string(rows);
    const std::string small = std::to_string(SmallRows);

    // Each figure runs three times, in random turns with the others, since the machine and its
    // disks are shared with other work: the medians count. Records added meanwhile come after the
    // generated rows, which the readers read by their numbers and times.
    benchmark::RegisterBenchmark(("whole range/raw fetch/" + big).c_str(), RawFetch, rows)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->Repetitions(3);
    benchmark::RegisterBenchmark(("whole range/window query/" + big).c_str(), WholeRangeQuery, rows)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->Repetitions(3);
    benchmark::RegisterBenchmark(("position number range/" + big).c_str(), PositionNumberRange, rows)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(10)
        ->Repetitions(3);
    benchmark::RegisterBenchmark(("open interrupted task/" + big).c_str(), OpenInterruptedTask, rows)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3)
        ->Repetitions(3);
    for (const long size : {rows, SmallRows}) {
        const std::string n = std::to_string(size);
        benchmark::RegisterBenchmark(("record/raw insert/" + n).c_str(), RawInsert, size)
            ->Unit(benchmark::kMillisecond)
            ->MinTime(0.5)
            ->Repetitions(3);
        benchmark::RegisterBenchmark(("record/live/" + n).c_str(), LiveRecord, size)
            ->Unit(benchmark::kMillisecond)
            ->MinTime(0.5)
            ->Repetitions(3);
        if (size == SmallRows) {
            break;
        }
    }
    FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    const auto ratio = [&reporter](const std::string& a, const std::string& b) {
        return reporter.Ratio(a, b);
    };
    const auto milliseconds = [&reporter](const std::string& a) {
        const auto x = reporter.seconds.find(a);
        return x == reporter.seconds.end() ? -1.0 : x->second * 1000.0;
    };
    std::vector<Figure> figures = {
        {"live record / raw insert at " + big + " rows",
         ratio("record/live/" + big, "record/raw insert/" + big), 2.0, "x"},
    };
    if (rows != SmallRows) {
        figures.push_back({"live record / raw insert at " + small + " rows",
                           ratio("record/live/" + small, "record/raw insert/" + small), 2.0, "x"});
    }
    figures.push_back({"whole-range window query / raw fetch at " + big + " rows",
                       ratio("whole range/window query/" + big, "whole range/raw fetch/" + big), 1.2, "x"});
    figures.push_back({"peak memory of a whole-range window query (process)",
                       ChildPeakMegabytes(argv[0], "query", rows), 200, "MB"});
    figures.push_back({"peak memory of the raw fetch (process, for comparison)",
                       ChildPeakMegabytes(argv[0], "raw", rows), 200, "MB"});
    figures.push_back({"opening a task with an interrupted sequence at " + big + " rows",
                       milliseconds("open interrupted task/" + big), 50, "ms"});
    figures.push_back({"positioning a number range at row " + std::to_string(rows * 9 / 10),
                       milliseconds("position number range/" + big), 50, "ms"});
    PrintFigures(figures);
    benchmark::Shutdown();
    return 0;
}
