#pragma once

#include <filesystem>
#include <sys/types.h>

// Which file a path named when it was taken (its device and inode): later the same file may still
// be there under that name, or none (removed, moved away), or another one (replaced).
class FileIdentity {
public:
    enum class Standing { Same, Gone, Replaced };

    FileIdentity() = default;
    // Takes the file the path names now; none when there is no file.
    explicit FileIdentity(std::filesystem::path file);

    bool IsTaken() const { return taken_; }
    const std::filesystem::path& Path() const { return path_; }
    // How the file the path names now stands against the one taken (Same when none was taken).
    Standing Check() const;

private:
    std::filesystem::path path_;
    dev_t device_ = 0;
    ino_t inode_ = 0;
    bool taken_ = false;
};
