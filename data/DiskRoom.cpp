#include "DiskRoom.h"

#include <cerrno>
#include <sys/statvfs.h>
#include <system_error>

namespace {

// What a new task's database needs beside its file: its write-ahead log and its index.
constexpr unsigned long long NewTaskRoomBytes = 64 * 1024;

} // namespace

bool NoRoomForNewFiles(const std::filesystem::path& folder) {
    struct statvfs disk {};
    if (statvfs(folder.c_str(), &disk) != 0) {
        return false;
    }
    const unsigned long long freeBytes =
        static_cast<unsigned long long>(disk.f_bavail) * static_cast<unsigned long long>(disk.f_frsize);
    // A file system without a limit of files gives no count of them.
    const bool noFileLeft = disk.f_files != 0 && disk.f_favail == 0;
    return noFileLeft || freeBytes < NewTaskRoomBytes;
}

std::string DiskFullText(const std::filesystem::path& file) {
    return file.string() + ": " + std::generic_category().message(ENOSPC);
}
