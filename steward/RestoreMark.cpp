#include "RestoreMark.h"

#include "TaskFiles.h"

#include <fcntl.h>
#include <system_error>
#include <unistd.h>

namespace {

constexpr const char* MarkExtension = RestoreMarkExtension;
constexpr const char* DatabaseExtension = TaskDatabaseExtension;

// Makes the file; false when it exists or cannot be made.
bool CreateNewFile(const std::filesystem::path& file) {
    const int descriptor = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (descriptor < 0) {
        return false;
    }
    ::close(descriptor);
    return true;
}

} // namespace

RestoreMark::RestoreMark(const std::filesystem::path& databaseFile) : mark_(MarkOf(databaseFile)) {
    if (!CreateNewFile(mark_)) {
        return;
    }
    lock_ = TaskFileLock(mark_, TaskFileLock::Mode::Exclusive);
    // A start of Steward may have taken the fresh mark for a leftover and removed it before it
    // was locked: the restore then has no mark.
    if (lock_.Held() && !lock_.IsOn(mark_)) {
        lock_.Release();
    }
}

RestoreMark::~RestoreMark() {
    if (lock_.Held()) {
        std::error_code ignored;
        std::filesystem::remove(mark_, ignored); // still locked, so no start takes it meanwhile
    }
}

std::filesystem::path RestoreMark::MarkOf(const std::filesystem::path& databaseFile) {
    std::filesystem::path mark = databaseFile;
    return mark.replace_extension(MarkExtension);
}

std::filesystem::path RestoreMark::DatabaseOf(const std::filesystem::path& mark) {
    std::filesystem::path database = mark;
    return database.replace_extension(DatabaseExtension);
}

bool RestoreMark::IsMark(const std::filesystem::path& file) {
    return file.extension() == MarkExtension;
}
