// Backup and restore of a task of 1,000,000 measurements, side by side with the raw fetch and
// the raw prepared insert of the same rows through the same driver, printed as ratios.
#include "BenchProgramFolder.h"
#include "CDatabase.h"
#include "DbException.h"
#include "MessageSink.h"
#include "OdbcHandle.h"
#include "StewardOperations.h"
#include "TaskDatabases.h"
#include "TaskNames.h"
#include "TempOdbcFolder.h"
#include "TextTable.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The shared row count: the task generated in Setup holds this many rows, RawFetch demands exactly
// this count, RawInsert writes this many, and Timed counts them as items.
constexpr int Rows = 1'000'000;

// Every message goes to the standard error stream; questions are answered Yes.
class ConsoleSink : public MessageSink {
public:
    MessageAnswer Show(const MessageRequest& request) override {
        std::fprintf(stderr, "message: %s\n", request.text.c_str());
        // A YesNo question gets Yes; a message with any other buttons gets Ok.
        return request.buttons == MessageButtons::YesNo ? MessageAnswer::Yes : MessageAnswer::Ok;
    }
};

// The backup goes to one folder without asking.
class FixedFolder : public DiskPrompts {
public:
    explicit FixedFolder(std::string folder) : folder_(std::move(folder)) {}
    // Both arguments are ignored: every path question gets the same folder, and every yes/no
    // question is answered yes.
    std::optional<std::string> SelectPath(const std::string&, const std::string&) override { return folder_; }
    bool AskYesNo(const std::string&) override { return true; }
    void ShowMessage(const std::string& text) override {
        std::fprintf(stderr, "message: %s\n", text.c_str());
    }

private:
    std::string folder_;
};

class CountingProgress : public DumpProgress {
public:
    // last keeps the latest fraction, and calls counts every report made while the object lives.
    void Progress(double fraction) override {
        last = fraction;
        ++calls;
    }
    double last = 0;
    int calls = 0;
};

class FirstAnswer : public RestoreQuestions {
public:
    // Every question gets a fresh description, "Restored 1", "Restored 2" and so on. count then
    // names the last one given, which Restore uses to find that task again.
    std::optional<std::string> AskDescription(const std::string&) override {
        return "Restored " + std::to_string(++count);
    }
    int count = 0;
};

// A program folder in a temporary folder with a task of a million measurements.
struct Setup {
    // Members are built in the order declared, so folder must stay above root, whose initializer
    // reads folder.Path().
    TempOdbcFolder folder; // sets ODBCINI while the setup lives
    fs::path root = folder.Path();
    fs::path disk;
    std::string task;
    std::unique_ptr<FixedFolder> prompts;
    StatvfsFreeSpace freeSpace;
    std::unique_ptr<DiskSet> disks;
    std::unique_ptr<StewardOperations> operations;

    Setup() {
        const fs::path base = root / "program";
        CopyBuiltProgramFolder(base);
        disk = BackupDisk(root);
        // A fixed time zone makes the local times the program formats the same on every machine.
        setenv("TZ", "Europe/Vienna", 1);
        SetMessageSink(std::make_shared<ConsoleSink>());
        SetStringTable(std::make_shared<MapStringTable>(
            std::map<int, std::string>{{106, "Bank"}, {107, "BankSet"}, {108, "Error handling datasource"}}));
        TaskDatabases& databases = GetTaskDatabases();
        databases.SetBaseDirectory(base);
        databases.CreateDataSource(SystemSource, "");
        // The returned name is what ConnectString takes to open the task and what every backup is
        // given.
        task = databases.CreateTaskDatabase("Million", "1", 0);
        CDatabase database;
        // The statement below fills the task with Rows rows. Row i gets number i, a time 4 * i
        // seconds after the base time, and FilterValues1 = (i % 997) / 8. For example, row 1000
        // gets 3 / 8 = 0.375 and FilterValues4 = 1.5.
        database.Open(ConnectString(task));
        // The driver runs a statement that begins with WITH only when its rows are fetched, so
        // the generator is the INSERT's own SELECT.
        database.ExecuteSQL(
            "INSERT INTO [Meas] WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
            "WHERE i < " +
            std::to_string(Rows) +
            ") SELECT datetime('2026-01-01 00:00:00', '+' || (i * 4) || ' "
            "seconds'), i, CAST(CAST(i % 997 AS REAL) / 8 AS REAL), 3.4e38, 0.25, "
            "CAST(i AS REAL) * 1.5e-3, -12.5, 1013.25 FROM n");
        // SelectPath hands this text back with a trailing slash.
        prompts = std::make_unique<FixedFolder>(disk.string() + "/");
        disks = std::make_unique<DiskSet>(*prompts, freeSpace);
        operations = std::make_unique<StewardOperations>(databases, *disks);
        // The figures run in random turns, so the restore's file is there before the first
        // restore (and the rows were read once before the first reading figure).
        if (!operations->BackupTaskFile("Million", task, 0, "1", nullptr)) {
            // A throw here leaves the static Setup in Shared unbuilt, so the next figure that
            // calls Shared tries the whole setup again.
            throw std::runtime_error("the first backup failed");
        }
    }

