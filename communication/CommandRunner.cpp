#include "CommandRunner.h"

#include "BoundCommand.h"
#include "Exceptions.h"
#include "MonitorProtocol.h"

void CommandRunner::RunCommand(BoundCommand& command) {
    list_.push_back(&command);
    Run(command);
}

void CommandRunner::Run(BoundCommand& command) {
    for (int tries = 0;;) {
        // The handshake's own message check runs through here as well: its failures are tried
        // again without another handshake inside this one.
        if (reidentify_ && !reidentifying_) {
            Reidentify();
        }
        try {
            command.Invoke();
            return;
        } catch (const CommException&) {
            reidentify_ = 1;
            if (++tries >= MaxTries) {
                throw DeviceTarnException();
            }
        } catch (const TryAgainException&) {
            if (++tryAgainCount_ >= MaxTryAgain) {
                tryAgainCount_ = 0;
                ClearRunnerList();
                throw DeviceTarnException();
            }
            Replay();
            return;
        }
    }
}

void CommandRunner::Reidentify() {
    protocol_.IdentifyMonitor(); // a failure leaves Run with the flag still set
    reidentify_ = 0;
    struct Reidentifying {
        explicit Reidentifying(bool& flag) : flag_(flag) { flag_ = true; }
        ~Reidentifying() { flag_ = false; }
        Reidentifying(const Reidentifying&) = delete;
        Reidentifying& operator=(const Reidentifying&) = delete;
        bool& flag_;
    } const reidentifying(reidentifying_);
    LinkBuffer dropped;
    try {
        CheckMessage(dropped); // a check that fails three times leaves with DeviceTarnException
    } catch (const TryAgainException&) {
        // the message was read and acknowledged; it is dropped
    }
}

void CommandRunner::Replay() {
    for (replayPosition_ = 0; replayPosition_ < list_.size();) {
        Run(*list_[replayPosition_++]);
    }
}

void CommandRunner::RunTemporary(BoundCommand&& command) {
    Run(command);
}

void CommandRunner::CheckMessage(LinkBuffer& messageText) {
    bool pending = false;
    RunTemporary(BoundCall([this, &pending] { protocol_.QueryMessage(pending); }));
    if (!pending) {
        return;
    }
    RunTemporary(BoundCall([this, &messageText] { protocol_.ReadMessage(messageText); }));
    RunTemporary(BoundCall([this] { protocol_.AcknowledgeMessage(); }));
    throw TryAgainException();
}

void CommandRunner::ClearRunnerList() {
    list_.clear();
    replayPosition_ = 0;
}
