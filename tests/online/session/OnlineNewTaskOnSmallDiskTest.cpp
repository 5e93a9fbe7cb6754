#include "OnlineSessionOnSmallDisk.h"
#include "TaskLeftovers.h"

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

} // namespace
