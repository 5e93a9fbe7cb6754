#include "UnlistedTasks.h"

#include "DbException.h"
#include "TaskFileLock.h"
#include "TaskFiles.h"
#include "TaskListChange.h"
#include "TaskNames.h"

#include <set>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The task databases of the folder that the lists do not name and no restore is at work on.
std::vector<std::string> UnlistedNames(const fs::path& folder, const std::set<std::string>& listed) {
    std::vector<std::string> names;
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
        const fs::path& file = entry->path();
        const std::string name = file.stem().string();
        if (file.extension() != TaskDatabaseExtension || !IsTaskDatabaseName(name) ||
            listed.count(name) != 0) {
            continue;
        }
        fs::path mark = file;
        std::error_code ignored;
        if (!fs::exists(mark.replace_extension(RestoreMarkExtension), ignored)) {
            names.push_back(name);
        }
    }
    return names;
}

std::set<std::string> StoredNames() {
    std::set<std::string> names;
    for (const char* list : {MeasurementTaskList, CalibrationTaskList}) {
        for (const TaskListEntry& task : ReadStoredTaskList(list)) {
            names.insert(task.name);
        }
    }
    return names;
}

} // namespace

void RemoveUnlistedTaskFiles(const fs::path& dataFolder,
                             const std::function<void(const std::string& name)>& removeDataSource) {
    try {
        // Mostly there is nothing: then no change is needed to tell.
        if (UnlistedNames(dataFolder, StoredNames()).empty()) {
            return;
        }
        TaskListChange change;
        for (const std::string& name : UnlistedNames(dataFolder, change.ListedNames())) {
            const fs::path file = TaskDatabaseFile(dataFolder, name);
            if (TaskFileLock::InUse(file)) {
                continue;
            }
            std::error_code error;
            if (RemoveTaskDatabaseFiles(file, error)) {
                removeDataSource(name);
            }
        }
    } catch (const CException&) {
        // Without the lists no task is known to be unlisted.
    }
}
