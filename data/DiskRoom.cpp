#include "DiskRoom.h"

#include <cerrno>
#include <sys/statvfs.h>
#include <system_error>

namespace {

// What a new task's database needs beside its file: its write-ahead log and its index.
constexpr unsigned long long NewTaskRoomBytes = 64 * 1024;
// What a task's first sequence writes, its settings and some hundred measurements.
constexpr unsigned long long FirstSequenceBytes = 256 * 1024;

unsigned long long FreeBytes(const struct statvfs& disk) {
    return static_cast<unsigned long long>(disk.f_bavail) * static_cast<unsigned long long>(disk.f_frsize);
}

} // namespace

bool RoomForNewTask(const std::filesystem::path& folder, unsigned long long fileBytes) {
    struct statvfs disk {};
    if (statvfs(folder.c_str(), &disk) != 0) {
        return true;
    }
    return FreeBytes(disk) >= fileBytes + NewTaskRoomBytes + FirstSequenceBytes;
}

bool NoRoomForNewFiles(const std::filesystem::path& folder) {
    struct statvfs disk {};
    if (statvfs(folder.c_str(), &disk) != 0) {
        return false;
    }
    const unsigned long long freeBytes = FreeBytes(disk);
    // A file system without a limit of files gives no count of them.
    const bool noFileLeft = disk.f_files != 0 && disk.f_favail == 0;
    return noFileLeft || freeBytes < NewTaskRoomBytes;
}

std::string DiskFullText(const std::filesystem::path& file) {
    return file.string() + ": " + std::generic_category().message(ENOSPC);
}
