#include "ChildProgram.h"
#include "DataFixture.h"
#include "DataSourceInstaller.h"
#include "DbException.h"
#include "OdbcStatement.h"
#include "TaskFileLock.h"
#include "TaskLeftovers.h"
#include "TaskNames.h"
#include "TaskRecordsets.h"

#include <sys/wait.h>

namespace {

class SystemDatabaseTest : public DataFixture {
protected:
    // The number of measurements another program finds in the task's file: sqlite3 in a process of
    // its own, which opens the file, reads and ends.
    int MeasurementsSeenFromAnotherProcess(const std::string& name) {
        const std::filesystem::path report = folder.Path() / "outside-count.txt";
        std::filesystem::remove(report);
        const int status = RunChildProgram(TARN_SQLITE3,
                                           {system().DatabaseFile(name, MeasTaskDataSource).string(),
                                            ".output " + report.string(), "SELECT count(*) FROM [Meas];"},
                                           {}, folder.Path() / "outside-errors.txt");
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        const std::vector<std::int32_t> numbers = ReadReportedNumbers(report);
        return numbers.size() == 1 ? numbers.front() : -1;
    }
};

TEST_F(SystemDatabaseTest, OpensTheGlobalRowAndKeepsItInEditMode) {
    ASSERT_TRUE(system().OpenSystemDatabase());
    EXPECT_EQ(system().GetFont().faceName, "Sans Serif");
    EXPECT_EQ(system().GetGasConcUnit(), 4);
    EXPECT_FLOAT_EQ(system().GetNormTemperatureCelsius(), 20.0f);

    LogFont font = system().GetFont();
    font.faceName = "Serif";
    font.height = -20;
    font.width = 7;
    system().SetLogFont(font);
    system().SetComPortIndex(2);
    system().SetTemperatureUnit(2);
    system().SetNormTemperature(68.0f);
    system().SaveGlobalSettings();
    system().SetComPortIndex(3);
    system().SaveGlobalSettings(); // saved again: the row stayed in edit mode
    EXPECT_TRUE(sink->shown.empty());
    EXPECT_EQ(system().GetSmallFont().height, -13);
    EXPECT_EQ(system().GetPrintFont().height, -60);
    system().CloseSystemDatabase();

    ASSERT_TRUE(system().OpenSystemDatabase());
    EXPECT_EQ(system().GetFont().faceName, "Serif");
    EXPECT_EQ(system().GetFont().height, -20);
    EXPECT_EQ(system().GetFont().width, 0); // not stored
    EXPECT_EQ(system().GetComPortIndex(), 3);
    EXPECT_FLOAT_EQ(system().GetNormTemperatureCelsius(), 20.0f);
}

TEST_F(SystemDatabaseTest, MissingSystemDatabaseGivesFalse) {
    std::filesystem::remove(Base() / "data/SYSTEM.db");
    EXPECT_FALSE(system().OpenSystemDatabase());
    EXPECT_FALSE(std::filesystem::exists(Base() / "data/SYSTEM.db"));
}

TEST_F(SystemDatabaseTest, CreatesRegistersAndListsTasks) {
    ASSERT_TRUE(system().OpenSystemDatabase());
    EXPECT_EQ(system().CreateTaskDatabase("NOX test", "S/N 'A;1'"), "NOXATEST");
    EXPECT_EQ(system().CreateTaskDatabase("nox test", "other"), "OOXATEST");
    EXPECT_EQ(system().GetTaskName(), "OOXATEST");
    EXPECT_TRUE(std::filesystem::exists(Base() / "data/NOXATEST.db"));
    EXPECT_NE(folder.IniText().find("[VALDOR:OOXATEST]"), std::string::npos);
    EXPECT_TRUE(system().TaskDescriptionExists("NOX test"));
    EXPECT_FALSE(system().TaskDescriptionExists("NOX TEST"));

    const auto mine = system().ReadTaskList("S/N 'A;1'", false);
    ASSERT_EQ(mine.size(), 1u);
    EXPECT_EQ(mine[0].name, "NOXATEST");
    EXPECT_EQ(mine[0].description, "NOX test");
    EXPECT_EQ(system().ReadTaskList("S/N 'A;1'", true).size(), 2u);
    EXPECT_TRUE(sink->shown.empty());
}

TEST_F(SystemDatabaseTest, NewTaskTakesTheDefaultsJustWrittenToThePrototype) {
    ASSERT_TRUE(system().OpenSystemDatabase());
    system().CreateDataSource("MEAS", MeasPrototypeDataSource);
    SequenceRow defaults;
    CORecSequence prototype; // stays open, as while the Default dialog is up
    prototype.BindSequenceOwner(&defaults, CORecSequence::PrototypeMode);
    prototype.Open(CRecordset::dynaset);
    prototype.Edit();
    defaults.sampleInterval = 9;
    prototype.SaveSequenceRow(&defaults);

    EXPECT_EQ(system().CreateTaskDatabase("defaults", "1"), "DEFAULTS");
    SequenceRow row;
    CORecSequence sequence;
    sequence.BindSequenceOwner(&row, CORecSequence::TaskMode);
    sequence.Open();
    EXPECT_EQ(row.sampleInterval, 9);
}

// A prototype that cannot be copied registers nothing and leaves neither a file nor a data source;
// the exception says what failed and the system's reason, for the caller to show once.
TEST_F(SystemDatabaseTest, FailedPrototypeCopyRegistersNothing) {
    ASSERT_TRUE(system().OpenSystemDatabase());
    std::filesystem::remove(Base() / "prototyp/meas.db");
    try {
        system().CreateTaskDatabase("copy fails", "1");
        ADD_FAILURE() << "the task was made";
    } catch (const CDBException& e) {
        EXPECT_EQ(e.GetErrorMessage(), "Unable to copy file: No such file or directory");
    }
    EXPECT_EQ(sink->Ids(), std::vector<int>{});
    EXPECT_FALSE(std::filesystem::exists(Base() / "data/COPYAFAI.db"));
    EXPECT_EQ(DataSourcesIn(folder.IniFile()).count(DataSourceName("COPYAFAI")), 0u);
    EXPECT_TRUE(system().ReadTaskList("1", true).empty());
}

// A task whose registration fails leaves no file; the list keeps the row of an older task of that
// name whose file had gone.
TEST_F(SystemDatabaseTest, FailedRegistrationLeavesNoTaskFile) {
    ASSERT_TRUE(system().OpenSystemDatabase());
    system().RegisterTask("NOXATEST", "earlier", "1");
    {
        CDatabase database;
        database.Open(ConnectString(SystemDatabaseName));
        OdbcStatement(database.Handle())
            .Execute("CREATE TRIGGER refuse BEFORE INSERT ON DBList "
                     "BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END");
    }
    EXPECT_THROW(system().CreateTaskDatabase("NOX test", "1"), CDBException);
    EXPECT_FALSE(std::filesystem::exists(Base() / "data/NOXATEST.db"));
    const std::vector<TaskListEntry> tasks = system().ReadTaskList("1", true);
    ASSERT_EQ(tasks.size(), 1u);
    EXPECT_EQ(tasks[0].description, "earlier");
}

// A task taken back after its creation leaves neither its file nor its row, and is no longer the
// current task; the row of an older task whose file had gone stays, and its name was not given to
// the new task.
TEST_F(SystemDatabaseTest, DiscardedNewTaskLeavesNothing) {
    ASSERT_TRUE(system().OpenSystemDatabase());
    system().RegisterTask("NOXATEST", "earlier", "1");
    const std::string name = system().CreateTaskDatabase("NOX test", "1");
    ASSERT_EQ(name, "OOXATEST");
    system().DiscardCreatedTask(name, "NOX test");
    EXPECT_EQ(system().GetTaskName(), "");
    for (const char* part : {".db", ".db-wal", ".db-shm"}) {
        EXPECT_FALSE(std::filesystem::exists(Base() / "data" / (name + part))) << part;
    }
    CORecDBList list;
    list.Open();
    ASSERT_FALSE(list.IsEOF());
    EXPECT_EQ(list.m_DBDesc, "earlier");
    list.MoveNext();
    EXPECT_TRUE(list.IsEOF());
}

// A task whose data source this program looked for in vain a moment ago (its file was away), and
// that another program has made again since: the task opens, although the driver manager still
// remembers the data source as missing.
TEST_F(SystemDatabaseTest, ATaskWhoseDataSourceWasMissingAMomentAgoOpens) {
    ASSERT_TRUE(system().OpenSystemDatabase());
    const std::string name = system().CreateTaskDatabase("Later", "1");
    system().SetTaskName({});
    const std::filesystem::path file = system().DatabaseFile(name, MeasTaskDataSource);
    DataSourceInstaller().Remove(DataSourceName(name));
    std::filesystem::rename(file, file.string() + ".away");
    CDatabase database;
    EXPECT_THROW(database.Open(ConnectString(name)), CDBException);
    std::filesystem::rename(file.string() + ".away", file);
    DataSourceInstaller().AddOrUpdate(DataSourceName(name), "TarnPC Software Measurement Database",
                                      file.string());

    system().SetTaskName(name);
    ASSERT_NO_THROW(system().TaskConnection());
    OdbcStatement(system().TaskConnection()->Handle()).Execute("INSERT INTO [Meas] ([MeasNo]) VALUES (1)");
    system().CloseTaskConnection();
    EXPECT_EQ(MeasurementsSeenFromAnotherProcess(name), 1);
    EXPECT_TRUE(sink->shown.empty());
}

TEST_F(SystemDatabaseTest, CraftedTaskNamesAreRefusedWithoutTouchingAnything) {
    ASSERT_TRUE(system().OpenSystemDatabase());
    for (const char* crafted : {"../x", "ABCD;EFG", "ABCDEFG]", "abcdefgh"}) {
        system().RegisterTask(crafted, std::string("crafted ") + crafted, "1");
    }
    system().RegisterTask("GOODNAME", "good", "1");
    const std::string iniBefore = folder.IniText();
    const auto filesBefore = std::distance(std::filesystem::directory_iterator(Base() / "data"), {});

    const auto tasks = system().ReadTaskList("1", true);
    ASSERT_EQ(tasks.size(), 1u);
    EXPECT_EQ(tasks[0].name, "GOODNAME");
    for (const char* crafted : {"../x", "ABCD;EFG", "ABCDEFG]", "abcdefgh"}) {
        EXPECT_THROW(system().CreateDataSource(crafted, MeasTaskDataSource), CDBException) << crafted;
        EXPECT_THROW(system().SetTaskName(crafted), CDBException) << crafted;
        EXPECT_THROW(system().TaskDatabaseExists(crafted), CDBException) << crafted;
    }
    EXPECT_EQ(folder.IniText(), iniBefore);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Base() / "data"), {}), filesBefore);
    EXPECT_FALSE(std::filesystem::exists(Base() / "x.db"));
}

