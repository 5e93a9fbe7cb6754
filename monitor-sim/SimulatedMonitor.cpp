/*
 * Runs the simulated monitor over a pseudo-terminal. A poll loop watches the master side and a
 * wake-up eventfd, then splits the bytes it reads into LF-ended lines. Each line is dispatched
 * through the command table, and the composed reply is written back. lineMutex_ guards against
 * Freeze and Resume, mutex_ guards the state and the received data, and writeMutex_ keeps each
 * write whole.
 */
#include "SimulatedMonitor.h"

#include "SimCalibrationCommands.h"
#include "SimCommandSet.h"
#include "SimFilterInformation.h"
#include "SimOfflineCommands.h"

#include <cerrno>
#include <poll.h>
#include <sys/eventfd.h>
#include <system_error>
#include <unistd.h>
#include <utility>

SimulatedMonitor::SimulatedMonitor() {
    wakeFd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wakeFd_ < 0) {
        throw std::system_error(errno, std::generic_category(), "eventfd");
    }
    AddMonitorCommands(commands_);
    AddOfflineCommands(commands_);
    AddSequenceCommands(commands_);
    AddCalibrationCommands(commands_);
    FillFactorySettings(state_);
    // Filter information is filled after the factory settings and keeps the values already
    // present.
    FillFilterInformation(state_);
}

SimulatedMonitor::~SimulatedMonitor() {
    // The thread must end before the eventfd it polls is closed.
    Stop();
    ::close(wakeFd_);
}

void SimulatedMonitor::Start() {
    if (thread_.joinable()) {
        return;
    }
    stopRequested_ = false;
    thread_ = std::thread([this] { Run(); });
}

void SimulatedMonitor::Stop() {
    stopRequested_ = true;
    WakeUp();
    // When Stop is called on the monitor's own thread, the join is skipped, since a thread cannot
    // join itself.
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) {
        thread_.join();
    }
}

void SimulatedMonitor::WakeUp() {
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(wakeFd_, &one, sizeof one);
}

void SimulatedMonitor::Run() {
    while (!stopRequested_) {
        // While frozen the line is not watched: only a wake-up ends the wait.
        pollfd entries[2] = {{frozen_ ? -1 : terminal_.MasterFd(), POLLIN, 0}, {wakeFd_, POLLIN, 0}};
        if (poll(entries, 2, -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            return;
        }
        // A wake-up is handled first: the loop drains the counter and starts over, which rechecks
        // stopRequested_ and rebuilds the poll set from the current frozen_.
        if ((entries[1].revents & POLLIN) != 0) {
            std::uint64_t count = 0;
            [[maybe_unused]] const ssize_t drained = ::read(wakeFd_, &count, sizeof count);
            continue;
        }
        if ((entries[0].revents & POLLIN) == 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10)); // hang-up: nothing to read
            continue;
        }
        // frozen_ is read again under the lock because Freeze may have set it after poll returned.
        std::lock_guard hold(lineMutex_);
        if (!frozen_) {
            AnswerWaitingInput();
        }
    }
}

bool SimulatedMonitor::AnswerWaitingInput() {
    pollfd entry{terminal_.MasterFd(), POLLIN, 0};
    // The zero timeout makes this a check rather than a wait, so Resume's loop ends as soon as the
    // line is empty.
    if (poll(&entry, 1, 0) <= 0 || (entry.revents & POLLIN) == 0) {
        return false;
    }
    char chunk[512];
    const ssize_t received = ::read(terminal_.MasterFd(), chunk, sizeof chunk);
    if (received <= 0) {
        return false;
    }
    HandleInput(std::string_view(chunk, static_cast<std::size_t>(received)));
    return true;
}

void SimulatedMonitor::Freeze() {
    std::lock_guard hold(lineMutex_);
    // Taking lineMutex_ waits for any answer in progress, so the freeze begins between chunks.
    frozen_ = true;
}

void SimulatedMonitor::Resume() {
    {
        std::lock_guard hold(lineMutex_);
        // Waiting lines are answered on the caller's thread before frozen_ clears.
        while (AnswerWaitingInput()) {
        }
        frozen_ = false;
    }
    WakeUp();
}

void SimulatedMonitor::HandleInput(std::string_view bytes) {
    for (const char c : bytes) {
        // The lock is taken per byte and released before any delay or write, so WithState and the
        // queries are not held up by a slow reply.
        std::unique_lock lock(mutex_);
        if (state_.poweredOff) {
            DropWhileOff(c);
            continue;
        }
        // Bytes dropped while off never reach bytes_; a CR sent before the LF stays part of the
        // line.
        bytes_ += c;
        if (c != '\n') {
            partialLine_ += c;
            continue;
        }
        const std::string line = std::move(partialLine_);
        partialLine_.clear();
        if (line.empty()) {
            continue;
        }
        lines_.push_back(line);
        // Waiters are woken before the line is handled, so WaitForLines can return before the
        // reply is written.
        received_.notify_all();
        Output output = HandleLine(line);
        lock.unlock();
        if (output.delay.count() > 0) {
            std::this_thread::sleep_for(output.delay);
        }
        if (!output.bytes.empty()) {
            WriteAll(output.bytes);
        }
    }
}

