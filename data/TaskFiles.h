#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

// The files of a task database NAME in the data folder: NAME.db with the files the database
// engine keeps beside it, and NAME.restoring, the mark of a restore at work on it.
inline constexpr const char* TaskDatabaseExtension = ".db";
inline constexpr const char* RestoreMarkExtension = ".restoring";
inline constexpr const char* TaskCompanionSuffixes[] = {"-wal", "-shm", "-journal"};

// The database file of a task database name in the data folder.
std::filesystem::path TaskDatabaseFile(const std::filesystem::path& dataFolder, std::string_view name);

// Whether any file of the task database is there: the database, a file beside it or a mark.
bool AnyTaskFileExists(const std::filesystem::path& databaseFile);

// Removes the database file with the files beside it, as far as they exist; false when the
// database file itself could not be removed (error tells why).
bool RemoveTaskDatabaseFiles(const std::filesystem::path& databaseFile, std::error_code& error);

// The first task database name derived from the description (DeriveTaskName) that nothing uses:
// no row of either task list (listedNames), no file of the data folder (AnyTaskFileExists) and no
// data source (dataSources, full data-source names). A name listed without a file is taken as
// well: it is a task whose file is missing, and a new task must never take its place.
std::string ChooseFreeTaskName(std::string_view description, const std::set<std::string>& listedNames,
                               const std::vector<std::string>& dataSources,
                               const std::filesystem::path& dataFolder);
