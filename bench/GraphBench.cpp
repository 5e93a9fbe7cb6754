// Figures of the graph of a window that holds a whole long task, each measured in the same run as
// a raw bound-column fetch of the window's rows through the same driver, and printed as the ratio
// of the two with its limit:
//   - drawing the whole range into an off-screen image from the window's kept records;
//   - drawing it again (an expose or a cursor redraw);
//   - one new live record: appended to the kept records, analysed and drawn, without reading the
//     range from the database again.
// Usage: tarn_graph_bench [--rows=N] [Google Benchmark options]
#include "BenchFigures.h"
#include "BenchTask.h"
#include "BenchWindow.h"
#include "CurvePlotter.h"
#include "DeviceContext.h"
#include "DrawSurface.h"
#include "GraphLayout.h"
#include "TimeAxis.h"
#include "ValueAxis.h"
#include "WindowData.h"
#include "WindowSettings.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

const std::string TaskName = "BENCHGRF";
constexpr int ImageWidth = 1200;
constexpr int ImageHeight = 700;

// A window over the whole task and its graph.
class GraphWindow : public WholeTaskWindow {
public:
    explicit GraphWindow(long rows) : WholeTaskWindow(rows) {
        left.SetSide(ValueAxis::LeftSide);
        right.SetSide(ValueAxis::RightSide);
        for (ValueAxis* axis : {&left, &right}) {
            axis->SetSettings(&settings);
            axis->SetLabelSize(13);
        }
        time.SetSettings(&settings);
        time.SetLabelSize(60);
        plotter.SetPlotContext(&settings, &data, &settings.Curves());
    }

    void Draw() {
        QImage image(ImageWidth, ImageHeight, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        DeviceContext dc(painter, image.size(), 96, false);
        DrawSurface surface(dc);
        const QSize plot = DrawGraphAxes(surface, QSize(ImageWidth, ImageHeight), time, left, right);
        std::int32_t lastNumber = 0;
        plotter.DrawCurves(surface, plot, lastNumber, -1, -1);
        benchmark::DoNotOptimize(lastNumber);
    }

    // A plotter that has drawn nothing yet, so the next drawing passes over every record.
    void ForgetPicture() {
        plotter = CurvePlotter();
        plotter.SetPlotContext(&settings, &data, &settings.Curves());
    }

    // The next measurement, as the store hands it to the windows.
    void TakeLiveRecord() {
        MeasRecord live = data.CachedRecord(data.CachedRecords() - 1);
        live.Events().clear();
        live.SetNumber(live.GetNumber() + 1);
        live.SetTime(live.GetTime() + BenchTask::Spacing);
        settings.MoveRangeEnd(live.GetTime(), live.GetNumber());
        data.AppendRecord(live);
        settings.AnalyseWindowData(data);
        Draw();
    }

    ValueAxis left;
    ValueAxis right;
    TimeAxis time;
    CurvePlotter plotter;
};

GraphWindow* window = nullptr;

void DrawWholeRange(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        window->ForgetPicture();
        state.ResumeTiming();
        window->Draw();
    }
}

void RedrawWholeRange(benchmark::State& state) {
    window->Draw();
    for (auto _ : state) {
        window->Draw();
    }
}

void LiveRecord(benchmark::State& state) {
    for (auto _ : state) {
        window->TakeLiveRecord();
    }
}

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    std::vector<char*> arguments;
    const long rows = TakeRowsArgument(argc, argv, arguments);
    if (rows < 0) {
        return 2;
    }
    int count = static_cast<int>(arguments.size());
    QGuiApplication application(count, arguments.data());
    benchmark::Initialize(&count, arguments.data());

    BenchTask task;
    MakeBenchTask(task, TaskName, rows);
    GraphWindow graph(rows);
    window = &graph;
    if (!graph.HoldsRows(rows)) {
        return 1;
    }

    const std::string n = std::to_string(rows);
    benchmark::RegisterBenchmark(("graph/raw fetch/" + n).c_str(), RawWholeTaskFetch, TaskName, rows)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(2);
    benchmark::RegisterBenchmark(("graph/draw whole range/" + n).c_str(), DrawWholeRange)
        ->Unit(benchmark::kMillisecond)
        ->MinTime(1.0);
    benchmark::RegisterBenchmark(("graph/redraw whole range/" + n).c_str(), RedrawWholeRange)
        ->Unit(benchmark::kMillisecond)
        ->MinTime(1.0);
    benchmark::RegisterBenchmark(("graph/live record/" + n).c_str(), LiveRecord)
        ->Unit(benchmark::kMillisecond)
        ->MinTime(1.0);
    FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    const auto ratio = [&reporter, &n](const std::string& what) {
        return reporter.Ratio("graph/" + what + "/" + n, "graph/raw fetch/" + n);
    };
    PrintFigures({
        {"drawing the whole range / raw fetch at " + n + " rows", ratio("draw whole range"), 0.25, "x"},
        {"redrawing the whole range / raw fetch at " + n + " rows", ratio("redraw whole range"), 0.05, "x"},
        {"a live record (append, analyse, draw) / raw fetch at " + n + " rows", ratio("live record"), 0.25,
         "x"},
    });
    benchmark::Shutdown();
    return 0;
}
