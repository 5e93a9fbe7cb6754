#include "OnlineSessionOnSmallDisk.h"
#include "TaskLeftovers.h"

namespace {

// New on a full disk (the task's database copied, but no room for its log, or for its index
// beside the log) says it could not create the task and keeps nothing of it: no row in the task
// list, no file, no task open, no window of it. With room again New makes the task.
TEST_F(OnlineSessionOnSmallDisk, ANewTaskThatCannotBeMadeWholeLeavesNothing) {
    StartProgram();
    for (const int room : {1, 2}) {
        SCOPED_TRACE(room);
        disk_->LeaveRoomForFiles(room);
        messages.Clear();
        PickNewTask(QStringLiteral("Night shift %1").arg(room));
        // A monitor not known yet is told of first.
        ASSERT_FALSE(messages.Shown().empty());
        EXPECT_EQ(messages.Shown().back().stringId, OnlineString::UnableToCreateDocument) << ShownTexts();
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
