/*
 * Drives a serial device or pseudo-terminal with non-blocking POSIX calls. Open takes the device
 * exclusively and notes whether it is a pseudo-terminal. Apply sets raw termios attributes and the
 * matching decoder mode. Read and Write loop on poll against steady-clock deadlines. Every
 * received byte passes through the decoder, whose mark state carries across Read calls.
 */
#include "SerialPort.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// Major device numbers of the pseudo-terminal slaves (/dev/pts/N).
constexpr unsigned FirstPtySlaveMajor = 136;
constexpr unsigned LastPtySlaveMajor = 143;

// A character device with a major number in 136..143 counts as a pseudo-terminal slave; a failing
// fstat or any other file counts as a real line.
bool IsPtySlave(int fd) {
    struct stat status {};
    if (fstat(fd, &status) != 0 || !S_ISCHR(status.st_mode)) {
        return false;
    }
    const unsigned deviceMajor = major(status.st_rdev);
    return deviceMajor >= FirstPtySlaveMajor && deviceMajor <= LastPtySlaveMajor;
}

// Rates not listed yield B0, which Apply rejects with EINVAL.
speed_t SpeedOf(int baudRate) {
    switch (baudRate) {
    case 300:
        return B300;
    case 600:
        return B600;
    case 1200:
        return B1200;
    case 2400:
        return B2400;
    case 4800:
        return B4800;
    case 9600:
        return B9600;
    case 19200:
        return B19200;
    case 38400:
        return B38400;
    case 57600:
        return B57600;
    case 115200:
        return B115200;
    default:
        return B0;
    }
}

// Any other size, such as 9 or 0, gives 8 data bits.
tcflag_t SizeFlag(int byteSize) {
    switch (byteSize) {
    case 5:
        return CS5;
    case 6:
        return CS6;
    case 7:
        return CS7;
    default:
        return CS8;
    }
}

// Floored at 0 so that a passed deadline makes poll return at once; duration_cast truncates, so
// 2.7 ms left gives 2.
int RemainingMs(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// Waits until fd reports one of events or the deadline passes: the reported events, 0 when
// the time ran out, -1 on failure (errno set).
int WaitReady(int fd, short events, Clock::time_point deadline) {
    for (;;) {
        pollfd entry{fd, events, 0};
        const int ready = poll(&entry, 1, RemainingMs(deadline));
        if (ready >= 0) {
            return ready == 0 ? 0 : entry.revents;
        }
        if (errno != EINTR) {
            return -1;
        }
    }
}

} // namespace

SerialPort::~SerialPort() {
    Close();
}

bool SerialPort::Open(const std::string& path) {
    Close();
    // O_NONBLOCK keeps open and each read or write from blocking; all waiting is done by poll.
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    // TIOCEXCL keeps other openers out; the lock also covers processes that TIOCEXCL lets through.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0 || ioctl(fd, TIOCEXCL) != 0) {
        // Another holder's lock shows as EWOULDBLOCK and is reported as EBUSY; errno is saved
        // because close may change it.
        const int error = errno == EWOULDBLOCK ? EBUSY : errno;
        ::close(fd);
        errno = error;
        return false;
    }
    fd_ = fd;
    pseudoTerminal_ = IsPtySlave(fd);
    decoder_.Reset(ReceivedCharacterDecoder::Mode::Plain, 0);
    return true;
}

bool SerialPort::Close() {
    if (fd_ < 0) {
        return true;
    }
    // fd_ is cleared before close, so the port counts as closed even when close fails.
    const int fd = fd_;
    fd_ = -1;
    ioctl(fd, TIOCNXCL);
    return ::close(fd) == 0;
}

int SerialPort::ModemStatus() const {
    if (pseudoTerminal_) {
        // A zero-timeout poll reports POLLHUP once the other end has closed, which gives no lines
        // at all.
        pollfd entry{fd_, POLLIN, 0};
        if (poll(&entry, 1, 0) < 0) {
            return -1;
        }
        return (entry.revents & POLLHUP) != 0 ? 0 : (Cts | Dsr);
    }
    int lines = 0;
    if (ioctl(fd_, TIOCMGET, &lines) != 0) {
        return -1;
    }
    return ((lines & TIOCM_CTS) != 0 ? Cts : 0) | ((lines & TIOCM_DSR) != 0 ? Dsr : 0) |
           ((lines & TIOCM_RNG) != 0 ? Ring : 0) | ((lines & TIOCM_CAR) != 0 ? Carrier : 0);
}

