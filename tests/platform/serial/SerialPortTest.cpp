/*
 * Tests how serial devices are named and how SerialPort behaves against a pseudo-terminal peer
 * from SimulatedMonitor: opening, applying settings, reading bytes back and refusing a second
 * open.
 */
#include "SerialPort.h"

#include "SerialDevice.h"
#include "SimulatedMonitor.h"

#include <cerrno>
#include <cstdlib>
#include <gtest/gtest.h>
#include <termios.h>

namespace {

using std::chrono::milliseconds;

TEST(SerialDevicePathTest, EnvironmentNamesTheDeviceElseTtyS) {
    // Port index 2 maps to TARNPC_COM3 when that variable is set and non-empty, and otherwise to
    // /dev/ttyS2. The variable is unset again at the end so later tests see the default.
    unsetenv("TARNPC_COM3");
    EXPECT_EQ(SerialDevicePath(2), "/dev/ttyS2");
    setenv("TARNPC_COM3", "/dev/pts/77", 1);
    EXPECT_EQ(SerialDevicePath(2), "/dev/pts/77");
    setenv("TARNPC_COM3", "", 1);
    EXPECT_EQ(SerialDevicePath(2), "/dev/ttyS2");
    unsetenv("TARNPC_COM3");
}

TEST(SerialPortTest, PseudoTerminalWithPeerReportsLinesAndKeepsBytesUntouched) {
    SimulatedMonitor monitor;
    SerialPort port;
    ASSERT_TRUE(port.Open(monitor.DevicePath()));
    EXPECT_TRUE(port.IsPseudoTerminal());
    EXPECT_NE(port.ModemStatus(), 0);

    SerialSettings settings;
    settings.byteSize = 7;
    settings.parity = SerialSettings::EvenParity;
    ASSERT_TRUE(port.Apply(settings));

    // CR, LF and every other 7-bit character pass as sent.
    const std::string sent = "a\r\n\nb\x01\x7f";
    // Even with 7 data bits and even parity applied, the bytes arrive unchanged: no CR or LF
    // translation, and no line error reported.
    monitor.SendRaw(sent);
    char buffer[16];
    const auto result = port.Read(buffer, sizeof buffer, milliseconds(100), milliseconds(2000));
    EXPECT_EQ(std::string(buffer, result.count), sent);
    EXPECT_FALSE(result.lineError);
}

TEST(SerialPortTest, SecondOpenIsRefusedWhileHeld) {
    SimulatedMonitor monitor;
    SerialPort first;
    SerialPort second;
    ASSERT_TRUE(first.Open(monitor.DevicePath()));
    EXPECT_FALSE(second.Open(monitor.DevicePath()));
    // While the first port holds the device, a second Open fails with errno EBUSY; once the first
    // is closed it succeeds.
    EXPECT_EQ(errno, EBUSY);
    first.Close();
    EXPECT_TRUE(second.Open(monitor.DevicePath()));
}

} // namespace
