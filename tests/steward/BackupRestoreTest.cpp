#include "StewardFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace steward_test;
namespace fs = std::filesystem;

// Rows that test the format's edges: texts with the separator, the escape, quotes and line
// breaks; the no-value marker and other extreme singles; the extremes of every integer kind;
// local dates in both clock-change hours; NULLs.
void FillTask(const std::string& name, int measRows = 0) {
    const float noValue = 3.4e38f;
    const struct {
        const char* time;
        std::int32_t number;
        float value;
    } meas[] = {
        {"2026-10-25 02:30:00", -2147483647 - 1, noValue}, {"2026-10-25 02:30:00", 2147483647, 0.1f},
        {"2026-03-29 01:59:59", 0, 1.17549435e-38f},       {"2026-03-29 03:00:00", 7, 1e-45f},
        {"1999-12-31 23:59:59", -1, -123.456789f},
    };
    for (const auto& row : meas) {
        Execute(name,
                "INSERT INTO [Meas] ([MeasTime], [MeasNo], [FilterValues1], [FilterValues2]) "
                "VALUES (?, ?, ?, ?)",
                {DbValue::Text(row.time), DbValue::Long(row.number), DbValue::Single(row.value),
                 DbValue::Null(FieldKind::Single)});
    }
    if (measRows > 0) {
        Execute(name, "INSERT INTO [Meas] ([MeasTime], [MeasNo], [FilterValues1]) "
                      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                          std::to_string(measRows) +
                          ") SELECT '2026-01-01 12:00:00', i, CAST(CAST(i AS REAL) / 8 AS REAL) FROM n");
        // Rows are read in blocks, fewer of them for a table with text columns: enough events
        // with texts of their own to fill several blocks and end within one.
        Execute(name, "INSERT INTO [Event] ([EventTime], [EventType], [EventText]) "
                      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                          std::to_string(measRows / 10 + 3) +
                          ") SELECT '2026-01-01 12:00:00', i % 7, 'event ' || i FROM n");
    }
    for (const char* text :
         {"a;b\\c\"d\r\nline two", "\"quoted\"", "", "\xC2\xB5g/m\xC2\xB3 \xE2\x82\xAC", "\\;\\\\;"}) {
        Execute(name,
                "INSERT INTO [Event] ([EventTime], [EventType], [EventText], [FloatValue]) "
                "VALUES (?, ?, ?, ?)",
                {DbValue::Text("2026-10-25 02:59:59"), DbValue::Byte(255), DbValue::Text(text),
                 DbValue::Single(-0.0f)});
    }
    Execute(name, "INSERT INTO [Event] ([EventType]) VALUES (0)");
    Execute(name, "INSERT INTO [OpenWindows] ([ID], [Top], [Left]) VALUES (?, ?, ?)",
            {DbValue::Long(1), DbValue::Integer(-32768), DbValue::Integer(32767)});
}

class BackupRestoreTest : public StewardFixture {};

TEST_F(BackupRestoreTest, ATaskBackedUpAndRestoredEqualsTheOriginalValueByValue) {
    for (const int kind : {0, 1}) {
        SCOPED_TRACE(kind);
        const std::string description = kind == 0 ? "Stack 3" : "Cal a/b";
        const std::string name = databases().CreateTaskDatabase(description, "4711", kind);
        FillTask(name);
        const std::string file = BackUp(description, name, kind);
        EXPECT_EQ(backup_test::ReadBytes(file).substr(0, 16), "#DBNAME:" + name);

        descriptions.answers = {"Copy of " + description};
        ASSERT_TRUE(operations.RestoreFile(file, descriptions)) << sink->All();
        EXPECT_EQ(descriptions.proposals, std::vector<std::string>{description});
        const std::optional<TaskListEntry> copy = databases().FindTask("Copy of " + description, kind);
        ASSERT_TRUE(copy);
        EXPECT_EQ(copy->serial, "4711");
        EXPECT_NE(copy->name, name);
        EXPECT_EQ(ReadAllTables(copy->name), ReadAllTables(name));
        EXPECT_TRUE(sink->shown.empty()) << sink->All();
        descriptions.proposals.clear();
    }
}

