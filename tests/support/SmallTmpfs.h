#pragma once

#include <filesystem>
#include <string>
#include <sys/mount.h>
#include <utility>

// A tmpfs mounted on a folder (made when missing) with the given options ("size=8m",
// "nr_inodes=64"), where this process may mount one; unmounted at the end.
class SmallTmpfs {
public:
    SmallTmpfs(std::filesystem::path folder, const std::string& options) : folder_(std::move(folder)) {
        std::filesystem::create_directories(folder_);
        mounted_ = mount("tarn-test-disk", folder_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV | MS_NOEXEC,
                         options.c_str()) == 0;
    }
    ~SmallTmpfs() {
        if (mounted_) {
            umount2(folder_.c_str(), MNT_DETACH);
        }
    }
    SmallTmpfs(const SmallTmpfs&) = delete;
    SmallTmpfs& operator=(const SmallTmpfs&) = delete;

    bool Mounted() const { return mounted_; }
    const std::filesystem::path& Path() const { return folder_; }

private:
    std::filesystem::path folder_;
    bool mounted_ = false;
};
