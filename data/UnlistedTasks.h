#pragma once

#include <filesystem>
#include <functional>
#include <string>

// Removes what creations and deletions of tasks that were killed midway left in the data folder:
// a task database NAME.db that neither task list names, that no restore is at work on (no mark
// NAME.restoring) and that no program has open goes with the files beside it, and
// removeDataSource is called with its name. Every creation of a task holds a change of the task
// lists (TaskListChange) from its first step to its last, so the files are judged in a change of
// their own, in which no task is being made. Quiet: what cannot be removed stays for the next start.
void RemoveUnlistedTaskFiles(const std::filesystem::path& dataFolder,
                             const std::function<void(const std::string& name)>& removeDataSource);