// A user event far longer than its column's declared size (written by an older program or
// directly into the database) travels whole, between events of ordinary length.
TEST_F(BackupRestoreTest, ATaskHoldingAVeryLongUserEventIsBackedUpAndRestoredWhole) {
    const std::string name = databases().CreateTaskDatabase("Long note", "4711", 0);
    // 10,000 characters with the separator, the escape, quotes, line breaks and characters of
    // two and three bytes among them.
    std::string note;
    std::size_t characters = 0;
    while (characters < 10'000) {
        const std::string piece =
            " pump \\ valve; \"\xC2\xB5g/m\xC2\xB3 \xE2\x82\xAC\r\n" + std::to_string(characters);
        note += piece;
        characters += piece.size() - 4; // two characters of two bytes, one of three
    }
    const std::string longest(70'000, 'x');
    for (const std::string& text :
         {std::string("before"), note, std::string("between"), longest, std::string("after")}) {
        Execute(name, "INSERT INTO [Event] ([EventTime], [EventType], [EventText]) VALUES (?, 0, ?)",
                {DbValue::Text("2026-05-01 10:00:00"), DbValue::Text(text)});
    }
    const TableValues original = ReadAllTables(name);
    ASSERT_EQ(original.at("Event").at(1).at(2), note);

    const std::string file = BackUp("Long note", name, 0);
    EXPECT_TRUE(backup_test::EndsWhole(backup_test::ReadBytes(file)));
    descriptions.answers = {"Long note again"};
    ASSERT_TRUE(operations.RestoreFile(file, descriptions)) << Said();
    const std::optional<TaskListEntry> copy = databases().FindTask("Long note again", 0);
    ASSERT_TRUE(copy);
    EXPECT_EQ(ReadAllTables(copy->name), original);
}

TEST_F(BackupRestoreTest, ABackupSplitOverThreeDisksRestores) {
    const std::string name = databases().CreateTaskDatabase("Long", "1", 0);
    FillTask(name, 300);
    // Each of the first two disks takes about two fifths of the whole backup, so it needs three.
    const auto whole = static_cast<long long>(fs::file_size(BackUp("Long", name, 0)));
    fs::remove(disk1 + "Long.MEA");
    disks.Reset();
    freeSpace.bytes[disk1] = whole * 2 / 5;
    freeSpace.bytes[disk2] = whole * 2 / 5;
    prompts.pathAnswers = {disk1, disk2, disk3};
    ASSERT_TRUE(operations.BackupTaskFile("Long", name, 0, "1")) << sink->All();
    for (const std::string& part : {disk1 + "Long.MEA", disk2 + "Long.002", disk3 + "Long.003"}) {
        EXPECT_TRUE(fs::exists(part)) << part;
    }

    prompts.pathAnswers = {disk2, disk3};
    descriptions.answers = {"Long again"};
    ASSERT_TRUE(operations.RestoreFile(disk1 + "Long.MEA", descriptions)) << sink->All();
    EXPECT_EQ(ReadAllTables(databases().FindTask("Long again", 0)->name), ReadAllTables(name));
    EXPECT_EQ(prompts.pathRequests.back().message, "Please insert disk 3\n in the selected drive");
}

// A file written before parts were marked, whose first part's continuation is not in the folder
// chosen at the prompt for it, where a later part of the file is. That may be a disk skipped or
// the continuation of a file that started on a later disk of a run (here alone in its folder): the
// restore goes on with the later part only after the user has confirmed it, and otherwise asks for
// the disk again.
struct OtherPartCase {
    const char* name;
    int firstDisk;                    // the disk of the run the file starts on
    std::vector<std::string> written; // the folders the backup is written to, in order
    std::vector<std::string> parts;   // the parts in them
    std::vector<std::string> chosen;  // the folders chosen at the restore's prompts
    std::deque<bool> confirmations;   // the answers to the question
    std::vector<std::string> asked;   // the disk prompts of the restore
};

void PrintTo(const OtherPartCase& c, std::ostream* os) {
    *os << c.name;
}

// A part as it was written before parts were marked: without its last line, the mark.
void RemoveMark(const fs::path& part) {
    std::string bytes = backup_test::ReadBytes(part);
    ASSERT_TRUE(bytes.ends_with("\r\n"));
    const std::size_t end = bytes.size() > 2 ? bytes.rfind("\r\n", bytes.size() - 3) : std::string::npos;
    const std::size_t start = end == std::string::npos ? 0 : end + 2;
    ASSERT_TRUE(bytes.compare(start, 8, "#DISKNR:") == 0) << bytes.substr(start);
    bytes.resize(start);
    backup_test::WriteBytes(part, bytes);
}

const std::string AskedDisk2 = "Please insert disk 2\n in the selected drive";
const std::string AskedDisk3 = "Please insert disk 3\n in the selected drive";

class OtherPartTest : public StewardFixture, public ::testing::WithParamInterface<OtherPartCase> {};

TEST_P(OtherPartTest, IsTakenOnlyAfterTheUserConfirmedIt) {
    const OtherPartCase& c = GetParam();
    const std::string name = databases().CreateTaskDatabase("Long", "1", 0);
    FillTask(name, 300);
    const auto whole = static_cast<std::uint64_t>(fs::file_size(BackUp("Long", name, 0)));
    fs::remove(disk1 + "Long.MEA");
    // Every folder but the last takes two fifths of the backup.
    disks.Reset();
    for (int disk = 1; disk < c.firstDisk; ++disk) {
        disks.NextDisk();
    }
    prompts.pathAnswers.clear();
    for (const std::string& disk : c.written) {
        freeSpace.bytes[folder.Disk(disk)] = disk == c.written.back() ? whole : whole * 2 / 5;
        prompts.pathAnswers.push_back(folder.Disk(disk));
    }
    ASSERT_TRUE(operations.BackupTaskFile("Long", name, 0, "1")) << Said();
    std::vector<std::string> parts;
    for (const std::string& disk : c.written) {
        for (const auto& entry : fs::directory_iterator(folder.Disk(disk))) {
            parts.push_back(disk + "/" + entry.path().filename().string());
        }
    }
    ASSERT_EQ(parts, c.parts);
    for (const std::string& part : parts) {
        RemoveMark(folder.Path() / part);
    }

    prompts.pathRequests.clear();
    prompts.pathAnswers.clear();
    for (const std::string& disk : c.chosen) {
        prompts.pathAnswers.push_back(folder.Disk(disk));
    }
    prompts.yesNoAnswers = c.confirmations;
    descriptions.answers = {"Long again"};
    ASSERT_TRUE(operations.RestoreFile(disk1 + "Long.MEA", descriptions)) << Said();
    EXPECT_EQ(prompts.questions,
              std::vector<std::string>{"The folder " + disk3 +
                                       " holds Long.003, not Long.002.\nDo you wish to continue the restore "
                                       "with Long.003?"});
    std::vector<std::string> asked;
    for (const auto& request : prompts.pathRequests) {
        asked.push_back(request.message);
    }
    EXPECT_EQ(asked, c.asked);
    EXPECT_TRUE(prompts.pathAnswers.empty());
    EXPECT_EQ(Said(), "");
    const std::optional<TaskListEntry> copy = databases().FindTask("Long again", 0);
    ASSERT_TRUE(copy);
    const TableValues restored = ReadAllTables(copy->name);
    const TableValues original = ReadAllTables(name);
    for (const auto& [table, rows] : original) {
        EXPECT_EQ(restored.at(table), rows) << table;
    }
    EXPECT_EQ(restored.size(), original.size());
}

INSTANTIATE_TEST_SUITE_P(Restore, OtherPartTest,
                         ::testing::Values(OtherPartCase{"ADiskSkipped",
                                                         1,
                                                         {"disk1", "disk2", "disk3"},
                                                         {"disk1/Long.MEA", "disk2/Long.002",
                                                          "disk3/Long.003"},
                                                         {"disk3", "disk2", "disk3"},
                                                         {false},
                                                         {AskedDisk2, AskedDisk2, AskedDisk3}},
                                           OtherPartCase{"AFileStartedOnTheSecondDisk",
                                                         2,
                                                         {"disk1", "disk3"},
                                                         {"disk1/Long.MEA", "disk3/Long.003"},
                                                         {"disk3"},
                                                         {true},
                                                         {AskedDisk2}}),
                         [](const auto& info) { return std::string(info.param.name); });

// A full backup over three disks: the filter information goes on from disk 1 onto disk 2, where
// the task's file starts and goes on onto disk 3 as Harbour.003. Restoring the task from disk 2
// asks for disk 3, offering the folder of disk 2, and brings the task back whole.
TEST_F(BackupRestoreTest, RestoringAFileThatStartsOnTheSecondDiskAsksForTheThird) {
    Execute("SYSTEM", "INSERT INTO [Bank] ([ID], [Filter], [Bank], [GasName], [MW]) "
                      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200) "
                      "SELECT i, i % 6, i % 5, 'Gas ' || i, 44.01 FROM n");
    const std::string harbour = databases().CreateTaskDatabase("Harbour", "4711", 0);
    FillTask(harbour, 1500);
    // The sizes of the two files written whole.
    prompts.pathAnswers = {disk1};
    ASSERT_TRUE(operations.BackupSystemFile("SYSTEM", "SYSTEM")) << Said();
    const auto system = fs::file_size(disk1 + "SYSTEM.SYB");
    const auto task = fs::file_size(BackUp("Harbour", harbour, 0));
    ASSERT_GT(task, 3 * system);
    fs::remove(disk1 + "SYSTEM.SYB");
    fs::remove(disk1 + "Harbour.MEA");

    // Disk 1 takes half the filter information; disk 2 the rest of it and half the task.
    backup_test::FillingDisks filling;
    filling.capacity[disk1] = system / 2;
    filling.capacity[disk2] = system + task / 2;
    DiskSet fullDisks(prompts, filling);
    StewardOperations full(databases(), fullDisks);
    prompts.pathRequests.clear();
    prompts.pathAnswers = {disk1, disk2, disk3};
    CountingMonitor monitor;
    const FullBackupResult result = full.FullBackup(monitor);
    ASSERT_TRUE(result.failed.empty()) << Said();
    for (const std::string& part :
         {disk1 + "SYSTEM.SYB", disk2 + "SYSTEM.002", disk2 + "Harbour.MEA", disk3 + "Harbour.003"}) {
        EXPECT_TRUE(fs::exists(part)) << part;
    }

    prompts.pathRequests.clear();
    prompts.pathAnswers = {disk3};
    descriptions.answers = {"Harbour again"};
    ASSERT_TRUE(full.RestoreFile(disk2 + "Harbour.MEA", descriptions)) << Said();
    ASSERT_EQ(prompts.pathRequests.size(), 1u);
    EXPECT_EQ(prompts.pathRequests[0].message, "Please insert disk 3\n in the selected drive");
    EXPECT_EQ(prompts.pathRequests[0].preset, disk2);
    EXPECT_EQ(ReadAllTables(databases().FindTask("Harbour again", 0)->name), ReadAllTables(harbour));
}

