/*
 * Opens a pseudo-terminal master, unlocks its slave, opens that slave and puts it into raw
 * 9600-baud mode. The device path is for the link and the master descriptor is for the simulator.
 * Both descriptors stay open until destruction. When a step fails, whatever was already opened is
 * closed and std::system_error is thrown with the errno of that step.
 */
#include "PseudoTerminal.h"

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <stdlib.h>
#include <system_error>
#include <termios.h>
#include <unistd.h>

namespace {

[[noreturn]] void ThrowSystemError(const char* what) {
    throw std::system_error(errno, std::generic_category(), what);
}

} // namespace

PseudoTerminal::PseudoTerminal() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0) {
        ThrowSystemError("posix_openpt");
    }
    std::array<char, 128> name{};
    if (grantpt(master_) != 0 || unlockpt(master_) != 0 ||
        ptsname_r(master_, name.data(), name.size()) != 0) {
        // close can overwrite errno, so the error of the failed call is saved and restored before
        // it is thrown.
        const int error = errno;
        ::close(master_);
        errno = error;
        ThrowSystemError("pseudo-terminal set-up");
    }
    path_ = name.data();
    slave_ = ::open(path_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    termios attributes{};
    if (slave_ < 0 || tcgetattr(slave_, &attributes) != 0) {
        const int error = errno;
        if (slave_ >= 0) {
            ::close(slave_);
        }
        ::close(master_);
        errno = error;
        ThrowSystemError("pseudo-terminal slave");
    }
    // The line settings of the link: raw characters, CR passed untouched, 9600 baud.
    cfmakeraw(&attributes);
    // CLOCAL ignores the modem status lines and CREAD enables the receiver, so the slave takes
    // characters without carrier detect.
    attributes.c_cflag |= CLOCAL | CREAD;
    cfsetispeed(&attributes, B9600);
    cfsetospeed(&attributes, B9600);
    tcsetattr(slave_, TCSANOW, &attributes);
}

PseudoTerminal::~PseudoTerminal() {
    ::close(slave_);
    ::close(master_);
}

termios PseudoTerminal::LineSettings() const {
    termios attributes{};
    // The attributes are read from the slave, so settings the link applied through the same device
    // path show up here.
    tcgetattr(slave_, &attributes);
    return attributes;
}