void SimulatedMonitor::DropWhileOff(char c) {
    // A line begun before the monitor went off goes with the rest of it.
    droppingLine_ = droppingLine_ || !partialLine_.empty() || c != '\n';
    partialLine_.clear();
    // After SwitchOffFor(2), the lines A, B and C are handled this way: A and B are dropped, B's
    // LF brings the count to 0 and powers the monitor on, and C is answered.
    if (c == '\n' && std::exchange(droppingLine_, false) && state_.linesUntilPowerOn > 0 &&
        --state_.linesUntilPowerOn == 0) {
        state_.poweredOff = false;
        state_.powerFailed = true;
    }
}

SimulatedMonitor::Output SimulatedMonitor::HandleLine(const std::string& line) {
    const auto found = commands_.Find(line);
    if (!found) {
        state_.refused.push_back(line);
        state_.enabledCode.reset();
        return {};
    }
    const std::optional<SimReply> reply = (*found->first)(state_, found->second);
    // A write-enabling line holds for the one line after it.
    if (!line.starts_with("E_C ")) {
        state_.enabledCode.reset();
    }
    // A handler that returns no reply sends nothing and uses up no fault.
    if (!reply) {
        return {};
    }
    return Compose(*reply);
}

SimulatedMonitor::Output SimulatedMonitor::Compose(const SimReply& reply) {
    Output output{reply.text + (reply.addTerminator ? "\r\n\n" : ""), {}};
    if (faults_.empty()) {
        return output;
    }
    SimFault& fault = faults_.front();
    switch (fault.kind) {
    case SimFault::Silence:
        output.bytes.clear();
        break;
    case SimFault::Garbage:
        output.bytes = fault.text.empty() ? std::string("#?%&*!x") : fault.text;
        break;
    case SimFault::LineError:
        output.bytes.insert(output.bytes.begin(), static_cast<char>(0xBF));
        break;
    case SimFault::SlowReply:
        output.delay = fault.delay;
        break;
    case SimFault::Burst:
        output.bytes.insert(0, fault.text.empty() ? std::string(fault.size, '#') : fault.text);
        break;
    }
    // A fault whose replies count is 0 or less is never used up; otherwise it shapes that many
    // replies.
    if (fault.replies > 0 && --fault.replies == 0) {
        faults_.pop_front();
    }
    return output;
}

void SimulatedMonitor::WriteAll(std::string_view bytes) {
    std::lock_guard lock(writeMutex_);
    // Partial writes continue from where they stopped, and EINTR and EAGAIN retry at once; any
    // other error drops the rest.
    while (!bytes.empty()) {
        const ssize_t written = ::write(terminal_.MasterFd(), bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR || errno == EAGAIN) {
                continue;
            }
            return;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

void SimulatedMonitor::AddCommand(std::string word, CommandHandler handler) {
    std::lock_guard lock(mutex_);
    commands_.Add(std::move(word), std::move(handler));
}

void SimulatedMonitor::SwitchPower(bool on) {
    std::lock_guard lock(mutex_);
    if (on && state_.poweredOff) {
        state_.powerFailed = true;
    }
    state_.poweredOff = !on;
    // A pending SwitchOffFor count is cancelled so that it cannot switch the monitor on later.
    state_.linesUntilPowerOn = 0;
    droppingLine_ = false;
}

void SimulatedMonitor::SwitchOffFor(int lines) {
    if (lines < 1) {
        return;
    }
    std::lock_guard lock(mutex_);
    state_.poweredOff = true;
    state_.linesUntilPowerOn = lines;
    droppingLine_ = false;
}

void SimulatedMonitor::InjectFault(const SimFault& fault) {
    std::lock_guard lock(mutex_);
    faults_.push_back(fault);
}

void SimulatedMonitor::ClearFaults() {
    std::lock_guard lock(mutex_);
    faults_.clear();
}

void SimulatedMonitor::SendRaw(std::string_view bytes) {
    WriteAll(bytes);
}

std::vector<std::string> SimulatedMonitor::ReceivedLines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

std::string SimulatedMonitor::ReceivedBytes() const {
    std::lock_guard lock(mutex_);
    return bytes_;
}

void SimulatedMonitor::ClearReceived() {
    std::lock_guard lock(mutex_);
    lines_.clear();
    bytes_.clear();
}

bool SimulatedMonitor::WaitForLines(std::size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    // The predicate form rechecks after every wake-up, and it returns true at once when enough
    // lines are already there.
    return received_.wait_for(lock, timeout, [&] { return lines_.size() >= count; });
}