// Marking the open task open again while its connection is open (as the offline program does
// when it uploads into the task again) keeps the connection's own locks on the file: another
// program that reads the task and ends leaves the connection's write-ahead log in place, so what
// the program commits afterwards reaches the file.
TEST_F(SystemDatabaseTest, MarkingTheOpenTaskOpenAgainKeepsItsConnectionsLocks) {
    ASSERT_TRUE(system().OpenSystemDatabase());
    const std::string name = system().CreateTaskDatabase("Read from outside", "T0001234");
    system().SetTaskOpen(true);
    const std::shared_ptr<CDatabase> connection = system().TaskConnection();
    OdbcStatement(connection->Handle()).Execute("INSERT INTO [Meas] ([MeasNo]) VALUES (1)");
    system().SetTaskOpen(true);
    EXPECT_EQ(MeasurementsSeenFromAnotherProcess(name), 1);
    OdbcStatement(connection->Handle()).Execute("INSERT INTO [Meas] ([MeasNo]) VALUES (2)");
    EXPECT_EQ(MeasurementsSeenFromAnotherProcess(name), 2);
    system().SetTaskOpen(false);
}

// Closing the task closes the task connection, and gives up the task's lock while another
// connection of the program is still open on the file (a window's, which closes after the task)
// without ending that one's own locks on the file: another program that reads the task and ends
// leaves its write-ahead log in place, so what it commits afterwards reaches the file.
TEST_F(SystemDatabaseTest, ClosingTheTaskKeepsTheLocksOfAConnectionStillOpen) {
    ASSERT_TRUE(system().OpenSystemDatabase());
    const std::string name = system().CreateTaskDatabase("Closed with a connection open", "T0001234");
    const std::filesystem::path file = system().DatabaseFile(name, MeasTaskDataSource);
    system().SetTaskOpen(true);
    const std::shared_ptr<CDatabase> taskConnection = system().TaskConnection();
    CDatabase window;
    window.Open(ConnectString(name));
    OdbcStatement(window.Handle()).Execute("INSERT INTO [Meas] ([MeasNo]) VALUES (1)");
    system().SetTaskOpen(false);
    EXPECT_FALSE(taskConnection->IsOpen());
    EXPECT_EQ(MeasurementsSeenFromAnotherProcess(name), 1);
    EXPECT_TRUE(std::filesystem::exists(file.string() + "-wal"));
    OdbcStatement(window.Handle()).Execute("INSERT INTO [Meas] ([MeasNo]) VALUES (2)");
    EXPECT_EQ(MeasurementsSeenFromAnotherProcess(name), 2);
    window.Close();
    EXPECT_FALSE(std::filesystem::exists(file.string() + "-wal"));
    EXPECT_FALSE(TaskFileLock::InUse(file)); // the closed task may be deleted
}

