/*
 * Sets up a temporary program folder for the benchmarks, fills measurement tasks in it through raw
 * ODBC, and builds the SELECT that reads a whole task back. The constructor copies the built
 * folder, points the system database at it and installs a monitor link that always reports
 * measuring. The destructor removes the link and closes the database, so tasks are made and
 * selected only while the object lives.
 */
#include "BenchTask.h"

#include "BenchProgramFolder.h"
#include "DbTime.h"
#include "OdbcTime.h"
#include "RawOdbc.h"
#include "SystemDatabase.h"
#include "TextTable.h"

#include <map>
#include <memory>

// base_ can be built from folder_ because folder_ is declared first and so is constructed first.
BenchTask::BenchTask() : base_(folder_.Path() / "program") {
    CopyBuiltProgramFolder(base_);
    UseProgramFolder(base_);
    SetMonitorLink(&link_);
}

BenchTask::~BenchTask() {
    // The link is cleared here because link_ is destroyed after this body runs.
    SetMonitorLink(nullptr);
    GetSystemDatabase().CloseSystemDatabase();
}

void BenchTask::UseProgramFolder(const std::filesystem::path& base) {
    SystemDatabase& system = GetSystemDatabase();
    system.SetBaseDirectory(base);
    SetStringTable(std::make_shared<MapStringTable>(std::map<int, std::string>{
        {148, "Database error"},
        {164, "Sequence %d"},
        {165, "Measurement task stopped"},
        {166, "Measurement task started"},
    }));
}

void BenchTask::Make(const std::string& name, long rows) {
    SystemDatabase& system = GetSystemDatabase();
    // copy_file fails when the target already exists, so each name can be made only once per
    // folder.
    std::filesystem::copy_file(base_ / "prototyp/meas.db", base_ / "data" / (name + ".db"));
    system.CreateDataSource(name, MeasTaskDataSource);
    RawOdbc writer("VALDOR:" + name);
    // The journal mode that the program's connections set, so that every figure and its baseline
    // run on the file as the program keeps it.
    writer.Execute("PRAGMA journal_mode=WAL");
    // All rows go into one transaction.
    writer.Execute("BEGIN IMMEDIATE");
    for (long n = 1; n <= rows; ++n) {
        const std::time_t time = FirstTime + n * Spacing;
        writer.InsertMeas(static_cast<std::int32_t>(n), time);
        // Row 1 gets an event of type 5 and every 1000th row one of type 0, so 1000000 rows get
        // 1001 events.
        if (n == 1 || n % 1000 == 0) {
            writer.Execute("INSERT INTO [Event] VALUES ('" + FormatDbTime(time) + "', " +
                           (n == 1 ? "5" : "0") + ", 'event', 0)");
        }
    }
    writer.Execute("UPDATE [Sequence] SET [StartNum] = 1, [StartTime] = '" +
                   FormatDbTime(FirstTime + Spacing) + "'");
    writer.Execute("COMMIT");
}

void BenchTask::Select(const std::string& name) {
    GetSystemDatabase().SetTaskName(name);
}

// For 1000 rows, the range runs from FirstTime + 10 to FirstTime + 10000, which covers exactly the
// rows Make wrote.
std::string BenchTask::WholeRangeSelect(long rows) {
    return "SELECT rowid, [MeasTime], [MeasNo], [FilterValues1], [FilterValues2], [FilterValues3], "
           "[FilterValues4], [FilterValues5], [FilterValues6] FROM [Meas] WHERE [MeasTime] >= " +
           FormatOdbcTime(FirstTime + Spacing) +
           " AND [MeasTime] <= " + FormatOdbcTime(FirstTime + rows * Spacing) + " ORDER BY [MeasTime], rowid";
}