// A first disk without room for the first line keeps an empty first part; the file goes on in
// the next part on the next disk, and restores from there.
TEST_F(BackupRestoreTest, AFileWhoseFirstLineDidNotFitItsFirstDiskRestores) {
    const std::string name = databases().CreateTaskDatabase("Tight", "1", 0);
    FillTask(name, 20);
    disks.Reset();
    freeSpace.bytes[disk1] = 10;
    prompts.pathAnswers = {disk1, disk2};
    ASSERT_TRUE(operations.BackupTaskFile("Tight", name, 0, "1")) << sink->All();
    ASSERT_TRUE(fs::exists(disk1 + "Tight.MEA"));
    EXPECT_EQ(fs::file_size(disk1 + "Tight.MEA"), 0u);
    EXPECT_TRUE(fs::exists(disk2 + "Tight.002"));
    EXPECT_FALSE(fs::exists(disk2 + "Tight.MEA"));

    prompts.pathAnswers = {disk2};
    descriptions.answers = {"Tight again"};
    ASSERT_TRUE(operations.RestoreFile(disk1 + "Tight.MEA", descriptions)) << sink->All();
    const std::optional<TaskListEntry> copy = databases().FindTask("Tight again", 0);
    ASSERT_TRUE(copy);
    EXPECT_EQ(ReadAllTables(copy->name), ReadAllTables(name));
    EXPECT_TRUE(prompts.pathAnswers.empty());
}

