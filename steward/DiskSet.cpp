#include "DiskSet.h"

#include <cstdio>

std::string InsertDiskMessage(int diskNumber) {
    char text[80];
    std::snprintf(text, sizeof text, "Please insert disk %d\n in the selected drive", diskNumber);
    return text;
}

DiskSet::DiskSet(DiskPrompts& prompts, FreeSpaceSource& freeSpace)
    : prompts_(prompts), freeSpace_(freeSpace) {}

void DiskSet::Reset() {
    diskNumber_ = 1;
    path_.clear();
    ask_ = true;
    cancelled_ = false;
}

std::string DiskSet::GetPath() {
    if (ask_) {
        ask_ = false;
        AskForDisk();
    }
    return path_;
}

bool DiskSet::AskForDisk() {
    const std::string message =
        diskNumber_ == 1 ? "Please insert a disk\nin the selected drive" : InsertDiskMessage(diskNumber_);
    std::optional<std::string> chosen = prompts_.SelectPath(message, {});
    cancelled_ = !chosen;
    if (!chosen) {
        return false;
    }
    path_ = *chosen;
    if (!path_.empty() && path_.back() != '/') {
        path_ += '/';
    }
    lastPath_ = path_;
    return true;
}

std::uint64_t DiskSet::GetFreeSpace() const {
    const std::uint64_t free = freeSpace_.FreeBytes(path_);
    return free > 0 ? free - 1 : 0;
}

void DiskSet::NextDisk() {
    ++diskNumber_;
    ask_ = true;
}
