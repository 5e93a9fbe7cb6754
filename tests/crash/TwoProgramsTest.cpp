/*
 * Checks that two task-list programs running at once on one program folder lose nothing of each
 * other's work. Three tasks are first made one after the other. Then two programs run the same
 * number of rounds side by side, each with its own prefix and unit, and each writes a report of
 * the tasks it made. The test then merges both reports and checks them against the stored task
 * list, the task files and the data-source file. Last, it reads each program's unit back from the
 * system database.
 */
#include "ChildProgram.h"
#include "DataFixture.h"
#include "OdbcStatement.h"
#include "TaskLeftovers.h"
#include "TaskNames.h"

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <sys/wait.h>

namespace {

// Each program makes its own task every round, and one of the two makes the shared "Both n" task,
// so 12 rounds give 3 × 12 = 36 tasks made.
constexpr int Rounds = 12;

std::string TextOf(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The lines "DESCRIPTION=NAME" of a report.
std::map<std::string, std::string> MadeTasks(const std::filesystem::path& report) {
    std::map<std::string, std::string> made;
    std::ifstream in(report);
    for (std::string line; std::getline(in, line);) {
        // Splitting at the last '=' keeps any '=' inside the description. A line without '=' is
        // skipped, and a repeated description keeps its later name.
        const std::size_t equals = line.rfind('=');
        if (equals != std::string::npos) {
            made[line.substr(0, equals)] = line.substr(equals + 1);
        }
    }
    return made;
}

std::string StoredSetting(const std::string& column) {
    CDatabase database;
    database.Open(ConnectString(SystemDatabaseName));
    OdbcStatement statement(database.Handle());
    statement.Execute("SELECT [" + column + "] FROM [Global]");
    // Gives an empty string when [Global] has no row.
    return statement.Fetch() ? statement.GetText(1) : std::string();
}

using TwoProgramsOnOneFolder = DataFixture;

// Two programs on one program folder make tasks, open them again and change a unit each, at the
// same moment, round after round; both try to make a task of the same description in each round.
// Afterwards every task either made is listed once with its file and its data source, the data
// sources made before are all there, each shared description is listed once, and each program's
// last unit is stored.
TEST_F(TwoProgramsOnOneFolder, EveryTaskDataSourceAndSettingEitherMadeSurvives) {
    const auto run = [&](const std::string& name, const std::vector<std::string>& arguments) {
        return StartChildProgram(TARN_TASK_LIST_RUNNER, arguments, {"TARNPC_HOME=" + Base().string()},
                                 folder.Path() / (name + ".log"));
    };
    for (const char* earlier : {"Earlier 1", "Earlier 2", "Earlier 3"}) {
        const int status = WaitForChildProgram(run("earlier", {"new", earlier, "T0001234"}));
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << TextOf(folder.Path() / "earlier.log");
    }
    const auto sourcesBefore = DataSourcesIn(folder.IniFile());
    // Four data sources: the system database's and those of the three earlier tasks.
    ASSERT_EQ(sourcesBefore.size(), 4u);

    const std::filesystem::path firstReport = folder.Path() / "first.txt";
    const std::filesystem::path secondReport = folder.Path() / "second.txt";
    const pid_t first =
        run("first", {"rounds", "First", std::to_string(Rounds), "pressure", firstReport.string()});
    const pid_t second =
        run("second", {"rounds", "Second", std::to_string(Rounds), "length", secondReport.string()});
    ASSERT_GT(first, 0);
    ASSERT_GT(second, 0);
    // The second wait starts only after the first program has ended, so the second program can get
    // up to 1200 s in all.
    const int firstStatus = WaitForChildProgram(first, std::chrono::seconds(600));
    const int secondStatus = WaitForChildProgram(second, std::chrono::seconds(600));
    EXPECT_TRUE(WIFEXITED(firstStatus) && WEXITSTATUS(firstStatus) == 0)
        << TextOf(folder.Path() / "first.log");
    EXPECT_TRUE(WIFEXITED(secondStatus) && WEXITSTATUS(secondStatus) == 0)
        << TextOf(folder.Path() / "second.log");

    std::map<std::string, std::string> made = MadeTasks(firstReport);
    for (const auto& [description, name] : MadeTasks(secondReport)) {
        // This emplace fails only when both reports name the same description, meaning both
        // programs made the same "Both n" task.
        EXPECT_TRUE(made.emplace(description, name).second) << description << " made by both";
    }
    EXPECT_EQ(made.size(), 3u * Rounds);

    const std::string ini = folder.IniText();
    EXPECT_TRUE(IniLinesNotUnderstood(ini).empty()) << ini;
    const auto sources = DataSourcesIn(folder.IniFile());
    for (const auto& [name, entries] : sourcesBefore) {
        EXPECT_EQ(sources.count(name), 1u) << name << " is gone";
    }
    std::map<std::string, std::string> listed;
    std::set<std::string> names;
    for (const TaskListEntry& task : StoredTaskRows()) {
        SCOPED_TRACE(task.description);
        EXPECT_TRUE(listed.emplace(task.description, task.name).second) << "listed twice";
        EXPECT_TRUE(names.insert(task.name).second) << task.name << " named twice";
        EXPECT_TRUE(std::filesystem::exists(Base() / "data" / (task.name + ".db")));
        // This is an ASSERT because the next line calls sources.at, which throws for a missing
        // name.
        ASSERT_EQ(sources.count(DataSourceName(task.name)), 1u) << "no data source";
        const auto& entries = sources.at(DataSourceName(task.name));
        // The task's data source must point at its own file through a "Database=" entry.
        EXPECT_NE(std::find(entries.begin(), entries.end(),
                            "Database=" + (Base() / "data" / (task.name + ".db")).string()),
                  entries.end());
    }
    for (const auto& [description, name] : made) {
        // The subscript inserts an empty name for a description that is not listed, so a missing
        // task shows up as a mismatch against an empty name.
        EXPECT_EQ(listed[description], name) << description;
    }
    for (int n = 0; n < Rounds; ++n) {
        EXPECT_EQ(listed.count("Both " + std::to_string(n)), 1u) << n;
    }
    // The earlier tasks are not in the reports: 36 made plus 3 earlier gives 39 listed.
    EXPECT_EQ(listed.size(), made.size() + 3);

    // The last round is n = 11, so pressure is 11 % 4 = 3 and length is 11 % 2 = 1. Each program's
    // last save must not overwrite the other program's unit.
    EXPECT_EQ(StoredSetting("PressureUnit"), std::to_string((Rounds - 1) % 4));
    EXPECT_EQ(StoredSetting("LengthUnit"), std::to_string((Rounds - 1) % 2));
}

} // namespace