TEST_F(BackupRestoreTest, AFullBackupRestoredIntoAnEmptyProgramFolderBringsBackEverything) {
    const std::string meas1 = databases().CreateTaskDatabase("North", "11", 0);
    const std::string meas2 = databases().CreateTaskDatabase("South", "12", 0);
    const std::string cali = databases().CreateTaskDatabase("North", "13", 1);
    FillTask(meas1);
    FillTask(cali, 20);
    Execute(
        "SYSTEM",
        "INSERT INTO [Bank] ([ID], [Filter], [Bank], [GasName], [MW], [ZeroDate]) VALUES (?, ?, ?, ?, ?, ?)",
        {DbValue::Long(1), DbValue::Integer(2), DbValue::Integer(3), DbValue::Text("CO2; \"dry\""),
         DbValue::Single(44.01f), DbValue::Text("2026-10-25 02:30:00")});
    Execute("SYSTEM", "INSERT INTO [BankSet] ([ID], [SetType], [SerialNum], [Desc]) VALUES (?, ?, ?, ?)",
            {DbValue::Long(1), DbValue::Byte(1), DbValue::Text("4711"), DbValue::Text("Initial banks")});
    const TableValues system = ReadAllTables("SYSTEM");
    const std::map<std::string, TableValues> tasks = {{"North.MEA", ReadAllTables(meas1)},
                                                      {"South.MEA", ReadAllTables(meas2)},
                                                      {"North.CAL", ReadAllTables(cali)}};

    CountingMonitor monitor;
    prompts.pathAnswers = {disk1};
    const FullBackupResult result = operations.FullBackup(monitor);
    EXPECT_TRUE(result.failed.empty()) << sink->All();
    EXPECT_EQ(monitor.total, 4);
    EXPECT_EQ(monitor.steps, 4);

    // A new machine: an empty program folder with its own data sources.
    databases().Close();
    TempOdbcFolder other;
    const fs::path base = other.Path() / "program";
    MakeProgramFolder(base);
    databases().SetBaseDirectory(base);
    databases().CreateDataSource(SystemSource, "");
    ASSERT_TRUE(databases().TryOpen());

    ASSERT_TRUE(operations.RestoreFile(disk1 + "SYSTEM.SYB", descriptions)) << sink->All();
    EXPECT_EQ(ReadAllTables("SYSTEM").at("Bank"), system.at("Bank"));
    EXPECT_EQ(ReadAllTables("SYSTEM").at("BankSet"), system.at("BankSet"));
    for (const auto& [file, values] : tasks) {
        SCOPED_TRACE(file);
        descriptions.answers = {""};
        ASSERT_TRUE(operations.RestoreFile(disk1 + file, descriptions)) << sink->All();
        const int kind = file.ends_with(".CAL") ? 1 : 0;
        const std::optional<TaskListEntry> task = databases().FindTask(file.substr(0, 5), kind);
        ASSERT_TRUE(task);
        EXPECT_EQ(ReadAllTables(task->name), values);
    }
    EXPECT_EQ(databases().GetTaskLists(0).size(), 2u);
    EXPECT_EQ(databases().GetTaskLists(1).size(), 1u);
    databases().Close();
}

