#pragma once

#include "FixedString.h"

#include <cstddef>
#include <vector>

class BoundCommand;
class MonitorProtocol;

// Runs bound commands one at a time on the worker thread and makes the protocol robust:
// after a communication failure the monitor is identified again before the next try, a
// command is tried at most three times, and a pending monitor message repeats the commands
// run since the list was last cleared.
//
// One runner exists per monitor model (so one per program); only the worker thread uses it.
class CommandRunner {
public:
    static constexpr int MaxTries = 3;
    static constexpr int MaxTryAgain = 3;

    explicit CommandRunner(MonitorProtocol& protocol) : protocol_(protocol) {}
    CommandRunner(const CommandRunner&) = delete;
    CommandRunner& operator=(const CommandRunner&) = delete;

    // Notes the command in the runner's list, then runs it.
    void RunCommand(BoundCommand& command);
    // Runs the command with the retry rules: a communication failure sets the re-identify
    // flag and tries again (DeviceTarnException after the third failure); a
    // TryAgainException replays the runner's list, and the third one since the counter was
    // last reset throws DeviceTarnException. Other exceptions leave unchanged.
    void Run(BoundCommand& command);
    // Runs every command of the runner's list again, in order.
    void Replay();
    // Asks for a pending message; when there is one, reads it into the text, acknowledges it
    // and throws TryAgainException.
    void CheckMessage(LinkBuffer& messageText);
    // Empties the runner's list (the commands belong to their transactions).
    void ClearRunnerList();

    int TryAgainCount() const { return tryAgainCount_; }
    bool ReidentifyPending() const { return reidentify_ != 0; }

private:
    void Reidentify();
    void RunTemporary(BoundCommand&& command);

    MonitorProtocol& protocol_;
    int reidentify_ = 0;
    bool reidentifying_ = false;      // the handshake's message check is running
    std::vector<BoundCommand*> list_; // run order; not owned
    std::size_t replayPosition_ = 0;  // shared by nested replays, as the list's own position
    int tryAgainCount_ = 0;           // every TryAgainException since it last reached the limit
};
