#include "DataLinkRs232.h"

#include "DataLinkAdapter.h"
#include "Exceptions.h"
#include "SimulatedMonitor.h"

#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>
#include <termios.h>

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// A link on COM1 set up as the programs do (9600 7E1), with the simulated monitor on a
// pseudo-terminal behind COM1 and short time-outs.
class DataLinkTest : public ::testing::Test {
protected:
    static constexpr int ShortTimeout = 300;

    void SetUp() override {
        setenv("TARNPC_COM1", monitor.DevicePath().c_str(), 1);
        monitor.Start();
        link.SetPortIndex(0);
        link.SetBaudRate(9600);
        link.SetByteSize(7);
        link.SetParity(2);
        link.SetStopBits(1);
        link.SetTimeouts(ShortTimeout, ShortTimeout);
    }

    void TearDown() override { unsetenv("TARNPC_COM1"); }

    // The device's output speed as the monitor's end of the line sees it.
    speed_t DeviceSpeed() const {
        const termios attributes = monitor.LineSettings();
        return cfgetospeed(&attributes);
    }

    SimulatedMonitor monitor;
    DataLinkRs232 link;
};

template <typename F> void ExpectRs232(F&& operation, int expectedOperation, int expectedKind) {
    try {
        operation();
        ADD_FAILURE() << "no exception";
    } catch (const Rs232Exception& error) {
        EXPECT_EQ(error.GetOperation(), expectedOperation);
        EXPECT_EQ(error.GetKind(), expectedKind);
    }
}

TEST_F(DataLinkTest, ConstructorAndSetupValues) {
    DataLinkRs232 fresh;
    EXPECT_FALSE(fresh.IsOpen());
    EXPECT_EQ(fresh.GetPortIndex(), 0);
    EXPECT_EQ(fresh.GetSettings().baudRate, 9600);
    EXPECT_EQ(fresh.GetSettings().byteSize, 8);
    EXPECT_EQ(fresh.GetSettings().parity, 0);
    EXPECT_EQ(fresh.GetSettings().errorReplacement, 0x14);
    EXPECT_EQ(fresh.GetTimeouts().readInterval, 100);
    EXPECT_EQ(fresh.GetTimeouts().readConstant, 10000);
    EXPECT_EQ(fresh.GetTimeouts().writeConstant, 10000);

    link.Open();
    EXPECT_EQ(link.GetTimeouts().readMultiplier, 1); // 10000 / 9600
    EXPECT_EQ(link.GetTimeouts().writeMultiplier, 1);
}

TEST_F(DataLinkTest, WritesALineAndReadsTheReplyThroughTheAdapter) {
    DataLinkAdapter adapter(link);
    DataLink& dataLink = adapter;
    dataLink.Open();
    dataLink.Write(LinkBuffer("ID?\n"));
    LinkBuffer reply;
    std::string received;
    while (received.size() < 11) {
        dataLink.Read(reply);
        received += reply.Str();
    }
    EXPECT_EQ(received, "Z&W Tarn\r\n\n"); // CR passes untouched
    dataLink.Close();
    EXPECT_FALSE(link.IsOpen());
}

TEST_F(DataLinkTest, SilenceTimesOutAfterTheTotalTimeout) {
    link.Open();
    LinkBuffer buffer("old");
    const auto start = Clock::now();
    ExpectRs232([&] { link.Read(buffer); }, CommException::Read, Rs232Exception::TIMEOUT);
    // The total time-out is the constant plus 1 ms for each of the 160 requested characters.
    EXPECT_GE(Clock::now() - start, milliseconds(ShortTimeout + 160 - 10));
    EXPECT_TRUE(buffer.Empty());
}

TEST_F(DataLinkTest, ReadReturnsWhatArrivedOnceTheLinePauses) {
    link.SetTimeouts(5000, 5000);
    link.Open();
    monitor.SendRaw(std::string(30, 'x'));
    LinkBuffer buffer;
    const auto start = Clock::now();
    link.Read(buffer);
    EXPECT_EQ(buffer.Str(), std::string(30, 'x'));
    // It waited for the 100 ms pause after the last character, not for the total time-out.
    EXPECT_GE(Clock::now() - start, milliseconds(90));
}