    // The static Setup is destroyed at program exit. The task databases are closed before the
    // backup folder is removed, and any error of the removal is only stored in error.
    ~Setup() {
        GetTaskDatabases().Close();
        std::error_code error;
        fs::remove_all(disk, error);
    }

    // The backup "disk": a folder in memory where there is one, so that the figures measure the
    // program and not the writing back of a shared machine's disk (which the raw fetch does not
    // do); else a folder beside the databases.
    static fs::path BackupDisk(const fs::path& root) {
        // mkdtemp replaces the six X characters in place, so after success pattern names the
        // folder it created.
        std::string pattern = "/dev/shm/tarn-bench-disk-XXXXXX";
        // Without /dev/shm, or when mkdtemp fails, the folder is made under the temporary root
        // instead.
        if (fs::is_directory("/dev/shm") && mkdtemp(pattern.data()) != nullptr) {
            return pattern;
        }
        fs::create_directories(root / "disk");
        return root / "disk";
    }
};

Setup& Shared() {
    // Built by whichever figure calls Shared first, since random interleaving fixes no order, and
    // kept until the program exits.
    static Setup setup;
    return setup;
}

// The seconds of every run of each figure.
std::map<std::string, std::vector<double>>& Seconds() {
    // Keyed by figure name. Timed appends one entry per iteration, so with three repetitions of
    // one iteration each, every name ends up with three values.
    static std::map<std::string, std::vector<double>> seconds;
    return seconds;
}

// Takes a copy so that sorting leaves the stored runs in order. For an even count it takes the
// upper middle, so {1, 2, 3, 4} gives 3. It needs at least one value; main ensures this by asking
// only for names that Timed has filled.
double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

template <typename Work> void Timed(benchmark::State& state, const char* name, Work work) {
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        work(state);
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        // With manual time, the figure reports exactly this steady-clock span for the iteration.
        // The same span goes into Seconds for the ratios.
        state.SetIterationTime(elapsed.count());
        Seconds()[name].push_back(elapsed.count());
    }
    // One iteration counts as Rows items, so the report's rate is rows per second: 1,000,000 items
    // over 2 s is 500,000 per second.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * Rows);
}

void CheckRc(SQLRETURN rc, const OdbcHandle& handle) {
    CheckOdbc(rc, handle, "raw driver call failed");
}

