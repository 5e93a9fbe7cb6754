/*
 * Tracks which disk of a backup run is in use and which folder receives its files. GetPath shows
 * the disk prompt only when Reset, NextDisk or AskAgain has set the ask flag, and it clears that
 * flag first. Because of this, even a cancelled prompt is not repeated.
 */
#include "DiskSet.h"

#include "PartMark.h"

#include <cstdio>

std::string InsertDiskMessage(int diskNumber) {
    char text[80];
    std::snprintf(text, sizeof text, "Please insert disk %d\n in the selected drive", diskNumber);
    return text;
}

DiskSet::DiskSet(DiskPrompts& prompts, FreeSpaceSource& freeSpace)
    : prompts_(prompts), freeSpace_(freeSpace), run_(NewBackupRun()) {}

void DiskSet::Reset() {
    diskNumber_ = 1;
    path_.clear();
    ask_ = true;
    cancelled_ = false;
    run_ = NewBackupRun();
}

std::string DiskSet::GetPath() {
    if (ask_) {
        ask_ = false;
        // The first disk of a run may go anywhere; a further disk goes where the one before went.
        AskForDisk(diskNumber_ > 1);
    }
    return path_;
}

bool DiskSet::AskForDisk(bool offerPath) {
    const std::string message =
        diskNumber_ == 1 ? "Please insert a disk\nin the selected drive" : InsertDiskMessage(diskNumber_);
    std::optional<std::string> chosen = prompts_.SelectPath(message, offerPath ? path_ : std::string());
    cancelled_ = !chosen;
    if (!chosen) {
        return false;
    }
    path_ = *chosen;
    // A trailing '/' lets file names be appended directly, while an empty choice stays empty.
    if (!path_.empty() && path_.back() != '/') {
        path_ += '/';
    }
    lastPath_ = path_;
    return true;
}

std::uint64_t DiskSet::GetFreeSpace() const {
    const std::uint64_t free = freeSpace_.FreeBytes(path_);
    // One byte is held back from the reported free space. For example, 0 or 1 free bytes both give
    // 0.
    return free > 0 ? free - 1 : 0;
}

void DiskSet::NextDisk() {
    ++diskNumber_;
    ask_ = true;
}