TEST_F(DataLinkTest, BurstIsReadInBufferSizedPieces) {
    link.Open();
    std::string burst;
    for (int i = 0; i < 400; ++i) {
        burst += static_cast<char>('a' + i % 26);
    }
    monitor.SendRaw(burst);
    std::string received;
    std::vector<std::size_t> sizes;
    LinkBuffer buffer;
    while (received.size() < burst.size()) {
        link.Read(buffer);
        sizes.push_back(buffer.Length());
        received += buffer.Str();
    }
    EXPECT_EQ(sizes, (std::vector<std::size_t>{160, 160, 80}));
    EXPECT_EQ(received, burst);
}

// Whatever waits in the line when input is discarded is gone, a character with a line error among
// it as well; the next read gets only the answer to what is sent afterwards. A closed link has
// nothing to discard.
TEST_F(DataLinkTest, DiscardedInputIsGoneAndOnlyTheNextAnswerIsRead) {
    link.SetInputSilence(20);
    link.DiscardInput();
    link.Open();
    monitor.SendRaw(std::string(400, 's') + "\xBF" + "Z&W Tarn\r\n\n");
    link.DiscardInput();
    monitor.SendRaw("0\r\n\n");
    LinkBuffer buffer;
    std::string received;
    while (received.size() < 4) {
        link.Read(buffer);
        received += buffer.Str();
    }
    EXPECT_EQ(received, "0\r\n\n");
}

TEST_F(DataLinkTest, LineErrorIsReportedAndTheCharacterReplaced) {
    link.Open();
    monitor.InjectFault(SimFault::BadCharacter());
    link.Write(LinkBuffer("ID?\n"));
    LinkBuffer buffer;
    ExpectRs232([&] { link.Read(buffer); }, CommException::Read, Rs232Exception::ERROR);
    ASSERT_FALSE(buffer.Empty());
    EXPECT_EQ(buffer[0], '\x14');
}

TEST_F(DataLinkTest, CloseOnAClosedLinkDoesNothingAndTwiceClosesOnce) {
    EXPECT_NO_THROW(link.Close());
    link.Open();
    EXPECT_TRUE(link.IsOpen());
    link.Close();
    EXPECT_FALSE(link.IsOpen());
    EXPECT_NO_THROW(link.Close());
    link.Open(); // the device was released
    EXPECT_TRUE(link.IsOpen());
}

TEST_F(DataLinkTest, SetterOnAClosedPortTakesEffectAtTheNextOpen) {
    link.Open();
    link.Close();
    ASSERT_EQ(DeviceSpeed(), B9600);
    link.SetBaudRate(19200);
    EXPECT_EQ(DeviceSpeed(), B9600);
    link.Open();
    EXPECT_EQ(DeviceSpeed(), B19200);
    link.SetBaudRate(4800); // while open: at once
    EXPECT_EQ(DeviceSpeed(), B4800);
}

TEST_F(DataLinkTest, MissingDeviceFailsToOpen) {
    setenv("TARNPC_COM2", "/dev/tarn-no-such-device", 1);
    link.SetPortIndex(1);
    try {
        link.Open();
        FAIL() << "opened a missing device";
    } catch (const Rs232Exception& error) {
        EXPECT_EQ(error.Description(), "RS232 Error: ERROR. Open communication error");
        EXPECT_EQ(error.Link(), &link);
    }
    EXPECT_FALSE(link.IsOpen());
    unsetenv("TARNPC_COM2");
}

TEST_F(DataLinkTest, DeviceIsHeldExclusivelyWhileOpen) {
    DataLinkRs232 other;
    link.Open();
    ExpectRs232([&] { other.Open(); }, CommException::Open, Rs232Exception::ERROR);
    EXPECT_FALSE(other.IsOpen());
    ExpectRs232([&] { link.Open(); }, CommException::Open, Rs232Exception::ERROR);
    EXPECT_TRUE(link.IsOpen());
    link.Close();
    EXPECT_NO_THROW(other.Open());
}

} // namespace