void RawFetch(benchmark::State& state) {
    Setup& setup = Shared();
    Timed(state, "raw fetch", [&](benchmark::State&) {
        CDatabase database;
        database.Open(ConnectString(setup.task));
        // The connection is opened inside the timed work, so each run's time includes opening it.
        OdbcHandle statement(SQL_HANDLE_STMT, database.Handle());
        char time[64];
        SQLBIGINT number = 0;
        SQLDOUBLE values[6] = {};
        SQLLEN indicators[8] = {};
        CheckRc(SQLBindCol(statement.get(), 1, SQL_C_CHAR, time, sizeof time, &indicators[0]), statement);
        CheckRc(SQLBindCol(statement.get(), 2, SQL_C_SBIGINT, &number, 0, &indicators[1]), statement);
        for (int i = 0; i < 6; ++i) {
            CheckRc(SQLBindCol(statement.get(), static_cast<SQLUSMALLINT>(i + 3), SQL_C_DOUBLE, &values[i], 0,
                               &indicators[i + 2]),
                    statement);
        }
        std::string sql = "SELECT [MeasTime], [MeasNo], [FilterValues1], [FilterValues2], [FilterValues3], "
                          "[FilterValues4], [FilterValues5], [FilterValues6] FROM [Meas]";
        CheckRc(SQLExecDirect(statement.get(), reinterpret_cast<SQLCHAR*>(sql.data()), SQL_NTS), statement);
        std::int64_t rows = 0;
        // The loop stops at the first return that is not SQL_SUCCESS, a warning included, and the
        // count check below then catches a read that ended early. DoNotOptimize keeps the read of
        // the bound value from being dropped.
        while (SQLFetch(statement.get()) == SQL_SUCCESS) {
            benchmark::DoNotOptimize(values[0]);
            ++rows;
        }
        if (rows != Rows) {
            throw std::runtime_error("raw fetch read " + std::to_string(rows) + " rows");
        }
    });
}

void Backup(benchmark::State& state) {
    Setup& setup = Shared();
    CountingProgress progress;
    Timed(state, "backup", [&](benchmark::State& s) {
        setup.disks->Reset();
        if (!setup.operations->BackupTaskFile("Million", setup.task, 0, "1", &progress)) {
            // SkipWithError marks the run as failed in the report; Timed still records its span.
            s.SkipWithError("the backup failed");
        }
    });
    // Shows how often the backup reported progress during this call.
    state.counters["progress steps"] = progress.calls;
}

// The rows of the backup file, inserted raw: one prepared statement, bound buffers, one
// transaction, into a fresh copy of the prototype.
void RawInsert(benchmark::State& state) {
    // Called only so the shared setup exists, with its ODBCINI and base directory, before the task
    // databases are used here.
    Shared();
    TaskDatabases& databases = GetTaskDatabases();
    int round = 0;
    Timed(state, "raw insert", [&](benchmark::State& s) {
        s.PauseTiming();
        // Each run gets its own database, "Raw 1", "Raw 2" and so on.
        const std::string name = databases.MakeTaskDatabase("Raw " + std::to_string(++round), 0);
        s.ResumeTiming();
        {
            CDatabase database;
            database.Open(ConnectString(name));
            TransactionScope transaction(database);
            OdbcHandle statement(SQL_HANDLE_STMT, database.Handle());
            std::string sql = "INSERT INTO [Meas] ([MeasTime], [MeasNo], [FilterValues1], [FilterValues2], "
                              "[FilterValues3], [FilterValues4], [FilterValues5], [FilterValues6]) VALUES "
                              "(?, ?, ?, ?, ?, ?, ?, ?)";
            CheckRc(SQLPrepare(statement.get(), reinterpret_cast<SQLCHAR*>(sql.data()), SQL_NTS), statement);
            char time[32] = "2026-01-01 00:00:00";
            SQLBIGINT number = 0;
            SQLDOUBLE values[6] = {};
            // Parameter 1 reads 19 characters from time, the length given in indicators[0]. The
            // other seven indicators stay 0, which marks none of the fixed-size values as null.
            SQLLEN indicators[8] = {19, 0, 0, 0, 0, 0, 0, 0};
            CheckRc(SQLBindParameter(statement.get(), 1, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 31, 0,
                                     time, sizeof time, &indicators[0]),
                    statement);
            CheckRc(SQLBindParameter(statement.get(), 2, SQL_PARAM_INPUT, SQL_C_SBIGINT, SQL_BIGINT, 0, 0,
                                     &number, 0, &indicators[1]),
                    statement);
            for (int i = 0; i < 6; ++i) {
                CheckRc(SQLBindParameter(statement.get(), static_cast<SQLUSMALLINT>(i + 3), SQL_PARAM_INPUT,
                                         SQL_C_DOUBLE, SQL_DOUBLE, 0, 0, &values[i], 0, &indicators[i + 2]),
                        statement);
            }
            // The values follow the generator in Setup: row 1000 gives values[0] = 3 / 8.0 = 0.375
            // and values[3] = 1.5.
            for (int i = 1; i <= Rows; ++i) {
                number = i;
                values[0] = (i % 997) / 8.0;
                values[1] = 3.4e38;
                values[2] = 0.25;
                values[3] = i * 1.5e-3;
                values[4] = -12.5;
                values[5] = 1013.25;
                // Only the last digit of the seconds changes, to i % 10, so row 1000 writes '0'
                // and row 7 writes '7'.
                time[18] = static_cast<char>('0' + i % 10);
                CheckRc(SQLExecute(statement.get()), statement);
            }
            transaction.Commit();
        }
        // The inner block has ended here, so the CDatabase and its statement handle are gone
        // before the database is discarded.
        s.PauseTiming();
        databases.DiscardTaskDatabase(name);
        s.ResumeTiming();
    });
}

