#pragma once

#include <filesystem>

// The advisory lock (flock) that marks a task database as open. Every program holds a shared lock
// on the task's file while the task is open; Steward takes the exclusive lock before it deletes or
// replaces a task, and refuses while another program holds the shared one.
//
// The lock keeps a descriptor of the database file open. Releasing it closes that descriptor, which
// also ends every record lock this process holds on the file, the database connections' own among
// them: release it only when no connection of the process has the file open.
class TaskFileLock {
public:
    enum class Mode { Shared, Exclusive };

    TaskFileLock() = default;
    // Tries to lock the file without waiting; Held() tells whether it worked.
    TaskFileLock(const std::filesystem::path& file, Mode mode);
    ~TaskFileLock();
    TaskFileLock(TaskFileLock&& other) noexcept;
    TaskFileLock& operator=(TaskFileLock&& other) noexcept;
    TaskFileLock(const TaskFileLock&) = delete;
    TaskFileLock& operator=(const TaskFileLock&) = delete;

    bool Held() const { return descriptor_ >= 0; }
    // Whether the lock is held on this file (the same file under whatever name).
    bool IsOn(const std::filesystem::path& file) const;
    void Release();

    // True when some program holds a lock on the file (a missing file is in no one's use).
    static bool InUse(const std::filesystem::path& file);

private:
    int descriptor_ = -1;
};
