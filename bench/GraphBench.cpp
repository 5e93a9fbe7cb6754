// The graph of a window holding 1,000,000 measurements: drawing the whole range, drawing it again,
// and taking one new live record (append, analyse, redraw; no database access), each against
// fetching the same rows raw through the same driver (an SQLBindCol loop over the window's
// SELECT).
#include "CurvePlotter.h"
#include "DbTime.h"
#include "DrawSurface.h"
#include "GraphLayout.h"
#include "SystemDatabase.h"
#include "TaskRecordsets.h"
#include "TempOdbcFolder.h"
#include "TimeAxis.h"
#include "ValueAxis.h"
#include "WindowData.h"
#include "WindowSettings.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <memory>
#include <sql.h>
#include <sqlext.h>
#include <stdexcept>
#include <string>

namespace {

constexpr int Records = 1000000;
constexpr const char* TaskName = "BENCHTSK";
constexpr const char* FirstTime = "2024-05-01 00:00:00";
constexpr int ImageWidth = 1200;
constexpr int ImageHeight = 700;

// A raw ODBC connection to the task's data source.
class RawConnection {
public:
    RawConnection() {
        SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env_);
        SQLSetEnvAttr(env_, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
        SQLAllocHandle(SQL_HANDLE_DBC, env_, &dbc_);
        std::string connect = CORecMeas().GetDefaultConnect();
        if (connect.starts_with("ODBC;")) {
            connect.erase(0, 5);
        }
        if (!SQL_SUCCEEDED(SQLDriverConnect(dbc_, nullptr, reinterpret_cast<SQLCHAR*>(connect.data()),
                                            SQL_NTS, nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT))) {
            throw std::runtime_error("cannot connect to " + connect);
        }
    }
    ~RawConnection() {
        SQLDisconnect(dbc_);
        SQLFreeHandle(SQL_HANDLE_DBC, dbc_);
        SQLFreeHandle(SQL_HANDLE_ENV, env_);
    }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    void Execute(const std::string& sql) {
        SQLHSTMT statement = SQL_NULL_HSTMT;
        SQLAllocHandle(SQL_HANDLE_STMT, dbc_, &statement);
        const SQLRETURN result =
            SQLExecDirect(statement, reinterpret_cast<SQLCHAR*>(const_cast<char*>(sql.c_str())), SQL_NTS);
        SQLFreeHandle(SQL_HANDLE_STMT, statement);
        if (!SQL_SUCCEEDED(result) && result != SQL_NO_DATA) {
            throw std::runtime_error("failed: " + sql);
        }
    }

