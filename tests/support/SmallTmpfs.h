#pragma once

#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <utility>
#include <vector>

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

    // On a tmpfs limited in files: leaves room for no more than count new files, taking the rest
    // with empty files of its own.
    void LeaveRoomForFiles(int count) {
        for (int fd = 0; fd >= 0;) {
            const std::filesystem::path file = folder_ / ("taken" + std::to_string(taken_.size()));
            fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
            if (fd >= 0) {
                ::close(fd);
                taken_.push_back(file);
            }
        }
        for (int i = 0; i < count && !taken_.empty(); ++i) {
            std::filesystem::remove(taken_.back());
            taken_.pop_back();
        }
    }

    // Takes every free block with a file of its own: the disk is full.
    void TakeAllSpace() {
        const std::filesystem::path file = folder_ / ("filler" + std::to_string(taken_.size()));
        const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (fd < 0) {
            return;
        }
        taken_.push_back(file);
        const std::vector<char> block(4096, 'x');
        while (::write(fd, block.data(), block.size()) > 0) {
        }
        ::close(fd);
    }

    // Takes free space with a file of its own until about `bytes` are left free (in whole blocks).
    void LeaveFreeBytes(unsigned long long bytes) {
        struct statvfs disk {};
        if (::statvfs(folder_.c_str(), &disk) != 0) {
            return;
        }
        const unsigned long long free = static_cast<unsigned long long>(disk.f_bavail) * disk.f_frsize;
        if (free <= bytes) {
            return;
        }
        const std::filesystem::path file = folder_ / ("filler" + std::to_string(taken_.size()));
        const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0) {
            return;
        }
        taken_.push_back(file);
        const std::vector<char> block(disk.f_frsize, 'x');
        for (unsigned long long left = free - bytes; left >= block.size();) {
            const ssize_t written = ::write(fd, block.data(), block.size());
            if (written <= 0) {
                break;
            }
            left -= static_cast<unsigned long long>(written);
        }
        ::close(fd);
    }

    // Gives back what LeaveRoomForFiles, TakeAllSpace and LeaveFreeBytes took.
    void GiveRoomBack() {
        for (const std::filesystem::path& file : taken_) {
            std::filesystem::remove(file);
        }
        taken_.clear();
    }

private:
    std::filesystem::path folder_;
    bool mounted_ = false;
    std::vector<std::filesystem::path> taken_;
};