// The task is opened just as Steward holds its exclusive lock (while it looks whether the task is
// in use): the task's shared lock is refused, and the connection already open on the task keeps
// its own locks on the file all the same. Marking the task open again takes the lock.
TEST_F(SystemDatabaseTest, OpeningTheTaskWhileItsLockIsRefusedKeepsItsConnectionsLocks) {
    ASSERT_TRUE(system().OpenSystemDatabase());
    const std::string name = system().CreateTaskDatabase("Opened while looked at", "T0001234");
    const std::filesystem::path file = system().DatabaseFile(name, MeasTaskDataSource);
    const std::shared_ptr<CDatabase> connection = system().TaskConnection();
    OdbcStatement(connection->Handle()).Execute("INSERT INTO [Meas] ([MeasNo]) VALUES (1)");
    // Steward's lock, taken in this process: its descriptor, too, may close only once the
    // connection is closed.
    TaskFileLock steward(file, TaskFileLock::Mode::Exclusive);
    ASSERT_TRUE(steward.Held());
    system().SetTaskOpen(true);
    steward.Unlock();
    EXPECT_EQ(MeasurementsSeenFromAnotherProcess(name), 1);
    EXPECT_TRUE(std::filesystem::exists(file.string() + "-wal"));
    OdbcStatement(connection->Handle()).Execute("INSERT INTO [Meas] ([MeasNo]) VALUES (2)");
    EXPECT_EQ(MeasurementsSeenFromAnotherProcess(name), 2);
    system().SetTaskOpen(true);
    EXPECT_FALSE(steward.Lock(TaskFileLock::Mode::Exclusive));
    system().SetTaskOpen(false);
    EXPECT_TRUE(steward.Lock(TaskFileLock::Mode::Exclusive));
    system().CloseTaskConnection();
}

} // namespace
