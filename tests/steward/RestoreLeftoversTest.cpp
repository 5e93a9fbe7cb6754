#include "ChildProgram.h"
#include "StewardFixture.h"
#include "TaskFileLock.h"
#include "TaskLeftovers.h"

#include <algorithm>
#include <csignal>
#include <gtest/gtest.h>
#include <set>
#include <sys/wait.h>

namespace {

using namespace steward_test;
namespace fs = std::filesystem;

// A restore of Steward killed in the middle, in its own process, and the next start of Steward.
class RestoreLeftoversTest : public StewardFixture {
protected:
    void SetUp() override {
        StewardFixture::SetUp();
        site = databases().CreateTaskDatabase("Site", "4711", 0);
        Execute(site, "INSERT INTO [Meas] ([MeasTime], [MeasNo], [FilterValues1]) "
                      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200) "
                      "SELECT '2026-05-01 10:00:00', i, CAST(i AS REAL) / 4 FROM n");
        bay = databases().CreateTaskDatabase("Bay", "4711", 1);
        Execute(bay, "INSERT INTO [Event] ([EventType], [EventText]) VALUES (0, 'zero air')");
        siteValues = ReadAllTables(site);
        bayValues = ReadAllTables(bay);
        siteFile = BackUp("Site", site, 0);
        sink->shown.clear();
    }

    // Restores the backup of Site under the description in a process of its own, killed at the
    // point; true when it was killed there.
    ::testing::AssertionResult RestoreKilledAt(const std::string& description, const std::string& killPoint) {
        const fs::path log = folder.Path() / "restore.log";
        const int status =
            RunChildProgram(TARN_RESTORE_RUNNER, {siteFile, description},
                            {"TARNPC_HOME=" + Base().string(), "TARNPC_KILL_POINT=" + killPoint}, log);
        if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure() << "the restore ended with status " << status << ":\n"
                                             << backup_test::ReadBytes(log);
    }

    // Starts the Steward program on the program folder as far as its main dialog.
    ::testing::AssertionResult StartSteward() {
        const fs::path log = folder.Path() / "steward.log";
        const int status = RunChildProgram(TARN_STEWARD_PROGRAM, {},
                                           {"TARNPC_HOME=" + Base().string(), "TARNPC_START_ONLY=1"}, log);
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure() << "Steward ended with status " << status << ":\n"
                                             << backup_test::ReadBytes(log);
    }

    std::set<std::string> TaskFiles() const {
        const std::vector<std::string> files = TaskFilesIn(Base() / "data");
        return {files.begin(), files.end()};
    }

    // The database name of the task that the killed restore made: the one marked besides Site.
    std::string RestoredName() const {
        std::string name;
        for (const std::string& file : TaskFiles()) {
            if (file.ends_with(".restoring") && !file.starts_with(site)) {
                EXPECT_TRUE(name.empty()) << file;
                name = file.substr(0, file.find('.'));
            }
        }
        return name;
    }

    bool HasDataSource(const std::string& name) const {
        return odbc.IniText().find("[VALDOR:" + name + "]") != std::string::npos;
    }

    std::string site;
    std::string bay;
    TableValues siteValues;
    TableValues bayValues;
    std::string siteFile;
};

