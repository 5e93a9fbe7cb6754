/*
 * Tests the command table's matching and the simulated monitor as a client on its pseudo-terminal
 * sees it. Each fixture test starts the monitor, opens a SerialPort on its device path with
 * default settings, and then talks to it through Send and Receive. The monitor records the lines
 * and bytes it took, and its state can be read or changed under WithState. Faults, power outages
 * and a freeze change what the next replies look like. The last test runs the standalone simulator
 * program, reads the device path it prints, and talks to it there.
 */
#include "SimulatedMonitor.h"

#include "SerialPort.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

TEST(CommandTableTest, LineGoesToTheLongestMatchingWord) {
    CommandTable table;
    std::string seen;
    const auto record = [&](const char* name) {
        // Each handler records its own name and the arguments it was given as "name|arguments" in
        // seen, and sends no reply.
        return [&seen, name](MonitorState&, std::string_view arguments) -> std::optional<SimReply> {
            seen = std::string(name) + "|" + std::string(arguments);
            return std::nullopt;
        };
    };
    table.Add("A_M", record("ack"));
    table.Add("A_M?", record("query"));
    table.Add("SE ", record("se"));
    table.Add("SE A_P,", record("pressure"));
    MonitorState state;
    const struct {
        const char* line;
        const char* expected;
    } cases[] = {
        {"A_M", "ack|"}, {"A_M?", "query|"}, {"SE A_P,101.3", "pressure|101.3"}, {"SE X,1", "se|X,1"}};
    for (const auto& c : cases) {
        const auto found = table.Find(c.line);
        ASSERT_TRUE(found) << c.line;
        (*found->first)(state, found->second);
        EXPECT_EQ(seen, c.expected);
    }
    EXPECT_FALSE(table.Find("A_MX")); // a word matches a longer line only when it ends in a blank or comma
    // "B" fails because no word starts it at all.
    EXPECT_FALSE(table.Find("B"));
}

// A client on the simulated monitor's line.
class SimulatedMonitorTest : public ::testing::Test {
protected:
    void SetUp() override {
        monitor.Start();
        ASSERT_TRUE(port.Open(monitor.DevicePath()));
        ASSERT_TRUE(port.Apply(SerialSettings{}));
    }

    void Send(const std::string& text) { port.Write(text.data(), text.size(), milliseconds(2000)); }

    // Everything that arrives within total, ending once the line has been quiet for quiet.
    std::string Receive(milliseconds quiet = milliseconds(300), milliseconds total = milliseconds(5000)) {
        char buffer[512];
        // Reads at most 512 bytes, so a longer reply needs another Receive. Only the result.count
        // bytes actually read become the string.
        const auto result = port.Read(buffer, sizeof buffer, quiet, total);
        return std::string(buffer, result.count);
    }

    SimulatedMonitor monitor;
    SerialPort port;
};

TEST_F(SimulatedMonitorTest, AnswersCommandLinesAndRecordsThem) {
    // The blank lines around the command are not recorded as lines, but ReceivedBytes keeps every
    // byte, as the check on the next lines shows. Each reply ends in "\r\n\n".
    Send("\nID?\n\n");
    EXPECT_EQ(Receive(), "Z&W Tarn\r\n\n");
    Send("*IDN?\n");
    EXPECT_EQ(Receive(), "Z&W,1412,T0001234,VP2x3\r\n\n");
    // An unknown command gets no reply, so the test waits for the three recorded lines instead of
    // reading. The line ends up in state.refused.
    Send("NO_SUCH\n");
    ASSERT_TRUE(monitor.WaitForLines(3, milliseconds(5000)));
    EXPECT_EQ(monitor.ReceivedLines(), (std::vector<std::string>{"ID?", "*IDN?", "NO_SUCH"}));
    EXPECT_EQ(monitor.ReceivedBytes(), "\nID?\n\n*IDN?\nNO_SUCH\n");
    EXPECT_EQ(monitor.WithState([](MonitorState& state) { return state.refused; }),
              std::vector<std::string>{"NO_SUCH"});
}

