/*
 * Drives a serial port for the monitor link. It opens the device picked by the port index and
 * refuses a port whose modem status is 0. It keeps line settings and timeouts, and each setter
 * reapplies them at once when the port is open. Reads and writes take their total timeouts from a
 * fixed part plus a per-character part derived from the baud rate. Failures become Win32Error or
 * Rs232Exception.
 */
#include "DataLinkRs232.h"

#include "Exceptions.h"
#include "SerialDevice.h"

#include <cerrno>

using std::chrono::milliseconds;

// The defaults are 9600 baud, 8 data bits, no parity, one stop bit and CTS flow control; none of
// them reach the port until Open applies them.
DataLinkRs232::DataLinkRs232() {
    settings_.baudRate = 9600;
    settings_.byteSize = 8;
    settings_.parity = SerialSettings::NoParity;
    settings_.stopBits = 1;
    settings_.parityCheck = true;
    settings_.ctsFlowControl = true;
    settings_.errorReplacement = 0x14;
}

DataLinkRs232::~DataLinkRs232() {
    if (IsOpen()) {
        flags_ &= static_cast<std::uint8_t>(~OpenFlag);
        port_.Close();
    }
}

void DataLinkRs232::Open() {
    // The port is held exclusively: a second open fails and leaves the open port as it is.
    if (IsOpen() || !port_.Open(SerialDevicePath(portIndex_))) {
        throw Rs232Exception(CommException::Open, this, Rs232Exception::ERROR);
    }
    const int status = port_.ModemStatus();
    if (status < 0) {
        const Win32Error error(__FILE__, __LINE__, "Unable to get modem status");
        port_.Close();
        throw error;
    }
    if (status == 0) {
        // Nothing connected, or the monitor is switched off.
        port_.Close();
        throw Rs232Exception(CommException::Open, this, Rs232Exception::ERROR);
    }
    // The driver's queues are fixed in size; the requested 256 characters need no call here.
    flags_ |= OpenFlag;
    // OpenFlag is set first because ApplySettings does nothing on a closed link. If applying
    // fails, the flag is cleared and the port closed, so a failed Open leaves the link closed.
    try {
        ApplySettings();
    } catch (...) {
        flags_ &= static_cast<std::uint8_t>(~OpenFlag);
        port_.Close();
        throw;
    }
}

void DataLinkRs232::Close() {
    if (!IsOpen()) {
        return;
    }
    // The flag is cleared before the port closes, so even a failed close leaves the link marked
    // closed.
    flags_ &= static_cast<std::uint8_t>(~OpenFlag);
    if (!port_.Close()) {
        TARN_THROW_SYSTEM_ERROR("Error on communication port close");
    }
}

void DataLinkRs232::ApplySettings() {
    if (!IsOpen()) {
        return;
    }
    // Milliseconds per character at about ten bits per byte. 9600 baud gives 10000 / 9600 = 1
    // after integer division, 1200 baud gives 8, and a baud rate of 0 or less gives 0.
    const int perCharacter = settings_.baudRate > 0 ? 10000 / settings_.baudRate : 0;
    timeouts_.readMultiplier = perCharacter;
    timeouts_.writeMultiplier = perCharacter;
    if (!port_.Apply(settings_)) {
        TARN_THROW_SYSTEM_ERROR("Unable to set communication parameters");
    }
}

void DataLinkRs232::Read(LinkBuffer& buffer) {
    const auto requested = static_cast<int>(LinkBuffer::Capacity);
    // The total wait counts the per-character time for every slot of the buffer, since the read
    // may fill it.
    const milliseconds total(timeouts_.readConstant + timeouts_.readMultiplier * requested);
    const SerialPort::ReadResult result =
        port_.Read(buffer.Data(), LinkBuffer::Capacity, milliseconds(timeouts_.readInterval), total);
    // The length is set before any check, so the buffer keeps what arrived even when an exception
    // follows. A port error is checked first, then a line error, and only a read of nothing counts
    // as a timeout.
    buffer.SetLength(result.count);
    if (result.error != 0) {
        throw Win32Error(__FILE__, __LINE__, "Error while reading from communication port",
                         static_cast<std::uint32_t>(result.error));
    }
    if (result.lineError) {
        throw Rs232Exception(CommException::Read, this, Rs232Exception::ERROR);
    }
    if (result.count == 0) {
        throw Rs232Exception(CommException::Read, this, Rs232Exception::TIMEOUT);
    }
}

void DataLinkRs232::Write(const LinkBuffer& buffer) {
    const auto length = static_cast<int>(buffer.Length());
    // The time allowed grows with the characters sent; a timeout is reported ahead of a port
    // error.
    const milliseconds total(timeouts_.writeConstant + timeouts_.writeMultiplier * length);
    const SerialPort::WriteResult result = port_.Write(buffer.CStr(), buffer.Length(), total);
    if (result.timedOut) {
        throw Rs232Exception(CommException::Write, this, Rs232Exception::TIMEOUT);
    }
    if (result.error != 0) {
        throw Win32Error(__FILE__, __LINE__, "Error while writing to communication port",
                         static_cast<std::uint32_t>(result.error));
    }
}

void DataLinkRs232::DiscardInput() {
    if (!IsOpen()) {
        return;
    }
    const SerialPort::ReadResult result =
        port_.DiscardInput(milliseconds(inputSilence_), milliseconds(timeouts_.readConstant));
    if (result.error != 0) {
        throw Win32Error(__FILE__, __LINE__, "Unable to discard received characters",
                         static_cast<std::uint32_t>(result.error));
    }
}

void DataLinkRs232::SetBaudRate(int baudRate) {
    settings_.baudRate = baudRate;
    ApplySettings();
}

void DataLinkRs232::SetByteSize(int byteSize) {
    settings_.byteSize = byteSize;
    ApplySettings();
}

void DataLinkRs232::SetParity(int parity) {
    settings_.parity = parity;
    ApplySettings();
}

void DataLinkRs232::SetStopBits(int stopBits) {
    settings_.stopBits = stopBits;
    ApplySettings();
}

// Only the fixed parts are set here; the per-character parts follow the baud rate in
// ApplySettings.
void DataLinkRs232::SetTimeouts(int readConstant, int writeConstant) {
    timeouts_.readConstant = readConstant;
    timeouts_.writeConstant = writeConstant;
    ApplySettings();
}

void DataLinkRs232::SetReadInterval(int milliseconds) {
    timeouts_.readInterval = milliseconds;
    ApplySettings();
}

// Open reads the index, so a new index takes effect at the next Open.
void DataLinkRs232::SetPortIndex(int portIndex) {
    portIndex_ = portIndex;
    ApplySettings();
}
