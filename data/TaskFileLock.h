#pragma once

#include <filesystem>

// The advisory lock (flock) that marks a task database as open. Every program holds a shared lock
// on the task's file while the task is open; Steward takes the exclusive lock before it deletes or
// replaces a task, and refuses while another program holds the shared one.
//
// Besides it, the one program that writes into the task (measures into it, or uploads into it)
// holds the writer's lock: an exclusive lock of the open file description (F_OFD_SETLK) on a byte
// far beyond anything the database engine locks in the file, so that it meets neither the engine's
// own record locks nor the flock. A program that only looks at the task does not take it. Being of
// the open file description, it keeps two openings apart also within one process.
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
    // Tries, without waiting, to take the writer's lock as well; false without a descriptor, while
    // another opening of the file holds it, or when this user may not write the file.
    bool LockForWriting();
    bool HeldForWriting() const { return writing_; }
    // Gives the writer's lock up and keeps the other.
    void UnlockForWriting();
    // Gives both locks up and keeps the descriptor.
    void Unlock();
    // Gives the lock up and closes the descriptor.
    void Release();
    bool HasDescriptor() const { return descriptor_ >= 0; }
    // Whether another descriptor of this process is open on the file the lock's descriptor is of
    // (a database connection's): while one is, Release would end its locks on the file.
    bool FileOpenElsewhere() const;

    // True when some program holds a lock on the file (a missing file is in no one's use).
    static bool InUse(const std::filesystem::path& file);

private:
    int descriptor_ = -1;
    bool held_ = false;
    bool writing_ = false;
};