TEST_F(SimulatedMonitorTest, FaultsApplyToTheNextRepliesInOrder) {
    // The faults are queued. Each one is used up by the next reply in the order it was injected,
    // so the fifth ID? finds the queue empty and gets the plain reply.
    monitor.InjectFault(SimFault::Silent());
    monitor.InjectFault(SimFault::GarbageText("%%junk%%"));
    monitor.InjectFault(SimFault::Before("", 5));
    monitor.InjectFault(SimFault::BadCharacter());
    const struct {
        const char* name;
        std::string expected;
    } replies[] = {{"silence", ""},
                   {"garbage", "%%junk%%"},
                   {"burst", "#####Z&W Tarn\r\n\n"},
                   {"line error", "\xBFZ&W Tarn\r\n\n"},
                   {"fault-free again", "Z&W Tarn\r\n\n"}};
    for (const auto& reply : replies) {
        Send("ID?\n");
        // An expected silence gets a total of only 300 ms, so the test does not wait the full five
        // seconds for nothing.
        EXPECT_EQ(Receive(milliseconds(300), milliseconds(reply.expected.empty() ? 300 : 5000)),
                  reply.expected)
            << reply.name;
    }
}

TEST_F(SimulatedMonitorTest, SlowReplyComesAfterItsDelay) {
    monitor.InjectFault(SimFault::Slow(milliseconds(700)));
    const auto start = Clock::now(); // the delay begins once the monitor has read the line
    Send("ID?\n");
    // The reply's first character comes after the delay, the rest of the reply with it.
    char first = 0;
    // Reads a single byte with up to 5 s in all, so the delay is measured at the reply's first
    // character.
    ASSERT_EQ(port.Read(&first, 1, milliseconds(300), milliseconds(5000)).count, 1u);
    EXPECT_GE(Clock::now() - start, milliseconds(700));
    EXPECT_EQ(first + Receive(), "Z&W Tarn\r\n\n");
}

TEST_F(SimulatedMonitorTest, LastingFaultHoldsUntilCleared) {
    // Silent(-1) is not used up by replies. Each of the three reads below times out empty after
    // 150 ms, until ClearFaults removes the fault.
    monitor.InjectFault(SimFault::Silent(-1));
    for (int i = 0; i < 3; ++i) {
        Send("ID?\n");
        EXPECT_EQ(Receive(milliseconds(150), milliseconds(150)), "");
    }
    monitor.ClearFaults();
    Send("ID?\n");
    EXPECT_EQ(Receive(), "Z&W Tarn\r\n\n");
}

// Switched off, the monitor takes nothing and answers nothing; switched on again it measures on,
// and only its next sample reports the power failure. Switched off for a line, it is on again for
// the line after it.
TEST_F(SimulatedMonitorTest, APowerFailureIsReportedByTheFirstSampleAfterIt) {
    // Set once before the loop, so both outages start from the same execution state and the same 1
    // ms sample period.
    monitor.WithState([](MonitorState& state) {
        state.executionState = 8;
        state.samplePeriodMs = 1;
    });
    const struct {
        const char* name;
        std::function<void()> outage;
    } outages[] = {{"off and on",
                    [&] {
                        monitor.SwitchPower(false);
                        monitor.SwitchPower(true);
                    }},
                   {"off for one line", [&] {
                        monitor.SwitchOffFor(1);
                        Send("ID?\n"); // dropped: its reply would come before the next one
                    }}};
    for (const auto& outage : outages) {
        SCOPED_TRACE(outage.name);
        // Cleared for each outage, so ReceivedLines holds only the four query lines sent after it.
        // The ID? sent while the monitor is off never shows up there.
        monitor.ClearReceived();
        outage.outage();
        std::vector<std::string> flags;
        for (int i = 0; i < 2; ++i) {
            Send("CO_SRQ? 1,MEM\n");
            EXPECT_EQ(Receive(milliseconds(50)), "1\r\n\n");
            Send("O_SP_C? SA_DA,AL\n");
            const std::string line = Receive(milliseconds(50));
            // The flag is the two characters after the comma found at ",R". For example,
            // "...,R1..." gives "R1". The first sample after the outage must give R1, the second
            // R0.
            const std::size_t at = line.find(",R");
            ASSERT_NE(at, std::string::npos) << line;
            flags.push_back(line.substr(at + 1, 2));
        }
        EXPECT_EQ(flags, (std::vector<std::string>{"R1", "R0"}));
        EXPECT_EQ(monitor.ReceivedLines(), (std::vector<std::string>{"CO_SRQ? 1,MEM", "O_SP_C? SA_DA,AL",
                                                                     "CO_SRQ? 1,MEM", "O_SP_C? SA_DA,AL"}));
        // The outage leaves the execution state as set before the loop: the monitor measures on.
        EXPECT_EQ(monitor.WithState([](MonitorState& state) { return state.executionState; }), 8);
    }
}

