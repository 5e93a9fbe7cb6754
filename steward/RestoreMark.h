#pragma once

#include "TaskFileLock.h"

#include <filesystem>

// The mark of a restore at work on a task database: the file NAME.restoring beside the task's
// file NAME.db, made before the restore makes the task's data source and file and locked (flock)
// by the restoring process until the task is listed or its half-made database is gone. A restore
// that was killed leaves its mark unlocked; no other program makes such a file.
class RestoreMark {
public:
    // Makes the mark of the task database file and locks it; Held() tells whether it worked (a
    // mark that exists already belongs to another restore, or was left by one).
    explicit RestoreMark(const std::filesystem::path& databaseFile);
    // Removes the mark that this object made.
    ~RestoreMark();
    RestoreMark(const RestoreMark&) = delete;
    RestoreMark& operator=(const RestoreMark&) = delete;

    bool Held() const { return lock_.Held(); }
    const std::filesystem::path& File() const { return mark_; }

    // The mark of a task database file, and the task database file of a mark.
    static std::filesystem::path MarkOf(const std::filesystem::path& databaseFile);
    static std::filesystem::path DatabaseOf(const std::filesystem::path& mark);
    // Whether the file is named as a mark is.
    static bool IsMark(const std::filesystem::path& file);

private:
    std::filesystem::path mark_;
    TaskFileLock lock_;
};
