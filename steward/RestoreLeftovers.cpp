#include "RestoreLeftovers.h"

#include "DbException.h"
#include "RestoreMark.h"
#include "TaskDatabases.h"
#include "TaskNames.h"

#include <set>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The marks in the data folder whose tasks are named as task databases are.
std::vector<fs::path> MarksIn(const fs::path& dataFolder) {
    std::vector<fs::path> marks;
    std::error_code error;
    for (fs::directory_iterator entry(dataFolder, error), end; !error && entry != end;
         entry.increment(error)) {
        const fs::path& file = entry->path();
        if (RestoreMark::IsMark(file) && IsTaskDatabaseName(file.stem().string())) {
            marks.push_back(file);
        }
    }
    return marks;
}

std::set<std::string> ListedTaskNames(TaskDatabases& databases) {
    std::set<std::string> names;
    for (const int type : {0, 1}) {
        for (const TaskListEntry& task : databases.GetTaskLists(type)) {
            names.insert(task.name);
        }
    }
    return names;
}

} // namespace

void RemoveRestoreLeftovers(TaskDatabases& databases) {
    const std::vector<fs::path> marks = MarksIn(databases.GetBaseDirectory() / "data");
    if (marks.empty()) {
        return;
    }
    std::set<std::string> listed;
    try {
        listed = ListedTaskNames(databases);
    } catch (const CException&) {
        return; // without the lists no task is known to be unlisted
    }
    for (const fs::path& mark : marks) {
        const TaskFileLock markLock(mark, TaskFileLock::Mode::Exclusive);
        if (!markLock.Held() || !markLock.IsOn(mark)) {
            continue; // a restore is at work, or the mark has just gone
        }
        const std::string name = mark.stem().string();
        if (listed.count(name) == 0) {
            if (databases.IsTaskInUse(name)) {
                continue;
            }
            databases.DiscardTaskDatabase(name);
        }
        std::error_code ignored;
        fs::remove(mark, ignored);
    }
}
