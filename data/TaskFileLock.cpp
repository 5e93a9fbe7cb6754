#include "TaskFileLock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

int FlockWithoutWaiting(int descriptor, int operation) {
    int result = 0;
    do {
        result = ::flock(descriptor, operation | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    return result;
}

} // namespace

TaskFileLock::TaskFileLock(const std::filesystem::path& file, Mode mode)
    : descriptor_(::open(file.c_str(), O_RDONLY | O_CLOEXEC)) {
    // A refused lock keeps the descriptor too: the process may have the file open through a
    // database connection already, and closing the descriptor would end that connection's locks.
    Lock(mode);
}

TaskFileLock::~TaskFileLock() {
    Release();
}

TaskFileLock::TaskFileLock(TaskFileLock&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)), held_(std::exchange(other.held_, false)) {}

TaskFileLock& TaskFileLock::operator=(TaskFileLock&& other) noexcept {
    if (this != &other) {
        Release();
        descriptor_ = std::exchange(other.descriptor_, -1);
        held_ = std::exchange(other.held_, false);
    }
    return *this;
}

bool TaskFileLock::IsOn(const std::filesystem::path& file) const {
    struct stat held {};
    struct stat named {};
    return descriptor_ >= 0 && ::fstat(descriptor_, &held) == 0 && ::stat(file.c_str(), &named) == 0 &&
           held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

bool TaskFileLock::Lock(Mode mode) {
    if (descriptor_ >= 0) {
        held_ = FlockWithoutWaiting(descriptor_, mode == Mode::Shared ? LOCK_SH : LOCK_EX) == 0;
    }
    return held_;
}

void TaskFileLock::Unlock() {
    if (held_) {
        ::flock(descriptor_, LOCK_UN); // the record locks of the process on the file stay
        held_ = false;
    }
}

void TaskFileLock::Release() {
    if (descriptor_ >= 0) {
        ::close(descriptor_); // closing the descriptor releases its lock
        descriptor_ = -1;
    }
    held_ = false;
}

bool TaskFileLock::InUse(const std::filesystem::path& file) {
    std::error_code error;
    if (!std::filesystem::exists(file, error)) {
        return false;
    }
    return !TaskFileLock(file, Mode::Exclusive).Held();
}
