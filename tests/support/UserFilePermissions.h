#pragma once

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

// File permissions as they hold for a user, also in a test that runs as root: while the object
// lives, the calling thread runs without the capabilities that let root read, write and search any
// file (CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER); threads started meanwhile inherit that.
// A user's process has none of them anyway. The capabilities come back at the end.
class UserFilePermissions {
public:
    UserFilePermissions() {
        header_.version = _LINUX_CAPABILITY_VERSION_3;
        header_.pid = 0;
        if (::syscall(SYS_capget, &header_, saved_) != 0) {
            return;
        }
        __user_cap_data_struct reduced[2] = {saved_[0], saved_[1]};
        for (const unsigned capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER}) {
            reduced[capability / 32].effective &= ~(1u << (capability % 32));
        }
        reduced_ = ::syscall(SYS_capset, &header_, reduced) == 0;
    }
    ~UserFilePermissions() {
        if (reduced_) {
            ::syscall(SYS_capset, &header_, saved_);
        }
    }
    UserFilePermissions(const UserFilePermissions&) = delete;
    UserFilePermissions& operator=(const UserFilePermissions&) = delete;

    // Whether file permissions hold now for this thread.
    bool Hold() const { return reduced_; }

private:
    __user_cap_header_struct header_{};
    __user_cap_data_struct saved_[2]{};
    bool reduced_ = false;
};