bool SerialPort::Apply(const SerialSettings& settings) {
    termios attributes{};
    if (tcgetattr(fd_, &attributes) != 0) {
        return false;
    }
    const speed_t speed = SpeedOf(settings.baudRate);
    if (speed == B0) {
        errno = EINVAL;
        return false;
    }
    // Raw characters both ways: no echo, no signals, CR and LF pass untouched.
    attributes.c_iflag &=
        ~(IGNBRK | BRKINT | IGNPAR | PARMRK | INPCK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF | IXANY);
    attributes.c_oflag &= ~OPOST;
    attributes.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    attributes.c_cflag |= CREAD | CLOCAL;
    // With VMIN and VTIME at 0, read returns what is queued without waiting; poll keeps the
    // time-outs.
    attributes.c_cc[VMIN] = 0;
    attributes.c_cc[VTIME] = 0;
    cfsetispeed(&attributes, speed);
    cfsetospeed(&attributes, speed);
    if (!pseudoTerminal_) {
        // A pseudo-terminal keeps 8 bits without parity and has no handshake lines.
        attributes.c_cflag &= ~(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
        attributes.c_cflag |= SizeFlag(settings.byteSize);
        if (settings.parity != SerialSettings::NoParity) {
            attributes.c_cflag |= PARENB;
            if (settings.parity == SerialSettings::OddParity) {
                attributes.c_cflag |= PARODD;
            }
            // PARMRK, with IGNPAR and ISTRIP cleared above, marks an erroneous character as 0xFF
            // 0x00 c and doubles a real 0xFF, which the decoder undoes.
            if (settings.parityCheck) {
                attributes.c_iflag |= INPCK | PARMRK;
            }
        }
        if (settings.stopBits != 1) {
            attributes.c_cflag |= CSTOPB;
        }
        if (settings.ctsFlowControl) {
            attributes.c_cflag |= CRTSCTS;
        }
    }
    if (tcsetattr(fd_, TCSANOW, &attributes) != 0) {
        return false;
    }
    using Mode = ReceivedCharacterDecoder::Mode;
    // PARMRK can be on only for a real line with parity and checking, so parity marks come first;
    // a seven-bit setting on a pseudo-terminal makes the decoder flag bytes with the eighth bit
    // set instead.
    const bool marked = (attributes.c_iflag & PARMRK) != 0;
    const bool sevenBitLine = pseudoTerminal_ && settings.byteSize == 7;
    decoder_.Reset(marked         ? Mode::ParityMarks
                   : sevenBitLine ? Mode::SevenBitLine
                                  : Mode::Plain,
                   settings.errorReplacement);
    return true;
}

SerialPort::ReadResult SerialPort::Read(char* buffer, std::size_t size, Milliseconds interval,
                                        Milliseconds total) {
    ReadResult result;
    // The total deadline stays fixed; the current one starts at it and, after each batch that
    // stored a character, moves to interval from then, never past total. With total 1000 ms and
    // interval 50 ms, characters at 10 and 30 ms and then silence end the read near 80 ms.
    const auto totalDeadline = Clock::now() + total;
    auto deadline = totalDeadline;
    char raw[256];
    while (result.count < size) {
        const int ready = WaitReady(fd_, POLLIN, deadline);
        if (ready < 0) {
            result.error = errno;
            return result;
        }
        if (ready == 0) {
            break; // the total or the interval time-out passed
        }
        // An event without POLLIN, such as a hang-up alone, counts as nothing received.
        const ssize_t received =
            (ready & POLLIN) != 0 ? ::read(fd_, raw, std::min(sizeof raw, size - result.count)) : 0;
        if (received < 0 && (errno == EINTR || errno == EAGAIN)) {
            continue;
        }
        if (received == 0 || (received < 0 && errno == EIO && pseudoTerminal_)) {
            // The other end is gone and nothing more arrives: wait out the time-out like a silent line.
            std::this_thread::sleep_until(deadline);
            break;
        }
        if (received < 0) {
            result.error = errno;
            return result;
        }
        bool stored = false;
        for (ssize_t i = 0; i < received; ++i) {
            // The decoder may swallow the bytes of a mark sequence, so count can grow by less than
            // received, and only a stored character restarts the interval; lineError stays set
            // once set.
            if (const auto c = decoder_.Feed(static_cast<unsigned char>(raw[i]), result.lineError)) {
                buffer[result.count++] = *c;
                stored = true;
            }
        }
        if (stored) {
            deadline = std::min(totalDeadline, Clock::now() + interval);
        }
    }
    return result;
}

SerialPort::ReadResult SerialPort::DiscardInput(Milliseconds silence, Milliseconds limit) {
    ReadResult result;
    if (tcflush(fd_, TCIFLUSH) != 0) {
        result.error = errno;
        return result;
    }
    decoder_.Restart(); // a marked character cut off by the flush is not completed by later bytes
    const auto deadline = Clock::now() + limit;
    char dropped[256];
    for (;;) {
        // Each round waits at most silence, and less when limit is nearer: silence 100 ms with 30
        // ms left waits 30 ms.
        const Milliseconds wait = std::min(silence, Milliseconds(RemainingMs(deadline)));
        if (wait <= Milliseconds::zero()) {
            return result;
        }
        // Passing wait as both interval and total ends each round within wait, even on a busy
        // line, so limit is checked again.
        const ReadResult block = Read(dropped, sizeof dropped, wait, wait);
        if (block.error != 0) {
            result.error = block.error;
            return result;
        }
        if (block.count == 0) {
            return result; // the line has gone quiet
        }
        result.count += block.count;
    }
}

SerialPort::WriteResult SerialPort::Write(const char* data, std::size_t size, Milliseconds total) {
    WriteResult result;
    const auto deadline = Clock::now() + total;
    std::size_t sent = 0;
    // One deadline covers the whole buffer; write may take part of it, and the loop resumes from
    // sent until all is written, time runs out or a call fails.
    while (sent < size) {
        const int ready = WaitReady(fd_, POLLOUT, deadline);
        if (ready < 0) {
            result.error = errno;
            return result;
        }
        if (ready == 0) {
            result.timedOut = true;
            return result;
        }
        const ssize_t written = ::write(fd_, data + sent, size - sent);
        if (written < 0) {
            if (errno == EINTR || errno == EAGAIN) {
                continue;
            }
            result.error = errno;
            return result;
        }
        sent += static_cast<std::size_t>(written);
    }
    return result;
}
