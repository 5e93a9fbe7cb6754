#pragma once

#include "FixedString.h"
#include "SerialPort.h"
#include "SerialSettings.h"

#include <cstdint>

// The serial port the monitor is connected to (COM1..COM4). Keeps the port settings,
// opens and closes the port and moves blocks of characters with time-outs.
// Every failure is thrown: Rs232Exception or Win32Error.
class DataLinkRs232 {
public:
    // The time-out record; the per-character multipliers are derived from the baud rate.
    struct Timeouts {
        int readInterval = 100;    // longest pause between two received characters, ms
        int readMultiplier = 0;    // ms per requested character
        int readConstant = 10000;  // ms
        int writeMultiplier = 0;   // ms per character
        int writeConstant = 10000; // ms
    };

    DataLinkRs232();
    virtual ~DataLinkRs232();
    DataLinkRs232(const DataLinkRs232&) = delete;
    DataLinkRs232& operator=(const DataLinkRs232&) = delete;

    void Open();
    void Close();
    void Read(LinkBuffer& buffer);
    void Write(const LinkBuffer& buffer);
    // Drops what has been received and not yet read, then what arrives until the line has been
    // quiet for the input silence (at most the read time-out constant). A closed port has
    // nothing to drop.
    void DiscardInput();

    void SetBaudRate(int baudRate);
    void SetByteSize(int byteSize);
    void SetParity(int parity); // 0 none, 2 even
    void SetStopBits(int stopBits);
    void SetTimeouts(int readConstant, int writeConstant);
    // The longest pause between two received characters of one block before a read returns what
    // it has (tests of many exchanges on a pseudo-terminal shorten it).
    void SetReadInterval(int milliseconds);
    // How long the line must stay quiet before discarded input counts as ended; replies to
    // commands the monitor had queued arrive back to back, well within it.
    void SetInputSilence(int milliseconds) { inputSilence_ = milliseconds; }
    void SetPortIndex(int portIndex);

    bool IsOpen() const { return (flags_ & OpenFlag) != 0; }
    int GetPortIndex() const { return portIndex_; }
    const SerialSettings& GetSettings() const { return settings_; }
    const Timeouts& GetTimeouts() const { return timeouts_; }

private:
    static constexpr std::uint8_t OpenFlag = 1;
    static constexpr int BufferSize = 256;
    static constexpr int DefaultInputSilence = 200; // ms

    void ApplySettings();

    SerialPort port_;
    SerialSettings settings_;
    Timeouts timeouts_;
    int portIndex_ = 0;
    int inputSilence_ = DefaultInputSilence;
    std::uint8_t flags_ = 0;
};
