/*
 * Tests that a restore or backup that goes wrong leaves tasks, the system database and the data
 * folder as they were, and says why it stopped. Each test drives StewardOperations through the
 * fixture's databases, message sink and prompts. Answers for descriptions, overwrite questions,
 * disk paths and yes/no questions are queued before a call and used up as the operation asks. Each
 * test then compares the messages said, the task lists, the table contents and the data folder
 * listing with snapshots taken beforehand. Backup tests put in a scripted free-space source so
 * that a disk can fill part way through.
 */
#include "DbException.h"
#include "StewardFixture.h"
#include "SystemDatabase.h"
#include "TaskFileLock.h"

#include <gtest/gtest.h>

namespace {

using namespace steward_test;
namespace fs = std::filesystem;

// Adds a task Site with a backup and helpers to alter that backup. site, siteValues and siteFile
// are set only by MakeSite, so a test that uses them must call it first.
class StewardFaultsTest : public StewardFixture {
protected:
    // A measurement task "Site" with rows in several tables, backed up onto disk1.
    void MakeSite() {
        // The last argument chooses the task list; RestoreQuestionsTest below uses 1 for a list
        // kept apart from list 0.
        site = databases().CreateTaskDatabase("Site", "4711", 0);
        Execute(site, "INSERT INTO [Meas] ([MeasTime], [MeasNo], [FilterValues1]) VALUES (?, ?, ?)",
                {DbValue::Text("2026-05-01 10:00:00"), DbValue::Long(1), DbValue::Single(1.5f)});
        // Row 2 gives the backup the texts "2.500000e+000" and "3.400000e+038", which the
        // corrupt-row and cut-value cases edit.
        Execute(
            site,
            "INSERT INTO [Meas] ([MeasTime], [MeasNo], [FilterValues1], [FilterValues6]) VALUES (?, ?, ?, ?)",
            {DbValue::Text("2026-05-01 10:01:00"), DbValue::Long(2), DbValue::Single(2.5f),
             DbValue::Single(3.4e38f)});
        // The quoted text "kept" in the backup is what the missing-closing-quote case breaks.
        Execute(site, "INSERT INTO [Event] ([EventType], [EventText]) VALUES (0, 'kept')");
        // Every failed restore must leave the tables equal to this snapshot.
        siteValues = ReadAllTables(site);
        siteFile = BackUp("Site", site, 0);
        // Drops messages from setup so that tests see only their own.
        sink->shown.clear();
    }

    // Sorting makes two listings equal whatever order the directory yields, so a leftover or
    // missing database file after a restore shows up as a difference.
    std::vector<std::string> DataFiles() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(Base() / "data")) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    // The backup file with its text changed.
    std::string Altered(const std::string& from, const std::string& to, bool cutAfter = false) {
        // Each call starts from the untouched backup on disk1, so the cases in a loop do not add
        // up.
        std::string bytes = backup_test::ReadBytes(siteFile);
        const std::size_t at = bytes.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        // Only the first match of from changes; with cutAfter the file ends just before it and to
        // is ignored, which gives a truncated backup.
        bytes = cutAfter ? bytes.substr(0, at) : bytes.replace(at, from.size(), to);
        // The altered copy goes to disk2 under the same name, so the restore sees the file name
        // Site.MEA.
        const std::string path = disk2 + "Site.MEA";
        backup_test::WriteBytes(path, bytes);
        return path;
    }

    // The task's database name, its table contents after the inserts, and the path of its backup.
    std::string site;
    TableValues siteValues;
    std::string siteFile;
};