// A killed restore leaves its half-made task database (with its WAL and shared memory), its data
// source and its mark; the next start of Steward removes them and nothing else. A restore killed
// once its task was listed, or once the list names the task it replaces, has made a real task:
// the start keeps it and removes only what no list names any more.
TEST_F(RestoreLeftoversTest, TheNextStartRemovesWhatAKilledRestoreLeftAndOnlyThat) {
    struct Case {
        const char* name;
        const char* description;
        const char* killPoint;
        bool amongRows; // killed while the rows are written
        bool siteStays; // the task Site keeps its database
        bool newListed; // the restored task is listed
    };
    const Case cases[] = {
        {"a new task, killed among its rows", "Site copy", "restore-row:120", true, true, false},
        {"in place of Site, killed among its rows", "Site", "restore-row:120", true, true, false},
        {"a new task, killed once listed", "Site copy", "restore-listed", false, true, true},
        {"in place of Site, killed once the list names it", "Site", "task-replaced", false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::set<std::string> filesBefore = TaskFiles();
        ASSERT_TRUE(RestoreKilledAt(c.description, c.killPoint));
        const std::string restored = RestoredName();
        ASSERT_FALSE(restored.empty()) << "no mark of the restore";
        const std::set<std::string> left = TaskFiles();
        for (const char* part : {".db", ".restoring"}) {
            EXPECT_TRUE(left.count(restored + part)) << part;
        }
        if (c.amongRows) {
            for (const char* part : {".db-wal", ".db-shm"}) {
                EXPECT_TRUE(left.count(restored + part)) << part;
            }
        }
        EXPECT_TRUE(HasDataSource(restored));

        ASSERT_TRUE(StartSteward());
        std::set<std::string> expectedFiles = filesBefore;
        std::vector<TaskListEntry> expectedTasks;
        if (c.siteStays) {
            expectedTasks.push_back({"Site", site, "4711"});
        } else {
            expectedFiles.erase(site + ".db");
        }
        if (c.newListed) {
            expectedFiles.insert(restored + ".db");
            expectedTasks.push_back({c.description, restored, "4711"});
        }
        EXPECT_EQ(TaskFiles(), expectedFiles);
        EXPECT_EQ(HasDataSource(site), c.siteStays);
        EXPECT_EQ(HasDataSource(restored), c.newListed);
        EXPECT_TRUE(HasDataSource(bay));
        const std::vector<TaskListEntry> tasks = databases().GetTaskLists(0);
        ASSERT_EQ(tasks.size(), expectedTasks.size());
        for (std::size_t i = 0; i < tasks.size(); ++i) {
            EXPECT_EQ(tasks[i].description, expectedTasks[i].description);
            EXPECT_EQ(tasks[i].name, expectedTasks[i].name);
            EXPECT_EQ(ReadAllTables(tasks[i].name), siteValues);
        }
        EXPECT_EQ(databases().GetTaskLists(1).size(), 1u);
        EXPECT_EQ(ReadAllTables(bay), bayValues);

        // The next case starts from Site alone again (the last one replaces it).
        if (c.newListed && c.siteStays) {
            databases().DeleteTask(restored, 0);
        }
    }
}

// What a killed restore left stays while another program has its database open, or while a
// process holds its mark as a restore at work does; the first start after that removes it.
TEST_F(RestoreLeftoversTest, WhatAnotherProgramHoldsStaysUntilItLetsGo) {
    ASSERT_TRUE(RestoreKilledAt("Site copy", "restore-row:120"));
    const std::string restored = RestoredName();
    ASSERT_FALSE(restored.empty());
    const std::set<std::string> left = TaskFiles();
    const fs::path data = Base() / "data";
    const std::pair<std::string, TaskFileLock::Mode> holders[] = {
        {restored + ".db", TaskFileLock::Mode::Shared},
        {restored + ".restoring", TaskFileLock::Mode::Exclusive},
    };
    for (const auto& [file, mode] : holders) {
        SCOPED_TRACE(file);
        const TaskFileLock held(data / file, mode);
        ASSERT_TRUE(held.Held());
        ASSERT_TRUE(StartSteward());
        EXPECT_EQ(TaskFiles(), left);
        EXPECT_TRUE(HasDataSource(restored));
    }
    ASSERT_TRUE(StartSteward());
    EXPECT_EQ(TaskFiles(), (std::set<std::string>{site + ".db", bay + ".db"}));
    EXPECT_FALSE(HasDataSource(restored));
    EXPECT_TRUE(HasDataSource(site));
}

} // namespace
