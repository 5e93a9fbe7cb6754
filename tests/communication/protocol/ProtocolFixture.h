#pragma once

#include "DataLinkAdapter.h"
#include "DataLinkRs232.h"
#include "MonitorProtocol.h"
#include "SimulatedMonitor.h"

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>
#include <string>
#include <vector>

// Passes every call on to the real link and notes the size of each write.
class WriteSizeRecorder : public DataLink {
public:
    explicit WriteSizeRecorder(DataLink& link) : link_(link) {}
    void Open() override { link_.Open(); }
    void Close() override { link_.Close(); }
    void Read(LinkBuffer& buffer) override { link_.Read(buffer); }
    void DiscardInput() override { link_.DiscardInput(); }
    void Write(const LinkBuffer& buffer) override {
        writes.push_back(buffer.Length());
        link_.Write(buffer);
    }

    std::vector<std::size_t> writes;

private:
    DataLink& link_;
};

// Local time in whole seconds.
inline std::time_t LocalTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    local.tm_isdst = -1;
    return std::mktime(&local);
}

// The protocol on a 9600 7E1 link over a pseudo-terminal with the simulated monitor at the
// other end; short time-outs and a fixed PC clock.
class ProtocolFixture : public ::testing::Test {
protected:
    static constexpr int ShortTimeout = 300;
    static constexpr int ShortSilence = 20; // the line counts as quiet after it

    void SetUp() override {
        setenv("TZ", "Europe/Vienna", 1);
        tzset();
        setenv("TARNPC_COM1", monitor.DevicePath().c_str(), 1);
        monitor.Start();
        serial.SetByteSize(7);
        serial.SetParity(2);
        serial.SetTimeouts(ShortTimeout, ShortTimeout);
        serial.SetInputSilence(ShortSilence);
        serial.Open();
    }

    void TearDown() override { unsetenv("TARNPC_COM1"); }

    // Waits until the monitor has received count command lines, and returns them.
    std::vector<std::string> LinesReceived(std::size_t count) {
        EXPECT_TRUE(monitor.WaitForLines(count, std::chrono::milliseconds(5000)));
        return monitor.ReceivedLines();
    }

    std::time_t now = LocalTime(2026, 5, 31, 12, 0, 0);
    SimulatedMonitor monitor;
    DataLinkRs232 serial;
    DataLinkAdapter adapter{serial};
    WriteSizeRecorder link{adapter};
    MonitorProtocol protocol{link, [this] { return now; }};
};