// Whatever is wrong with the file, restoring it over the existing task keeps that task as it
// was, leaves no half-made task behind and says why it stopped.
TEST_F(StewardFaultsTest, AFailedRestoreOverAnExistingTaskKeepsItAndSaysWhy) {
    MakeSite();
    // A failed restore must neither add nor remove any file in the data folder.
    const std::vector<std::string> filesBefore = DataFiles();
    struct Case {
        const char* name;
        std::string from;
        std::string to;
        bool cut;
        const char* reason;
    };
    // Each case edits the first match of from, and reason is a piece of the message the restore
    // must say. The truncated case cuts the file before the OpenColumns table, so the restore runs
    // out of data and meets the queued Cancel at the next-disk prompt.
    const Case cases[] = {
        {"truncated, the next disk not given", "#TABLE:OpenColumns", "", true, "Error while restoring!"},
        {"corrupt row", "2.500000e+000", "2.5x", false, "Table Meas, row 2"},
        {"column layout", "#COLUMN:MeasNo;LONG", "#COLUMN:MeasNumber;LONG", false, "do not match"},
        {"column kind", "#COLUMN:MeasNo;LONG", "#COLUMN:MeasNo;REAL", false, "REAL in the file"},
        {"table order", "#TABLE:Meas", "#TABLE:Sequence", false, "where the database has table Meas"},
        {"disk number line", "#TABLE:OpenColumns", "#DISKNR:2", false, "unexpected line #DISKNR:2"},
        {"stray column line", "#TABLE:Alarm", "#COLUMN:X;LONG\r\n#TABLE:Alarm", false,
         "outside the column lines"},
        // Values that are not whole values of their column's kind.
        {"last value cut short", "3.400000e+038;\r\n", "3.400000e+03\r\n", false,
         "Table Meas, row 2: Column FilterValues6 (REAL): the line ends in the value \"3.400000e+03\" "
         "without its \";\""},
        {"time without a digit", "2026-05-01 10:01:00;", "2026-05-01 10:01:0;", false,
         "Table Meas, row 2: Column MeasTime (DATE): invalid value \"2026-05-01 10:01:0\""},
        {"no such day", "2026-05-01 10:01:00;", "2026-02-30 10:01:00;", false,
         "Table Meas, row 2: Column MeasTime (DATE): invalid value \"2026-02-30 10:01:00\""},
        {"text without its closing quote", "\"kept\";", "\"kept;", false,
         "Table Event, row 1: Column EventText (TEXT): the text \"kept does not end with a double quote"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears earlier messages, so each reason is searched only among this case's messages.
        ForgetSaid();
        const std::string file = Altered(c.from, c.to, c.cut);
        prompts.pathAnswers = {std::nullopt}; // Cancel when asked for a next disk
        // Typing the existing description brings the overwrite question, which the sink answers
        // Yes, so each failure happens on the replacing path.
        descriptions.answers = {"Site"};
        sink->answers = {MessageAnswer::Yes};
        EXPECT_FALSE(operations.RestoreFile(file, descriptions));
        EXPECT_NE(Said().find(c.reason), std::string::npos) << Said();
        // The task keeps its database name and is listed once: the failed restore neither swapped
        // nor added an entry.
        const std::optional<TaskListEntry> kept = databases().FindTask("Site", 0);
        ASSERT_TRUE(kept);
        EXPECT_EQ(kept->name, site);
        EXPECT_EQ(databases().GetTaskLists(0).size(), 1u);
        EXPECT_EQ(ReadAllTables(site), siteValues);
        EXPECT_EQ(DataFiles(), filesBefore);
        // Drops any unused Cancel, so a case that asked for no disk does not pass it on to the
        // next.
        prompts.pathAnswers.clear();
    }
}

// A backup on two disks whose second disk the user has not got: Cancel at its prompt ends the
// restore with "Error while restoring!" and keeps the task it was to replace; a restore under a
// new description adds nothing.
TEST_F(StewardFaultsTest, ACancelledTwoDiskRestoreIsAnErrorAndKeepsTheTask) {
    MakeSite();
    // Giving disk1 half the size of the whole single-part backup forces the backup below to split
    // onto disk2.
    const auto whole = static_cast<std::uint64_t>(fs::file_size(siteFile));
    // Removed so that disk1 holds only the parts of the two-disk backup.
    fs::remove(siteFile);
    disks.Reset();
    freeSpace.bytes[disk1] = whole / 2;
    // The first answer places part one on disk1, the second answers the prompt for the next disk.
    prompts.pathAnswers = {disk1, disk2};
    ASSERT_TRUE(operations.BackupTaskFile("Site", site, 0, "4711")) << Said();
    ASSERT_TRUE(fs::exists(disk2 + "Site.002"));
    const std::vector<std::string> filesBefore = DataFiles();
    struct Case {
        const char* description;
        const char* said;
    };
    // A restore over Site and one under the new description Site 2 must fail with the same
    // message; only Site first asks the overwrite question, which the expected text adds in front.
    const Case cases[] = {
        {"Site", "Error while restoring!\n--\n"},
        {"Site 2", "Error while restoring!\n--\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        ForgetSaid();
        prompts.pathRequests.clear();
        // Cancels the one prompt for disk 2.
        prompts.pathAnswers = {std::nullopt};
        descriptions.answers = {c.description};
        sink->answers = {MessageAnswer::Yes}; // overwrite Site
        EXPECT_FALSE(operations.RestoreFile(disk1 + "Site.MEA", descriptions));
        // Exactly one prompt: after Cancel the restore does not ask again.
        ASSERT_EQ(prompts.pathRequests.size(), 1u);
        EXPECT_EQ(prompts.pathRequests[0].message, "Please insert disk 2\n in the selected drive");
        const std::string said = Said();
        const std::string overwrite = "Site does allready exist!\n Do you wish to overwrite?\n--\n";
        EXPECT_EQ(said, c.description == std::string("Site") ? overwrite + c.said : c.said);
        // Under Site 2 nothing is added either, so the list still holds one task.
        EXPECT_EQ(databases().GetTaskLists(0).size(), 1u);
        EXPECT_EQ(databases().FindTask("Site", 0)->name, site);
        EXPECT_EQ(ReadAllTables(site), siteValues);
        EXPECT_EQ(DataFiles(), filesBefore);
    }
}

// An empty file, or one of blank lines only, is read as a used-up first part: the restore asks for
// the next disk, and when that is cancelled the file is not a backup.
TEST_F(StewardFaultsTest, AnEmptyFileAsksForTheNextDiskAndIsNoBackupWithout) {
    // Both an empty file and one of two CRLF line ends are tried.
    for (const std::string& bytes : {std::string(), std::string("\r\n\r\n")}) {
        ForgetSaid();
        prompts.pathRequests.clear();
        // Cancels the prompt that the used-up first part raises.
        prompts.pathAnswers = {std::nullopt};
        backup_test::WriteBytes(disk2 + "Empty.MEA", bytes);
        EXPECT_FALSE(operations.RestoreFile(disk2 + "Empty.MEA", descriptions));
        EXPECT_EQ(Said(), "Empty.MEA is not a valid backup ver. 1.0 file\n--\n");
        ASSERT_EQ(prompts.pathRequests.size(), 1u);
        // The prompt proposes the folder that the file came from.
        EXPECT_EQ(prompts.pathRequests[0].preset, disk2);
        // The file is turned down before any description is asked for.
        EXPECT_TRUE(descriptions.proposals.empty());
    }
}

// Yes to overwriting makes a new database from the backup and removes the old one, so the name
// changes while the contents match the backup.
TEST_F(StewardFaultsTest, ACompleteRestoreReplacesTheExistingTask) {
    MakeSite();
    // Emptying Meas makes the live task differ from the backup, so equality with siteValues
    // afterwards shows the backup was read in.
    Execute(site, "DELETE FROM [Meas]");
    descriptions.answers = {"Site"};
    sink->answers = {MessageAnswer::Yes};
    ASSERT_TRUE(operations.RestoreFile(siteFile, descriptions)) << sink->All();
    const std::optional<TaskListEntry> task = databases().FindTask("Site", 0);
    ASSERT_TRUE(task);
    EXPECT_NE(task->name, site);
    EXPECT_EQ(ReadAllTables(task->name), siteValues);
    EXPECT_EQ(databases().GetTaskLists(0).size(), 1u);
    // The replaced database is gone, not left beside the new one.
    EXPECT_FALSE(databases().TaskDatabaseExists(site));
}

// A system backup restores into SYSTEM itself, so any failure must leave SYSTEM's tables exactly
// as they were before.
TEST_F(StewardFaultsTest, AFailedFilterInformationRestoreKeepsTheLiveBanks) {
    Execute("SYSTEM", "INSERT INTO [Bank] ([ID], [GasName]) VALUES (1, 'CO2')");
    Execute("SYSTEM", "INSERT INTO [BankSet] ([ID], [Desc]) VALUES (1, 'current')");
    disks.Reset();
    prompts.pathAnswers = {disk1};
    // Writes disk1/SYSTEM.SYB, whose bytes are read back as the good copy that each case edits.
    ASSERT_TRUE(operations.BackupSystemFile("SYSTEM", "SYSTEM"));
    const TableValues before = ReadAllTables("SYSTEM");
    const std::string good = backup_test::ReadBytes(disk1 + "SYSTEM.SYB");
    struct Case {
        std::string from;
        std::string to;
        const char* reason;
    };
    // A renamed table, an extra field after row 1's last value, and a removed #EOB: marker; for
    // the last, the queued Cancel answers a disk prompt should one come.
    const Case cases[] = {
        {"#TABLE:BankSet", "#TABLE:Banks", "table Banks where the database has table BankSet"},
        {"\"current\";", "\"current\";x;", "Error while restoring system database!\n\nTable BankSet, row 1"},
        {"#EOB:", "", "Error while restoring system database!\n--\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        ForgetSaid();
        std::string bytes = good;
        // Edits an in-memory copy and writes it to disk2, so every case starts from the good
        // bytes.
        bytes.replace(bytes.find(c.from), c.from.size(), c.to);
        backup_test::WriteBytes(disk2 + "SYSTEM.SYB", bytes);
        prompts.pathAnswers = {std::nullopt};
        // Sets Bank back before each case, so a difference afterwards comes from this case's
        // restore alone.
        Execute("SYSTEM", "UPDATE [Bank] SET [GasName] = 'CO2'");
        EXPECT_FALSE(operations.RestoreFile(disk2 + "SYSTEM.SYB", descriptions));
        EXPECT_NE(Said().find(c.reason), std::string::npos) << Said();
        EXPECT_EQ(ReadAllTables("SYSTEM"), before);
        prompts.pathAnswers.clear();
    }
}

// The #DBNAME line of a task backup is never used as a file name or in a data source: each name
// listed makes the file invalid, with the same message.
TEST_F(StewardFaultsTest, TheDatabaseNameOfAFileReachesNoConnectionOrPath) {
    Execute("SYSTEM", "INSERT INTO [Bank] ([ID], [GasName]) VALUES (1, 'CO2')");
    MakeSite();
    const TableValues system = ReadAllTables("SYSTEM");
    // The names contain path parts, a connection-string separator, a suffix on SYSTEM, or are
    // simply not the task's own.
    for (const std::string hostile : {"../../etc/passwd", "SITEAAAA;DBQ=/tmp/x", "SYSTEM;X", "abcdefgh"}) {
        SCOPED_TRACE(hostile);
        ForgetSaid();
        const std::string file = Altered("#DBNAME:" + site, "#DBNAME:" + hostile);
        EXPECT_FALSE(operations.RestoreFile(file, descriptions));
        EXPECT_EQ(Said(), "Site.MEA is not a valid backup ver. 1.0 file\n--\n");
    }
    // A task file that names the system database still becomes a new task.
    descriptions.answers = {"From system name"};
    // The restore makes a new task database from the file, and the Bank table in SYSTEM stays as
    // it was.
    ASSERT_TRUE(operations.RestoreFile(Altered("#DBNAME:" + site, "#DBNAME:SYSTEM"), descriptions))
        << sink->All();
    EXPECT_EQ(ReadAllTables(databases().FindTask("From system name", 0)->name), siteValues);
    EXPECT_EQ(ReadAllTables("SYSTEM").at("Bank"), system.at("Bank"));
}

// Quotes, semicolons and comment marks in the description and serial are stored as text and run no
// other statement; two entries show that DBList still holds the original task.
TEST_F(StewardFaultsTest, DescriptionAndSerialNumberAreStoredAsTheyStand) {
    MakeSite();
    const std::string description = "x'); DELETE FROM [DBList]; --";
    const std::string serial = "1' OR '1'='1";
    const std::string file = Altered("#SERIALNR:4711", "#SERIALNR:" + serial);
    descriptions.answers = {description};
    ASSERT_TRUE(operations.RestoreFile(file, descriptions)) << sink->All();
    const std::vector<TaskListEntry> tasks = databases().GetTaskLists(0);
    ASSERT_EQ(tasks.size(), 2u);
    EXPECT_EQ(tasks[1].description, description);
    EXPECT_EQ(tasks[1].serial, serial);
}

TEST_F(StewardFaultsTest, ATaskThatAnotherProgramHasOpenIsNeitherDeletedNorReplaced) {
    MakeSite();
    // The system database stands in for the other program: naming the task and marking it open
    // blocks deletion and restore until both are cleared.
    SystemDatabase& program = GetSystemDatabase();
    program.SetBaseDirectory(Base());
    program.SetTaskName(site);
    program.SetTaskOpen(true);

    // Deletion is refused with exactly one message.
    EXPECT_FALSE(databases().DeleteTask(site, 0));
    ASSERT_EQ(sink->shown.size(), 1u);
    EXPECT_EQ(sink->shown[0], "The task Site is open in another program.\nClose it there and try again.");
    descriptions.answers = {"Site"};
    sink->answers = {MessageAnswer::Yes};
    EXPECT_FALSE(operations.RestoreFile(siteFile, descriptions));
    // The restore refuses with the same message, shown last.
    EXPECT_EQ(sink->shown.back(), sink->shown[0]);
    EXPECT_EQ(ReadAllTables(site), siteValues);
    EXPECT_EQ(databases().GetTaskLists(0).size(), 1u);

    // With the open flag and the task name cleared, deletion goes through and removes the file.
    program.SetTaskOpen(false);
    program.SetTaskName({});
    EXPECT_TRUE(databases().DeleteTask(site, 0));
    EXPECT_FALSE(databases().FindTask("Site", 0));
    EXPECT_FALSE(fs::exists(Base() / "data" / (site + ".db")));
}

// Another program opens the task while its backup is restored over it (after the user said Yes
// to replacing it): the restore is undone and says so, the list holds the task once, as it was.
// Once the task is closed the restore takes its place: still one entry, naming the new database.
TEST_F(StewardFaultsTest, ATaskOpenedElsewhereDuringItsRestoreIsKeptAndListedOnce) {
    MakeSite();
    const std::vector<std::string> filesBefore = DataFiles();
    // Opens the task in "another program" as soon as the restore reads the file.
    class OpenedMeanwhile : public DumpProgress {
    public:
        explicit OpenedMeanwhile(fs::path file) : file_(std::move(file)) {}
        // Progress is called while the restore reads the file. Taking a shared lock on the old
        // task's file at the first call makes the task open in another program before the swap;
        // the Held check keeps one lock across later calls.
        void Progress(double) override {
            if (!lock.Held()) {
                lock = TaskFileLock(file_, TaskFileLock::Mode::Shared);
            }
        }
        // Public so that the test can check it and release it afterwards.
        TaskFileLock lock;

    private:
        fs::path file_;
    };
    OpenedMeanwhile opened(Base() / "data" / (site + ".db"));
    descriptions.answers = {"Site"};
    sink->answers = {MessageAnswer::Yes};
    // The progress object is passed as the third argument of RestoreFile.
    EXPECT_FALSE(operations.RestoreFile(siteFile, descriptions, &opened));
    EXPECT_TRUE(opened.lock.Held());
    // The order is the overwrite question, the open-task warning, then the notice that the restore
    // was undone.
    EXPECT_EQ(sink->shown, (std::vector<std::string>{
                               "Site does allready exist!\n Do you wish to overwrite?",
                               "The task Site is open in another program.\nClose it there and try again.",
                               "The restore of Site is undone.\nThe task Site is kept as it was."}));
    std::vector<TaskListEntry> tasks = databases().GetTaskLists(0);
    ASSERT_EQ(tasks.size(), 1u);
    EXPECT_EQ(tasks[0].name, site);
    EXPECT_EQ(ReadAllTables(site), siteValues);
    EXPECT_EQ(DataFiles(), filesBefore);

    // With the lock released, the same restore succeeds.
    opened.lock.Release();
    descriptions.answers = {"Site"};
    sink->answers = {MessageAnswer::Yes};
    ASSERT_TRUE(operations.RestoreFile(siteFile, descriptions)) << Said();
    tasks = databases().GetTaskLists(0);
    ASSERT_EQ(tasks.size(), 1u);
    EXPECT_EQ(tasks[0].description, "Site");
    EXPECT_EQ(tasks[0].serial, "4711");
    // The one entry keeps the description and serial but names the new database.
    EXPECT_NE(tasks[0].name, site);
    EXPECT_EQ(ReadAllTables(tasks[0].name), siteValues);
    EXPECT_FALSE(fs::exists(Base() / "data" / (site + ".db")));
    // No ini entry is left for the old database name.
    EXPECT_EQ(odbc.IniText().find("VALDOR:" + site), std::string::npos);
}

// Two tasks with the same description get distinct database names, and deletion by name removes
// only the second.
TEST_F(StewardFaultsTest, DeletionTakesTheTasksFilesAndGoesByItsDatabaseName) {
    const std::string first = databases().CreateTaskDatabase("Twin", "1", 0);
    const std::string second = databases().CreateTaskDatabase("Twin", "2", 0);
    ASSERT_NE(first, second);
    const fs::path file = Base() / "data" / (second + ".db");
    // Side files with SQLite's suffixes, which DeleteTask must remove together with the .db file.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        backup_test::WriteBytes(file.string() + suffix, "x");
    }
    EXPECT_TRUE(databases().DeleteTask(second, 0));
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        EXPECT_FALSE(fs::exists(file.string() + suffix)) << suffix;
    }
    const std::vector<TaskListEntry> tasks = databases().GetTaskLists(0);
    ASSERT_EQ(tasks.size(), 1u);
    EXPECT_EQ(tasks[0].name, first);
    EXPECT_EQ(odbc.IniText().find("VALDOR:" + second), std::string::npos);
}

TEST_F(StewardFaultsTest, ANameUsedByAFileADataSourceOrEitherListIsTaken) {
    // STACKAAA is taken by a record in the list chosen by SetListType(1), and TTACKAAA by a data
    // source alone; the new names must skip both, giving UTACKAAA and then VTACKAAA.
    databases().SetListType(1);
    databases().AddTaskRecord("STACKAAA", "listed only", "");
    databases().CreateDataSource(MeasTaskSource, "TTACKAAA");
    EXPECT_EQ(databases().CreateTaskDatabase("Stack 3", "1", 0), "UTACKAAA");
    EXPECT_EQ(databases().CreateTaskDatabase("Stack 3", "1", 0), "VTACKAAA");
}

TEST_F(StewardFaultsTest, AFailedCopyOfThePrototypeAddsNoTask) {
    // Without the prototype file the copy throws, and no list entry or ini entry may remain; the
    // user is shown a message.
    fs::remove(Base() / "prototyp" / "meas.db");
    EXPECT_THROW(databases().CreateTaskDatabase("Nothing", "1", 0), CException);
    EXPECT_FALSE(databases().FindTask("Nothing", 0));
    EXPECT_EQ(odbc.IniText().find("VALDOR:NOTHINGA"), std::string::npos);
    EXPECT_FALSE(sink->shown.empty());
}

// Free space that the user can change while a disk prompt is open.
class ChangingFreeSpace : public FreeSpaceSource {
public:
    // Queued answers are used first, one per call, so a test scripts each measurement in turn.
    // After that a non-empty folder reports 1 << 20 bytes and an empty one 0.
    std::uint64_t FreeBytes(const std::string& folder) override {
        if (!answers.empty()) {
            const std::uint64_t bytes = answers.front();
            answers.pop_front();
            return bytes;
        }
        return folder.empty() ? 0 : 1 << 20;
    }
    std::deque<std::uint64_t> answers;
};

// A disk that fills during a backup: after a cancelled disk prompt the disk is measured again;
// the backup goes on there when the line fits and stops when it does not; a disk chosen that has
// no room gives the question whether to insert another. A stopped backup is never reported as
// written and leaves no part of itself.
TEST_F(StewardFaultsTest, ADiskThatFillsDuringABackup) {
    MakeSite();
    struct Case {
        const char* name;
        std::deque<std::uint64_t> free;               // the first part's disk, then each measurement after
        std::deque<std::optional<std::string>> paths; // the first disk, then the answers to later prompts
        std::deque<bool> continueAnswers;             // answers to "not enough free space"
        bool written;
        std::vector<std::string> parts;
    };
    const std::string d1 = disk1;
    const std::string d3 = disk3;
    // "room again after cancel": the next-disk prompt is cancelled, disk1 measures 4000 and
    // Site.002 goes there. "still full after cancel": it measures 10 and the backup stops. "user
    // stops": disk1 is chosen again at 10 bytes and the user says No to the free-space question.
    // "another disk": Yes, then disk3 with 4000 takes Site.002.
    const Case cases[] = {
        {"room again after cancel",
         {301, 4000},
         {d1, std::nullopt},
         {},
         true,
         {d1 + "Site.MEA", d1 + "Site.002"}},
        {"still full after cancel", {301, 10}, {d1, std::nullopt}, {}, false, {}},
        {"still full, user stops", {301, 10}, {d1, d1}, {false}, false, {}},
        {"still full, another disk",
         {301, 10, 4000},
         {d1, d1, d3},
         {true},
         true,
         {d1 + "Site.MEA", d3 + "Site.002"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case builds its own DiskSet and StewardOperations on the scripted space, so queued
        // measurements do not leak between cases.
        const backup_test::TempFolder run;
        ChangingFreeSpace space;
        space.answers = c.free;
        DiskSet runDisks(prompts, space);
        StewardOperations runOperations(databases(), runDisks);
        prompts.pathAnswers = c.paths;
        prompts.yesNoAnswers = c.continueAnswers;
        // Empties both disks, so part files from the previous case cannot satisfy this one.
        for (const std::string& disk : {d1, d3}) {
            for (const auto& entry : fs::directory_iterator(disk)) {
                fs::remove(entry.path());
            }
        }
        runDisks.Reset();
        EXPECT_EQ(runOperations.BackupTaskFile("Site", site, 0, "4711"), c.written) << sink->All();
        for (const std::string& part : c.parts) {
            EXPECT_TRUE(fs::exists(part)) << part;
        }
        // Every scripted answer was used, so the operation asked exactly the questions the case
        // expects.
        EXPECT_TRUE(prompts.pathAnswers.empty());
        EXPECT_TRUE(prompts.yesNoAnswers.empty());
        if (c.written) {
            const std::string last = backup_test::ReadBytes(c.parts.back());
            EXPECT_TRUE(backup_test::EndsWhole(last));
            // LastParts lists the written parts in the order the case gives.
            EXPECT_EQ(runOperations.LastParts(), c.parts);
        } else {
            // A stopped backup removes the parts it had already written.
            EXPECT_TRUE(fs::is_empty(d1));
            EXPECT_TRUE(fs::is_empty(d3));
            EXPECT_EQ(runOperations.LastOutcome(), BackupOutcome::Stopped);
        }
        // Clears recorded requests and questions before the next case.
        prompts.pathRequests.clear();
        prompts.questions.clear();
    }
}

TEST_F(StewardFaultsTest, AFullBackupListsTheFilesThatFailed) {
    MakeSite();
    // A monitor that never cancels, so only the disk decides which files fail.
    struct StopAll : FullBackupMonitor {
        void Start(int) override {}
        bool Cancelled() override { return false; }
        void Step() override {}
    } monitor;
    // The disk has room for the filter information only; the user stops at the first question.
    ChangingFreeSpace space;
    // The three values are used for the first three measurements; later ones fall back to 1 << 20.
    space.answers = {1 << 20, 200, 10};
    DiskSet runDisks(prompts, space);
    StewardOperations runOperations(databases(), runDisks);
    // disk3 takes the first file, then the next prompt is cancelled.
    prompts.pathAnswers = {disk3, std::nullopt};
    prompts.yesNoAnswers = {false};
    const FullBackupResult result = runOperations.FullBackup(monitor);
    // Only the task backup is named in the result and in the final message.
    EXPECT_EQ(result.failed, std::vector<std::string>{"Site.MEA"});
    EXPECT_EQ(sink->shown.back(), "The full backup is not complete. These files were not written:\nSite.MEA");
}

} // namespace

namespace {

using namespace steward_test;

// Uses the bare fixture, so each test makes its own tasks.
class RestoreQuestionsTest : public StewardFixture {};

// No to the overwrite question offers the typed description again; the lists of measurement
// and calibration tasks are kept apart, so a calibration task of the same description asks
// nothing.
TEST_F(RestoreQuestionsTest, TheOverwriteQuestionComesOnlyForATaskOfTheSameKind) {
    const std::string site = databases().CreateTaskDatabase("Site", "1", 0);
    const std::string file = BackUp("Site", site, 0);
    descriptions.answers = {"Site", "Site 2"};
    // No answers the overwrite question once, and the second description, Site 2, is then used.
    sink->answers = {MessageAnswer::No};
    prompts.pathAnswers.clear();
    EXPECT_TRUE(operations.RestoreFile(file, descriptions)) << Said();
    // proposals records what each description prompt offered: the file's description first, then
    // the typed Site again after No.
    EXPECT_EQ(descriptions.proposals, (std::vector<std::string>{"Site", "Site"}));
    EXPECT_EQ(sink->shown, std::vector<std::string>{"Site does allready exist!\n Do you wish to overwrite?"});
    EXPECT_TRUE(databases().FindTask("Site 2", 0));

    const std::string calibration = databases().CreateTaskDatabase("Site", "1", 1);
    const std::string calibrationFile = BackUp("Site", calibration, 1);
    // Deleting the calibration task leaves list 1 without Site, while list 0 still has it.
    databases().DeleteTask(calibration, 1);
    sink->shown.clear();
    descriptions.answers = {""};
    EXPECT_TRUE(operations.RestoreFile(calibrationFile, descriptions)) << Said();
    EXPECT_TRUE(sink->shown.empty()) << Said();
    EXPECT_TRUE(databases().FindTask("Site", 1));
    // The measurement task keeps its own database.
    EXPECT_EQ(databases().FindTask("Site", 0)->name, site);
}

} // namespace
