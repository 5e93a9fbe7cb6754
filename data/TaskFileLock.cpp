#include "TaskFileLock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

TaskFileLock::TaskFileLock(const std::filesystem::path& file, Mode mode) {
    const int descriptor = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        return;
    }
    const int operation = (mode == Mode::Shared ? LOCK_SH : LOCK_EX) | LOCK_NB;
    int result = 0;
    do {
        result = ::flock(descriptor, operation);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        ::close(descriptor);
        return;
    }
    descriptor_ = descriptor;
}

TaskFileLock::~TaskFileLock() {
    Release();
}

TaskFileLock::TaskFileLock(TaskFileLock&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)) {}

TaskFileLock& TaskFileLock::operator=(TaskFileLock&& other) noexcept {
    if (this != &other) {
        Release();
        descriptor_ = std::exchange(other.descriptor_, -1);
    }
    return *this;
}

bool TaskFileLock::IsOn(const std::filesystem::path& file) const {
    struct stat held {};
    struct stat named {};
    return descriptor_ >= 0 && ::fstat(descriptor_, &held) == 0 && ::stat(file.c_str(), &named) == 0 &&
           held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

void TaskFileLock::Release() {
    if (descriptor_ >= 0) {
        ::close(descriptor_); // closing the descriptor releases its lock
        descriptor_ = -1;
    }
}

bool TaskFileLock::InUse(const std::filesystem::path& file) {
    std::error_code error;
    if (!std::filesystem::exists(file, error)) {
        return false;
    }
    return !TaskFileLock(file, Mode::Exclusive).Held();
}
