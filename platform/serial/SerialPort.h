#pragma once

#include "ReceivedCharacterDecoder.h"
#include "SerialSettings.h"

#include <chrono>
#include <cstddef>
#include <string>

// A serial device opened exclusively over termios. Owns its file descriptor.
// A pseudo-terminal has no modem lines and keeps 8 bits without parity; the
// port detects one and skips what it cannot take (see Apply and Read).
class SerialPort {
public:
    using Milliseconds = std::chrono::milliseconds;

    // Modem status bits, as reported by ModemStatus.
    enum ModemLine { Cts = 1, Dsr = 2, Ring = 4, Carrier = 8 };

    struct ReadResult {
        std::size_t count = 0;  // characters stored
        bool lineError = false; // a character arrived with a parity or framing error
        int error = 0;          // errno of a failing system call, 0 when none
    };

    struct WriteResult {
        bool timedOut = false;
        int error = 0; // errno of a failing system call, 0 when none
    };

    SerialPort() = default;
    ~SerialPort();
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    // Opens an existing device for reading and writing, held exclusively while open.
    // Returns false (errno set) when it cannot be opened or is in use.
    bool Open(const std::string& path);
    // Returns false (errno set) when closing failed; the port is closed all the same.
    bool Close();
    bool IsOpen() const { return fd_ >= 0; }
    bool IsPseudoTerminal() const { return pseudoTerminal_; }

    // The active modem lines (ModemLine bits), or -1 with errno set when they cannot be read.
    // On a pseudo-terminal an open peer counts as CTS and DSR.
    int ModemStatus() const;

    // Applies the line settings; returns false (errno set) on failure.
    bool Apply(const SerialSettings& settings);

    // Reads up to size characters: returns when the buffer is full, when no further character
    // arrives within interval of the last one, or when total has passed.
    ReadResult Read(char* buffer, std::size_t size, Milliseconds interval, Milliseconds total);
    // Drops every character received and not yet read, then reads on and drops what arrives
    // until the line has been quiet for silence, or until limit has passed. The count is what
    // was dropped after the driver's queue was emptied.
    ReadResult DiscardInput(Milliseconds silence, Milliseconds limit);
    WriteResult Write(const char* data, std::size_t size, Milliseconds total);

private:
    int fd_ = -1;
    bool pseudoTerminal_ = false;
    ReceivedCharacterDecoder decoder_;
};
