#pragma once

#include <filesystem>
#include <string>
#include <vector>

// How many descriptors this process holds open on the database file and on the files that go with
// it (its write-ahead log "-wal", its shared memory "-shm", a journal "-journal").
inline int OpenDescriptorsOf(const std::filesystem::path& databaseFile) {
    const std::string file = databaseFile.string();
    const std::vector<std::string> names = {file, file + "-wal", file + "-shm", file + "-journal"};
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        std::string target = std::filesystem::read_symlink(entry.path(), error).string();
        // A removed file is named with " (deleted)" after it.
        if (const std::size_t deleted = target.rfind(" (deleted)"); deleted != std::string::npos) {
            target.resize(deleted);
        }
        for (const std::string& name : names) {
            count += !error && target == name ? 1 : 0;
        }
    }
    return count;
}

// The write-ahead log and the shared memory that SQLite keeps beside an open database file; none
// is left once the last connection has closed.
inline std::vector<std::string> LeftBeside(const std::filesystem::path& databaseFile) {
    std::vector<std::string> left;
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        if (std::filesystem::exists(databaseFile.string() + suffix)) {
            left.push_back(databaseFile.filename().string() + suffix);
        }
    }
    return left;
}