// Frozen, the monitor leaves what is sent in the line; resumed, it has answered every line that
// waited, in order, by the time Resume returns, and then answers as before.
TEST_F(SimulatedMonitorTest, AFrozenMonitorAnswersWhatWaitedWhenResumed) {
    // While frozen, the three lines stay unread in the line. After Resume the recorded lines can
    // be checked without waiting, and the three replies are already queued, in order, for one
    // Receive.
    monitor.Freeze();
    Send("\nID?\n\nEX_S?\n\nID?\n\n");
    EXPECT_TRUE(monitor.ReceivedLines().empty());
    monitor.Resume();
    EXPECT_EQ(monitor.ReceivedLines(), (std::vector<std::string>{"ID?", "EX_S?", "ID?"}));
    EXPECT_EQ(Receive(), "Z&W Tarn\r\n\n0\r\n\nZ&W Tarn\r\n\n");
    Send("*IDN?\n");
    EXPECT_EQ(Receive(), "Z&W,1412,T0001234,VP2x3\r\n\n");
}

TEST_F(SimulatedMonitorTest, HandlersCanBeAddedAsData) {
    // The word ends in a blank, so "PING 7" passes "7" as its arguments. The reply also takes the
    // serial number from the monitor's state.
    monitor.AddCommand("PING ",
                       [](MonitorState& state, std::string_view arguments) -> std::optional<SimReply> {
                           return SimReply{"PONG " + std::string(arguments) + " " + state.serialNumber};
                       });
    Send("PING 7\n");
    EXPECT_EQ(Receive(), "PONG 7 T0001234\r\n\n");
}

// MONITOR_SIM_PROGRAM is a macro holding the simulator's path. The child process sends its
// standard output into the pipe and then replaces itself with the program. If execl fails,
// _exit(127) ends the child without returning into the test.
TEST(MonitorSimProgramTest, PrintsItsDevicePathAndAnswersThere) {
    const std::string program = MONITOR_SIM_PROGRAM;

    int output[2];
    ASSERT_EQ(pipe(output), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        dup2(output[1], STDOUT_FILENO);
        close(output[0]);
        close(output[1]);
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(output[1]);
    // The unique_ptr closes the pipe's read end through fclose when the test ends, on every path.
    std::unique_ptr<FILE, int (*)(FILE*)> stream(fdopen(output[0], "r"), fclose);
    char line[256] = {};
    ASSERT_NE(fgets(line, sizeof line, stream.get()), nullptr);
    std::string path(line);
    // Strips the trailing line feeds. If the line held nothing but line feeds, find_last_not_of
    // would return npos, and npos + 1 wraps to 0, erasing the whole string.
    path.erase(path.find_last_not_of('\n') + 1);
    // rfind starting at position 0 tests only whether the path begins with "/dev/pts/".
    EXPECT_EQ(path.rfind("/dev/pts/", 0), 0U) << path;

    SerialPort port;
    ASSERT_TRUE(port.Open(path));
    ASSERT_TRUE(port.Apply(SerialSettings{}));
    port.Write("ID?\n", 4, milliseconds(2000));
    char reply[64];
    const auto result = port.Read(reply, sizeof reply, milliseconds(300), milliseconds(5000));
    EXPECT_EQ(std::string(reply, result.count), "Z&W Tarn\r\n\n");
    port.Close();

    // SIGTERM must make the program exit normally with status 0. A death by the signal itself
    // would fail WIFEXITED.
    kill(child, SIGTERM);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

} // namespace
