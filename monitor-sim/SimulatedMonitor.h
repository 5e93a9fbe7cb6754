#pragma once

#include "CommandTable.h"
#include "MonitorState.h"
#include "PseudoTerminal.h"
#include "SimFault.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// The gas monitor at the other end of a pseudo-terminal. It reads command lines ending in
// LF, hands each to the handler of its command word and writes the reply. Runs on its own
// thread (Start) or on the caller's (Run). Every public operation may be called from any thread.
class SimulatedMonitor {
public:
    SimulatedMonitor(); // opens the pseudo-terminal and registers the monitor's commands
    ~SimulatedMonitor();
    SimulatedMonitor(const SimulatedMonitor&) = delete;
    SimulatedMonitor& operator=(const SimulatedMonitor&) = delete;

    // The device a serial link opens to reach this monitor.
    const std::string& DevicePath() const { return terminal_.DevicePath(); }
    // The settings the line has now, as the link at the other end set them.
    termios LineSettings() const { return terminal_.LineSettings(); }

    void Start(); // answers on a thread of its own
    void Stop();  // ends Start's thread or a Run on another thread
    void Run();   // answers on the calling thread until Stop

    // Adds a command or replaces the handler of an existing one.
    void AddCommand(std::string word, CommandHandler handler);

    // Calls f with the monitor's state under the monitor's lock.
    template <typename F> decltype(auto) WithState(F&& f) {
        std::lock_guard lock(mutex_);
        return f(state_);
    }

    // Switches the monitor off (it drops what arrives and sends nothing) or on again.
    void SwitchPower(bool on);
    // Switches the monitor off until it has dropped that many command lines: it is on again for
    // the line after the last of them, however long the PC takes to send it.
    void SwitchOffFor(int lines);

    // Holds the monitor as a stopped process is held: it takes nothing from the line and answers
    // nothing, and what the PC sends meanwhile waits in the line. Resume takes every line that
    // waited and answers each in turn, as the process does when it goes on; it returns once those
    // answers are on the line, and the monitor then answers as before.
    void Freeze();
    void Resume();

    void InjectFault(const SimFault& fault); // applies to the next replies, in injection order
    void ClearFaults();

    // Writes characters onto the line as they stand, outside any reply.
    void SendRaw(std::string_view bytes);

    // The command lines received so far (without their LF; empty lines are skipped) and all
    // bytes received, as they came.
    std::vector<std::string> ReceivedLines() const;
    std::string ReceivedBytes() const;
    void ClearReceived();
    // Waits until at least count lines have been received; false when the time ran out.
    bool WaitForLines(std::size_t count, std::chrono::milliseconds timeout) const;

private:
    struct Output {
        std::string bytes;
        std::chrono::milliseconds delay{0};
    };

    // Reads a block of what waits in the line and answers it; false when nothing waited.
    bool AnswerWaitingInput();
    void WakeUp();
    void HandleInput(std::string_view bytes);
    void DropWhileOff(char c); // under mutex_
    Output HandleLine(const std::string& line);
    Output Compose(const SimReply& reply);
    void WriteAll(std::string_view bytes);

    PseudoTerminal terminal_;
    int wakeFd_ = -1;
    std::atomic<bool> stopRequested_{false};
    // Taken while input is read and answered, so that Freeze and Resume find no line half taken.
    std::mutex lineMutex_;
    std::atomic<bool> frozen_{false};
    std::thread thread_;

    mutable std::mutex mutex_;
    mutable std::condition_variable received_;
    MonitorState state_;
    CommandTable commands_;
    std::deque<SimFault> faults_;
    std::vector<std::string> lines_;
    std::string bytes_;
    std::string partialLine_;
    bool droppingLine_ = false; // a line that arrives while the monitor is off has begun

    std::mutex writeMutex_;
};