void Restore(benchmark::State& state) {
    Setup& setup = Shared();
    TaskDatabases& databases = GetTaskDatabases();
    FirstAnswer questions;
    CountingProgress progress;
    // The file that Setup's first backup left on the disk, which is why a restore can run before
    // any Backup figure.
    const std::string file = (setup.disk / "Million.MEA").string();
    Timed(state, "restore", [&](benchmark::State& s) {
        if (!setup.operations->RestoreFile(file, questions, &progress)) {
            s.SkipWithError("the restore failed");
            return;
        }
        s.PauseTiming();
        // Finds the task by the description FirstAnswer just gave and deletes it, so restores do
        // not pile up tasks. When none is found, nothing is deleted.
        const std::optional<TaskListEntry> task =
            databases.FindTask("Restored " + std::to_string(questions.count), 0);
        if (task) {
            databases.DeleteTask(task->name, 0);
        }
        s.ResumeTiming();
    });
    // Shows how often the restore reported progress during this call.
    state.counters["progress steps"] = progress.calls;
}

// Each figure runs three times in random turns with the others, since the machine is shared
// with other work: the medians count.
BENCHMARK(RawFetch)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->Repetitions(3);
BENCHMARK(Backup)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->Repetitions(3);
BENCHMARK(RawInsert)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->Repetitions(3);
BENCHMARK(Restore)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->Repetitions(3);

} // namespace

// The interleaving flag goes in right after the program name, ahead of the user's own arguments.
// argv then points into the vector, which lives until main returns.
int main(int argc, char** argv) {
    std::vector<char*> arguments(argv, argv + argc);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    arguments.insert(arguments.begin() + 1, interleave);
    argc = static_cast<int>(arguments.size());
    argv = arguments.data();
    benchmark::Initialize(&argc, argv);
    // Any argument the library did not take ends the program with status 1 before any figure runs.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const auto& seconds = Seconds();
    const auto ratio = [&](const char* a, const char* b, double goal) {
        // A name missing from Seconds, for example when a filter left its figure out, or a divisor
        // median of 0 or less, prints no ratio.
        if (seconds.count(a) == 0 || seconds.count(b) == 0 || Median(seconds.at(b)) <= 0) {
            return;
        }
        // A ratio of medians: a backup of 1.2 s over a raw fetch of 1.0 s gives 1.20, within the
        // goal of 1.3, so no MISSED is printed.
        const double value = Median(seconds.at(a)) / Median(seconds.at(b));
        std::printf("%-12s / %-12s = %5.2f  (goal <= %.2f)%s\n", a, b, value, goal,
                    value <= goal ? "" : "  MISSED");
    };
    ratio("backup", "raw fetch", 1.3);
    ratio("restore", "raw insert", 1.5);
    // A missed goal is only printed; the exit status stays 0.
    return 0;
}
