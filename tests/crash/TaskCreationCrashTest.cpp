#include "ChildProgram.h"
#include "DataFixture.h"
#include "OdbcStatement.h"
#include "QueryText.h"
#include "TaskLeftovers.h"
#include "TaskNames.h"

#include <csignal>
#include <fstream>
#include <set>
#include <sstream>
#include <sys/wait.h>

namespace {

constexpr const char* MonitorSerial = "T0001234";

std::string TextOf(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// File > New in a program of its own, killed at a step of the creation (TARNPC_KILL_POINT).
class TaskCreationCrashTest : public DataFixture, public ::testing::WithParamInterface<const char*> {
protected:
    // Runs the task-list program; the wait status.
    int RunNew(const std::string& description, const std::string& killPoint) {
        return RunChildProgram(TARN_TASK_LIST_RUNNER, {"new", description, MonitorSerial},
                               {"TARNPC_HOME=" + Base().string(), "TARNPC_KILL_POINT=" + killPoint},
                               folder.Path() / "runner.log");
    }
    std::string Log() const { return TextOf(folder.Path() / "runner.log"); }
};

// Killed at each step of making a task, the program leaves the data-source file whole, with every
// data source it held before, and the task list holds only whole tasks: each with its file, its
// data source and the monitor's serial number stored in it. The next start removes what the
// killed creation left of its files, and a new task can be made.
TEST_P(TaskCreationCrashTest, AKilledCreationLeavesEveryDataSourceAndOnlyWholeTasks) {
    for (const char* description : {"Harbour", "Airport", "Station"}) {
        const int status = RunNew(description, "");
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << "\n" << Log();
    }
    const auto sourcesBefore = DataSourcesIn(folder.IniFile());
    ASSERT_EQ(sourcesBefore.size(), 4u); // the system database's and the three tasks'

    const int status = RunNew("Killed run", GetParam());
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status << "\n" << Log();

    // The file reads whole: nothing in it that cannot be understood, every earlier data source.
    const std::string ini = folder.IniText();
    EXPECT_TRUE(IniLinesNotUnderstood(ini).empty()) << ini;
    const auto sources = DataSourcesIn(folder.IniFile());
    for (const auto& [name, entries] : sourcesBefore) {
        ASSERT_EQ(sources.count(name), 1u) << name << " is gone:\n" << ini;
        EXPECT_EQ(sources.at(name), entries) << name;
    }
    const auto wholeTasks = [&] {
        std::set<std::string> descriptions;
        for (const TaskListEntry& task : StoredTaskRows()) {
            SCOPED_TRACE(task.description);
            EXPECT_TRUE(descriptions.insert(task.description).second) << "listed twice";
            EXPECT_TRUE(std::filesystem::exists(Base() / "data" / (task.name + ".db")));
            EXPECT_EQ(DataSourcesIn(folder.IniFile()).count(DataSourceName(task.name)), 1u);
            EXPECT_EQ(QueryText(task.name, "SELECT [SerialNum] FROM [Global]"), MonitorSerial);
        }
        return descriptions;
    };
    std::set<std::string> listed = wholeTasks();
    listed.erase("Killed run"); // whole, if the kill came after its last step
    EXPECT_EQ(listed, (std::set<std::string>{"Harbour", "Airport", "Station"}));

    // The next start: only the files of listed tasks are left, and New makes the task.
    ASSERT_TRUE(system().OpenSystemDatabase());
    std::set<std::string> expectedFiles;
    for (const TaskListEntry& task : StoredTaskRows()) {
        expectedFiles.insert(task.name + ".db");
    }
    std::set<std::string> files;
    for (const std::string& file : TaskFilesIn(Base() / "data")) {
        if (file.ends_with(".db")) {
            files.insert(file);
        }
    }
    EXPECT_EQ(files, expectedFiles);
    system().CloseSystemDatabase();
    const int again = RunNew("Made after the kill", "");
    ASSERT_TRUE(WIFEXITED(again) && WEXITSTATUS(again) == 0) << again << "\n" << Log();
    EXPECT_EQ(wholeTasks().count("Made after the kill"), 1u);
}

INSTANTIATE_TEST_SUITE_P(KillPoints, TaskCreationCrashTest,
                         ::testing::Values("task-listed", "task-source", "data-sources-written:1",
                                           "task-copied", "task-completed"),
                         [](const auto& info) {
                             std::string name;
                             for (const char c : std::string(info.param)) {
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             }
                             return name;
                         });

} // namespace
