#include "TaskFileLock.h"

#include <cerrno>
#include <charconv>
#include <fcntl.h>
#include <filesystem>
#include <string>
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

// The writer's byte: far beyond the database engine's locks (around 1 GiB into the file) and any
// size a task file reaches.
constexpr off_t WriterByte = off_t{1} << 62;

// Sets the open file description's lock of the writer's byte (F_WRLCK or F_UNLCK), without waiting.
int SetWriterLock(int descriptor, short type) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = WriterByte;
    lock.l_len = 1;
    int result = 0;
    do {
        result = ::fcntl(descriptor, F_OFD_SETLK, &lock);
    } while (result != 0 && errno == EINTR);
    return result;
}

// The writer's lock takes a descriptor open for writing; a file that this user may only read is
// opened for reading (the shared and exclusive locks take either).
int OpenForLocking(const std::filesystem::path& file) {
    const int descriptor = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
    return descriptor >= 0 ? descriptor : ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
}

} // namespace

TaskFileLock::TaskFileLock(const std::filesystem::path& file, Mode mode) : descriptor_(OpenForLocking(file)) {
    // A refused lock keeps the descriptor too: the process may have the file open through a
    // database connection already, and closing the descriptor would end that connection's locks.
    Lock(mode);
}

TaskFileLock::~TaskFileLock() {
    Release();
}

TaskFileLock::TaskFileLock(TaskFileLock&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)), held_(std::exchange(other.held_, false)),
      writing_(std::exchange(other.writing_, false)) {}

TaskFileLock& TaskFileLock::operator=(TaskFileLock&& other) noexcept {
    if (this != &other) {
        Release();
        descriptor_ = std::exchange(other.descriptor_, -1);
        held_ = std::exchange(other.held_, false);
        writing_ = std::exchange(other.writing_, false);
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

bool TaskFileLock::LockForWriting() {
    if (descriptor_ >= 0 && !writing_) {
        writing_ = SetWriterLock(descriptor_, F_WRLCK) == 0;
    }
    return writing_;
}

void TaskFileLock::UnlockForWriting() {
    if (writing_) {
        SetWriterLock(descriptor_, F_UNLCK); // only this opening's lock of the writer's byte goes
        writing_ = false;
    }
}

void TaskFileLock::Unlock() {
    UnlockForWriting();
    if (held_) {
        ::flock(descriptor_, LOCK_UN); // the record locks of the process on the file stay
        held_ = false;
    }
}

void TaskFileLock::Release() {
    if (descriptor_ >= 0) {
        ::close(descriptor_); // closing the descriptor releases its locks
        descriptor_ = -1;
    }
    held_ = false;
    writing_ = false;
}

bool TaskFileLock::FileOpenElsewhere() const {
    struct stat held {};
    if (descriptor_ < 0 || ::fstat(descriptor_, &held) != 0) {
        return false;
    }
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
        const std::string name = entry.path().filename().string();
        int descriptor = -1;
        if (std::from_chars(name.data(), name.data() + name.size(), descriptor).ec != std::errc() ||
            descriptor == descriptor_) {
            continue;
        }
        struct stat other {};
        if (::fstat(descriptor, &other) == 0 && other.st_dev == held.st_dev && other.st_ino == held.st_ino) {
            return true;
        }
    }
    return false;
}

bool TaskFileLock::InUse(const std::filesystem::path& file) {
    std::error_code error;
    if (!std::filesystem::exists(file, error)) {
        return false;
    }
    return !TaskFileLock(file, Mode::Exclusive).Held();
}