    // Fetches every row of the window's SELECT into bound columns; returns the row count.
    long FetchWindowRows(std::time_t first, std::time_t last) {
        const std::string sql =
            "SELECT [MeasTime], [MeasNo], [FilterValues1], [FilterValues2], [FilterValues3], "
            "[FilterValues4], [FilterValues5], [FilterValues6] FROM [Meas] WHERE [MeasTime] >= '" +
            FormatDbTime(first) + "' AND [MeasTime] <= '" + FormatDbTime(last) +
            "' ORDER BY [MeasTime], rowid";
        SQLHSTMT statement = SQL_NULL_HSTMT;
        SQLAllocHandle(SQL_HANDLE_STMT, dbc_, &statement);
        SQLCHAR time[32];
        SQLINTEGER number = 0;
        float values[6];
        SQLLEN lengths[8];
        SQLBindCol(statement, 1, SQL_C_CHAR, time, sizeof time, &lengths[0]);
        SQLBindCol(statement, 2, SQL_C_SLONG, &number, 0, &lengths[1]);
        for (int i = 0; i < 6; ++i) {
            SQLBindCol(statement, static_cast<SQLUSMALLINT>(3 + i), SQL_C_FLOAT, &values[i], 0,
                       &lengths[2 + i]);
        }
        SQLExecDirect(statement, reinterpret_cast<SQLCHAR*>(const_cast<char*>(sql.c_str())), SQL_NTS);
        long rows = 0;
        while (SQL_SUCCEEDED(SQLFetch(statement))) {
            ++rows;
        }
        SQLFreeHandle(SQL_HANDLE_STMT, statement);
        return rows;
    }

private:
    SQLHENV env_ = SQL_NULL_HANDLE;
    SQLHDBC dbc_ = SQL_NULL_HANDLE;
};

// A task of a million measurements, one a second, with filter A rising and falling and filter B
// constant, and a window over all of them, loaded once.
class BenchTask {
public:
    BenchTask() {
        const std::filesystem::path base = folder_.Path() / "program";
        const std::filesystem::path built = TempOdbcFolder::BuiltProgramFolder();
        std::filesystem::create_directories(base);
        std::filesystem::copy(built / "prototyp", base / "prototyp",
                              std::filesystem::copy_options::recursive);
        std::filesystem::copy(built / "data", base / "data", std::filesystem::copy_options::recursive);
        SystemDatabase& system = GetSystemDatabase();
        system.SetBaseDirectory(base);
        std::filesystem::copy_file(base / "prototyp/meas.db",
                                   base / "data" / (std::string(TaskName) + ".db"));
        system.CreateDataSource(TaskName, MeasTaskDataSource);
        system.SetTaskName(TaskName);

        first = ParseDbTime(FirstTime);
        last = first + Records - 1;
        raw = std::make_unique<RawConnection>();
        raw->Execute("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                     std::to_string(Records - 1) +
                     ") INSERT INTO [Meas] SELECT strftime('%Y-%m-%d %H:%M:%S', " + std::to_string(first) +
                     " + i, 'unixepoch', 'localtime'), i + 1, abs((i % 2000) - 1000) / 10.0, 400.0, "
                     "3.4e38, 3.4e38, 3.4e38, 3.4e38 FROM n");

        settings.SetNumberMode(false);
        settings.SetRangeFirstTime(first);
        settings.SetRangeLastTime(last);
        CurveEntry a;
        a.SetAxis(0);
        a.SetFilter(0);
        a.SetUnit(GasUnit::Ppm);
        CurveEntry b = a;
        b.SetAxis(1);
        b.SetFilter(1);
        b.SetUnit(GasUnit::Ppb);
        b.SetColorNum(2);
        settings.Curves() = {a, b};
        data.AttachSettings(settings);
        settings.AnalyseWindowData(data);
        data.CloseData();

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

    // The whole graph into a fresh off-screen image.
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

    // Seconds of one raw fetch of the window's rows (the best of three).
    double RawFetchSeconds() {
        if (rawSeconds_ == 0.0) {
            for (int i = 0; i < 3; ++i) {
                const auto start = std::chrono::steady_clock::now();
                rows_ = raw->FetchWindowRows(first, last);
                const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
                rawSeconds_ = i == 0 ? took.count() : std::min(rawSeconds_, took.count());
            }
        }
        return rawSeconds_;
    }

    TempOdbcFolder folder_;
    std::time_t first = 0;
    std::time_t last = 0;
    std::unique_ptr<RawConnection> raw;
    WindowSettings settings;
    WindowData data;
    ValueAxis left;
    ValueAxis right;
    TimeAxis time;
    CurvePlotter plotter;

private:
    double rawSeconds_ = 0.0;
    long rows_ = 0;
};

BenchTask& Task() {
    static BenchTask task;
    return task;
}

// Reports the mean time of an iteration as a ratio to one raw fetch of the window's rows.
void ReportRatio(benchmark::State& state, std::chrono::duration<double> total) {
    const double perIteration = total.count() / static_cast<double>(state.iterations());
    state.counters["ratio_to_raw_fetch"] = perIteration / Task().RawFetchSeconds();
}

void BM_RawFetch(benchmark::State& state) {
    BenchTask& task = Task();
    long rows = 0;
    for (auto _ : state) {
        rows = task.raw->FetchWindowRows(task.first, task.last);
    }
    state.counters["rows"] = static_cast<double>(rows);
}

void BM_DrawWholeRange(benchmark::State& state) {
    BenchTask& task = Task();
    task.RawFetchSeconds();
    std::chrono::duration<double> total{};
    for (auto _ : state) {
        // A plotter that has drawn nothing yet: the picture is made from every record.
        task.plotter = CurvePlotter();
        task.plotter.SetPlotContext(&task.settings, &task.data, &task.settings.Curves());
        const auto start = std::chrono::steady_clock::now();
        task.Draw();
        total += std::chrono::steady_clock::now() - start;
    }
    state.counters["records"] = static_cast<double>(task.data.CachedRecords());
    ReportRatio(state, total);
}

// The same picture again (an expose, a cursor redraw): the plotter keeps the lines.
void BM_RedrawWholeRange(benchmark::State& state) {
    BenchTask& task = Task();
    task.RawFetchSeconds();
    task.Draw();
    std::chrono::duration<double> total{};
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        task.Draw();
        total += std::chrono::steady_clock::now() - start;
    }
    ReportRatio(state, total);
}

void BM_LiveRecord(benchmark::State& state) {
    BenchTask& task = Task();
    task.RawFetchSeconds();
    std::chrono::duration<double> total{};
    for (auto _ : state) {
        const MeasRecord& newest = task.data.CachedRecord(task.data.CachedRecords() - 1);
        MeasRecord live = newest;
        live.SetNumber(newest.GetNumber() + 1);
        live.SetTime(newest.GetTime() + 1);
        const auto start = std::chrono::steady_clock::now();
        task.settings.MoveRangeEnd(live.GetTime(), live.GetNumber());
        task.data.AppendRecord(live);
        task.settings.AnalyseWindowData(task.data);
        task.Draw();
        total += std::chrono::steady_clock::now() - start;
    }
    state.counters["records"] = static_cast<double>(task.data.CachedRecords());
    ReportRatio(state, total);
}

BENCHMARK(BM_RawFetch)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DrawWholeRange)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedrawWholeRange)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LiveRecord)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
