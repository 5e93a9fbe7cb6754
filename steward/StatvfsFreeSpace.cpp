/*
 * Bytes free to ordinary users on a folder's file system (available blocks times fragment size);
 * zero for an empty folder or a failed statvfs.
 */
#include "DiskPrompts.h"

#include <sys/statvfs.h>

std::uint64_t StatvfsFreeSpace::FreeBytes(const std::string& folder) {
    struct statvfs info {};
    if (folder.empty() || statvfs(folder.c_str(), &info) != 0) {
        return 0;
    }
    return static_cast<std::uint64_t>(info.f_bavail) * static_cast<std::uint64_t>(info.f_frsize);
}
