#pragma once

#include <filesystem>
#include <string>

// Whether the disk that holds the folder has no room left for the files of a new task: no file
// can be made there, or less than a database's first pages fit. False when it cannot be told.
bool NoRoomForNewFiles(const std::filesystem::path& folder);

// Whether the disk that holds the folder has room for a new task whose database file takes
// fileBytes: the file, its write-ahead log and index, and what its first sequence writes. True
// when it cannot be told.
bool RoomForNewTask(const std::filesystem::path& folder, unsigned long long fileBytes);

// The system's reason that a file could not be written on a full disk, after the file's path, as
// the programs report file errors ("/home/data/NOXATEST.db: No space left on device").
std::string DiskFullText(const std::filesystem::path& file);
