/*
 * Builds the file paths of a task database, checks or removes its files, and picks a new task
 * name. ChooseFreeTaskName gives DeriveTaskName one test that joins three checks, so the search
 * skips a name used by a list row, a data source or any file.
 */
#include "TaskFiles.h"

#include "TaskNames.h"

#include <algorithm>
#include <system_error>

namespace fs = std::filesystem;

fs::path TaskDatabaseFile(const fs::path& dataFolder, std::string_view name) {
    RequireTaskName(name);
    return dataFolder / (std::string(name) + TaskDatabaseExtension);
}

bool AnyTaskFileExists(const fs::path& databaseFile) {
    std::error_code error;
    if (fs::exists(databaseFile, error)) {
        return true;
    }
    for (const char* suffix : TaskCompanionSuffixes) {
        if (fs::exists(databaseFile.string() + suffix, error)) {
            return true;
        }
    }
    fs::path mark = databaseFile;
    // The extension is swapped on a copy: for /data/ABCDEFGH.db the mark is
    // /data/ABCDEFGH.restoring.
    return fs::exists(mark.replace_extension(RestoreMarkExtension), error);
}

bool RemoveTaskDatabaseFiles(const fs::path& databaseFile, std::error_code& error) {
    error.clear();
    fs::remove(databaseFile, error);
    // Only the database file's removal decides the result; errors from removing the files beside
    // it are ignored.
    const bool removed = !error;
    std::error_code ignored;
    for (const char* suffix : TaskCompanionSuffixes) {
        fs::remove(databaseFile.string() + suffix, ignored);
    }
    return removed;
}

std::string ChooseFreeTaskName(std::string_view description, const std::set<std::string>& listedNames,
                               const std::vector<std::string>& dataSources, const fs::path& dataFolder) {
    return DeriveTaskName(description, [&](const std::string& candidate) {
        return listedNames.count(candidate) != 0 ||
               std::find(dataSources.begin(), dataSources.end(), DataSourceName(candidate)) !=
                   dataSources.end() ||
               AnyTaskFileExists(TaskDatabaseFile(dataFolder, candidate));
    });
}
