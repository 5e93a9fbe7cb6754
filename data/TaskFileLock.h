#pragma once

#include <filesystem>

// The advisory lock (flock) that marks a task database as open. Every program holds a shared lock
// on the task's file while the task is open; Steward takes the exclusive lock before it deletes or
// replaces a task, and refuses while another program holds the shared one.
//
// The lock keeps a descriptor of the database file open, also while the lock is refused or given
// up. Closing that descriptor (Release, destruction, assigning another lock) also ends every record
// lock this process holds on the file, the database connections' own among them: close it only
// when no connection of the process has the file open, and use Unlock while one may.
class TaskFileLock {
public:
    enum class Mode { Shared, Exclusive };

    TaskFileLock() = default;
    // Opens the file and tries to lock it without waiting; Held() tells whether it worked.
    TaskFileLock(const std::filesystem::path& file, Mode mode);
    ~TaskFileLock();
    TaskFileLock(TaskFileLock&& other) noexcept;
    TaskFileLock& operator=(TaskFileLock&& other) noexcept;
    TaskFileLock(const TaskFileLock&) = delete;
    TaskFileLock& operator=(const TaskFileLock&) = delete;

    bool Held() const { return held_; }
    // Whether the descriptor is one of this file (the same file under whatever name).
    bool IsOn(const std::filesystem::path& file) const;
    // Tries again, without waiting, to lock the file the descriptor is of; false without one.
    bool Lock(Mode mode);
    // Gives the lock up and keeps the descriptor.
    void Unlock();
    // Gives the lock up and closes the descriptor.
    void Release();

    // True when some program holds a lock on the file (a missing file is in no one's use).
    static bool InUse(const std::filesystem::path& file);

private:
    int descriptor_ = -1;
    bool held_ = false;
};
