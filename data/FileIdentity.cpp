/*
 * Takes the device and inode of the file a path names, by stat, at construction; Check stats the
 * path again and compares the two. A path without a file at construction is never reported gone or
 * replaced.
 */
#include "FileIdentity.h"

#include <sys/stat.h>
#include <utility>

FileIdentity::FileIdentity(std::filesystem::path file) : path_(std::move(file)) {
    struct stat info {};
    if (::stat(path_.c_str(), &info) == 0) {
        device_ = info.st_dev;
        inode_ = info.st_ino;
        taken_ = true;
    }
}

FileIdentity::Standing FileIdentity::Check() const {
    if (!taken_) {
        return Standing::Same;
    }
    struct stat info {};
    if (::stat(path_.c_str(), &info) != 0) {
        return Standing::Gone;
    }
    return info.st_dev == device_ && info.st_ino == inode_ ? Standing::Same : Standing::Replaced;
}