TEST_F(BackupRestoreTest, AFullBackupWithoutTasksWritesOnlyTheFilterInformation) {
    CountingMonitor monitor;
    prompts.pathAnswers = {disk1};
    EXPECT_TRUE(operations.FullBackup(monitor).failed.empty());
    EXPECT_EQ(monitor.total, 1);
    EXPECT_EQ(monitor.steps, 1);
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(disk1)) {
        files.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(files, std::vector<std::string>{"SYSTEM.SYB"});
}

} // namespace

namespace {

using namespace steward_test;

class CatalogTest : public StewardFixture {
protected:
    // A task file of our own making, from the measurement prototype or empty, with statements run
    // on it, and its data source.
    std::string MakeDatabase(const std::string& name, bool fromPrototype,
                             const std::vector<std::string>& statements) {
        const fs::path file = Base() / "data" / (name + ".db");
        if (fromPrototype) {
            fs::copy_file(Base() / "prototyp" / "meas.db", file);
        } else {
            TempOdbcFolder::MakeEmptyDatabase(file);
        }
        databases().CreateDataSource(MeasTaskSource, name);
        for (const std::string& sql : statements) {
            Execute(name, sql);
        }
        return name;
    }

    std::string BackedUpLines(const std::string& name) {
        disks.Reset();
        prompts.pathAnswers = {disk1};
        EXPECT_TRUE(operations.BackupTaskFile(name, name, 0, "1")) << Said();
        std::string text = backup_test::ReadBytes(disk1 + name + ".MEA");
        return text.substr(text.find("#SERIALNR:1\r\n") + 13);
    }
};

// Only the column types the format knows are saved; a table without rows has no "#ROW:" line; a
// database without the tables of a task is not backed up.
TEST_F(CatalogTest, TheCatalogDecidesWhatIsSaved) {
    MakeDatabase("ODDTABLE", true,
                 {"CREATE TABLE [Odd] ([A] INTEGER, [B] BIT, [C] VARCHAR(20), [D] REAL)",
                  "CREATE TABLE [Quiet] ([E] SMALLINT)", "INSERT INTO [Odd] VALUES (1, 1, 'x', 0.5)"});
    const std::string lines = BackedUpLines("ODDTABLE");
    for (const std::string section :
         {"\r\n#TABLE:Odd\r\n#COLUMN:A;LONG\r\n#COLUMN:C;VARCHAR;20\r\n#COLUMN:D;REAL\r\n"
          "#ROW:\r\n1;\"x\";5.000000e-001;\r\n#TABLE:",
          "\r\n#TABLE:Quiet\r\n#COLUMN:E;INT\r\n#TABLE:"}) {
        EXPECT_NE(lines.find(section), std::string::npos) << section;
    }

    MakeDatabase("NOTABLES", false, {"CREATE TABLE [Meas] ([MeasNo] INTEGER)"});
    disks.Reset();
    prompts.pathAnswers.clear();
    EXPECT_FALSE(operations.BackupTaskFile("NOTABLES", "NOTABLES", 0, "1"));
    EXPECT_EQ(Said(),
              std::string(BackupErrorTitle) + "\n\nThe file " + (Base() / "data" / "NOTABLES.db").string() +
                  " does not hold the tables of a measurement task: it has no table Alarm, Event, Global, "
                  "OpenColumns, OpenWindows, Sequence.\n--\n");
    EXPECT_FALSE(fs::exists(disk1 + "NOTABLES.MEA"));
}

} // namespace
