#include "OnlineSessionOnSmallDisk.h"
#include "TaskLeftovers.h"

#include <algorithm>
#include <fstream>

namespace {

// New on a full disk (no room for the task's database, or for its log, or for its index beside
// the log) says once that it could not create the task and why, and keeps nothing of it: no row
// in the task list, no file, no data source, no task open, no window of it. With room again New
// makes the task.
TEST_F(OnlineSessionOnSmallDisk, ANewTaskThatCannotBeMadeWholeLeavesNothing) {
    StartProgram();
    const auto dataSources = DataSourcesIn(folder.IniFile());
    for (const int room : {0, 1, 2}) {
        SCOPED_TRACE(room);
        disk_->LeaveRoomForFiles(room);
        messages.Clear();
        PickNewTask(QStringLiteral("Night shift %1").arg(room));
        // A monitor not known yet is told of first.
        ASSERT_FALSE(messages.Shown().empty());
        EXPECT_EQ(messages.Shown().back().stringId, OnlineString::UnableToCreateDocument) << ShownTexts();
        // The system's reason, once: the copy of the prototype, or the log or index beside it.
        const std::string reason =
            room == 0 ? "Unable to copy file: No space left on device"
                      : (Program() / "data" / "NIGHTASH.db").string() + ": No space left on device";
        EXPECT_EQ(messages.Shown().back().text.toStdString(), "Unable to create document\n\n" + reason);
        EXPECT_EQ(DataSourcesIn(folder.IniFile()), dataSources);
        EXPECT_EQ(RegisteredTaskCount(), 0);
        EXPECT_EQ(TaskFilesIn(Program() / "data"), std::vector<std::string>{});
        EXPECT_FALSE(system().IsTaskOpen());
        EXPECT_EQ(Kinds(), std::vector<int>{});
    }

    disk_->GiveRoomBack();
    messages.Clear();
    NewTask(QStringLiteral("Night shift"));
    EXPECT_EQ(messages.ShownIds(), std::vector<int>{}) << ShownTexts();
    EXPECT_EQ(RegisteredTaskCount(), 1);
}

// New on a disk with too little room for the task's file, its log and its first sequence (the
// free room of a nearly full disk) says so with the file and makes nothing; a task made with
// room enough keeps its changes in a write-ahead log, as every task does.
TEST_F(OnlineSessionOnSmallDisk, ANewTaskWithoutRoomForItsFirstSequenceSaysSoAndLeavesNothing) {
    StartProgram();
    // A task made first, with room: the monitor is known then and its filter information stored.
    NewTask(QStringLiteral("Day shift"));
    Pick(QStringLiteral("File"), QStringLiteral("Close"));
    const auto dataSources = DataSourcesIn(folder.IniFile());
    // The databases of the data folder (the logs beside them come and go with their connections).
    const auto sortedFiles = [this] {
        std::vector<std::string> files = TaskFilesIn(Program() / "data");
        std::erase_if(files, [](const std::string& file) { return !file.ends_with(".db"); });
        std::sort(files.begin(), files.end());
        return files;
    };
    const std::vector<std::string> files = sortedFiles();
    for (const unsigned long long free : {24ull * 1024, 57ull * 1024, 98ull * 1024}) {
        SCOPED_TRACE(free);
        disk_->LeaveFreeBytes(free);
        messages.Clear();
        PickNewTask(QStringLiteral("Night shift"));
        ASSERT_FALSE(messages.Shown().empty());
        EXPECT_EQ(messages.Shown().back().text.toStdString(),
                  "Unable to create document\n\n" + (Program() / "data" / "NIGHTASH.db").string() +
                      ": No space left on device");
        EXPECT_EQ(DataSourcesIn(folder.IniFile()), dataSources);
        EXPECT_EQ(RegisteredTaskCount(), 1);
        EXPECT_EQ(sortedFiles(), files);
        EXPECT_FALSE(system().IsTaskOpen());
        disk_->GiveRoomBack();
    }

    NewTask(QStringLiteral("Night shift"));
    // The file's header says so: its read and write versions are 2 in write-ahead-log mode.
    std::ifstream file(Program() / "data" / (system().GetTaskName() + ".db"), std::ios::binary);
    char versions[2] = {};
    file.seekg(18);
    file.read(versions, 2);
    EXPECT_EQ(versions[0], 2);
    EXPECT_EQ(versions[1], 2);
}

} // namespace
