#pragma once

#include "DiskPrompts.h"

#include <cstdint>
#include <string>

// The disks of one backup run: the folder chosen by the user, the number of the disk
// in use and whether the user must be asked for a disk before the next file is created.
// "Please insert disk N\n in the selected drive".
std::string InsertDiskMessage(int diskNumber);

class DiskSet {
public:
    DiskSet(DiskPrompts& prompts, FreeSpaceSource& freeSpace);

    // Disk 1, no path, ask before the next file, and a new run for the marks of its parts.
    // Called at the start of every backup run.
    void Reset();

    // The backup run of the parts written since the last Reset (PartMark).
    const std::string& Run() const { return run_; }

    // The path, after the disk prompt when one is due. Empty when no disk was chosen.
    std::string GetPath();

    // The disk prompt; OK stores the chosen path and returns true, Cancel keeps the path. With
    // offerPath the prompt offers the path in use (the drive the next disk goes into).
    bool AskForDisk(bool offerPath = false);
    // Whether the last disk prompt was cancelled.
    bool PromptCancelled() const { return cancelled_; }

    // Free bytes on the disk of the path, less one.
    std::uint64_t GetFreeSpace() const;

    // Counts the next disk and asks for it before the next file.
    void NextDisk();

    // Asks for the same disk again before the next file (the chosen one had no room).
    void AskAgain() { ask_ = true; }

    int GetDiskNumber() const { return diskNumber_; }
    // The folder the user chose last, kept from one backup run to the next (where the restore
    // looks for a backup file first).
    const std::string& LastPath() const { return lastPath_; }
    DiskPrompts& Prompts() const { return prompts_; }

private:
    DiskPrompts& prompts_;
    FreeSpaceSource& freeSpace_;
    std::string path_;
    std::string lastPath_;
    std::string run_;
    int diskNumber_ = 1;
    bool ask_ = true;
    bool cancelled_ = false;
};
