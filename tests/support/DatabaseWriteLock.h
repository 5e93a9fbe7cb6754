#pragma once

#include "ChildProgram.h"

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Another program that holds the write lock of a database file: the sqlite3 tool in a process of
// its own, inside a transaction begun with BEGIN IMMEDIATE, from Hold() until the object ends
// (it then rolls back and ends). Its files (a ready mark, a pipe, its error output) go into the
// folder given.
class DatabaseWriteLock {
public:
    DatabaseWriteLock(std::string sqlite3, std::filesystem::path database,
                      const std::filesystem::path& folder)
        : sqlite3_(std::move(sqlite3)), database_(std::move(database)), ready_(folder / "lock-ready.txt"),
          pipe_(folder / "lock-release.pipe"), log_(folder / "lock.log") {}
    ~DatabaseWriteLock() { Release(); }
    DatabaseWriteLock(const DatabaseWriteLock&) = delete;
    DatabaseWriteLock& operator=(const DatabaseWriteLock&) = delete;

    // Starts the program and waits until it holds the lock; false when it did not get it.
    bool Hold() {
        std::filesystem::remove(ready_);
        std::filesystem::remove(pipe_);
        if (::mkfifo(pipe_.c_str(), 0600) != 0) {
            return false;
        }
        child_ =
            StartChildProgram(sqlite3_,
                              {"-bail", database_.string(), "BEGIN IMMEDIATE;", ".output " + ready_.string(),
                               ".print locked", ".output", ".read " + pipe_.string()},
                              {}, log_);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (child_ > 0 && !Ready()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return child_ > 0;
    }

    // Ends the transaction without a change and waits for the program to end.
    void Release() {
        if (child_ <= 0) {
            return;
        }
        // The program reads its last command from the pipe: it ends the transaction. A program that
        // ended early has no end of the pipe open.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        for (;;) {
            const int descriptor = ::open(pipe_.c_str(), O_WRONLY | O_NONBLOCK);
            if (descriptor >= 0) {
                const std::string rollback = "ROLLBACK;\n";
                (void)::write(descriptor, rollback.data(), rollback.size());
                ::close(descriptor);
                break;
            }
            int status = 0;
            if (::waitpid(child_, &status, WNOHANG) == child_) {
                child_ = -1;
                return;
            }
            if (std::chrono::steady_clock::now() > deadline) {
                break; // ended by force below
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        WaitForChildProgram(child_);
        child_ = -1;
    }

private:
    bool Ready() const {
        std::ifstream in(ready_);
        std::string word;
        return static_cast<bool>(in >> word) && word == "locked";
    }

    std::string sqlite3_;
    std::filesystem::path database_;
    std::filesystem::path ready_;
    std::filesystem::path pipe_;
    std::filesystem::path log_;
    pid_t child_ = -1;
};
