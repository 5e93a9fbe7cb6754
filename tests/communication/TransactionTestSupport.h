#pragma once

// Test helpers for the transaction machinery: a recording hand-over, a recording completion
// target and transactions whose commands are test functions.

#include "CommandRunner.h"
#include "CompletionTarget.h"
#include "Exceptions.h"
#include "GasMonitorModel.h"
#include "GuiHandOver.h"
#include "MonitorProtocol.h"
#include "ProgressTransaction.h"
#include "SampleQueryHelper.h"
#include "SteppedTransaction.h"
#include "TransactionExecutor.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace transaction_test {

// Waits until the condition holds; false after the time limit (far beyond any loaded machine).
inline bool WaitUntil(const std::function<bool()>& condition,
                      std::chrono::milliseconds limit = std::chrono::seconds(60)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Counts the posted completion commands in place of the main window.
class RecordingHandOver final : public GuiHandOver {
public:
    void PostCommand(int commandId) override {
        const std::lock_guard lock(mutex_);
        lastCommand_ = commandId;
        ++posts_;
        posted_.notify_all();
    }
    int Posts() const {
        const std::lock_guard lock(mutex_);
        return posts_;
    }
    int LastCommand() const {
        const std::lock_guard lock(mutex_);
        return lastCommand_;
    }
    // Waits until more than `seen` commands were posted or the time limit passes.
    int WaitForPostsAbove(int seen, std::chrono::milliseconds limit) {
        std::unique_lock lock(mutex_);
        posted_.wait_for(lock, limit, [&] { return posts_ > seen; });
        return posts_;
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable posted_;
    int posts_ = 0;
    int lastCommand_ = 0;
};

// Records each completion on the GUI thread.
class RecordingTarget final : public CompletionTarget {
public:
    void OnComplete(Transaction& transaction) override {
        ++completions;
        if (transaction.IsCompleted()) {
            ++finalCompletions;
            finalAborted = transaction.IsAborted();
            finalState = transaction.GetState();
            if (onFinal) {
                onFinal(transaction);
            }
        } else if (onProgress) {
            onProgress(transaction);
        }
    }

    int completions = 0;
    int finalCompletions = 0;
    bool finalAborted = false;
    int finalState = -1;
    std::function<void(Transaction&)> onFinal;
    std::function<void(Transaction&)> onProgress;
};

// One command of a scripted transaction; owned by the transaction's command list.
struct ScriptCommand {
    std::function<void()> body;
};

// What a scripted transaction saw of its command release; outlives the transaction.
struct ReleaseRecord {
    std::atomic<int> releases{0};
    std::atomic<int> duringCommand{0};
    std::atomic<int> beforeFinish{0};
    std::atomic<std::thread::id> thread{};
};

// A link to no monitor: every exchange fails as a dead line does.
class DeadLink final : public DataLink {
public:
    void Open() override {}
    void Close() override {}
    void Read(LinkBuffer&) override { throw CommException(CommException::Read); }
    void Write(const LinkBuffer&) override { throw CommException(CommException::Write); }
    void DiscardInput() override {}
};

// What command transactions act on, without a monitor behind the protocol: for transactions
// whose commands are test functions.
struct TestCommandTargets {
    DeadLink link;
    MonitorProtocol protocol{link};
    GasMonitorModel model;
    SampleQueryHelper sampleQuery{protocol};
    CommandRunner runner{protocol};
    CommandTargets targets{protocol, model, sampleQuery, runner};
};

// Runs a script function and notes whether one is running.
inline std::function<void()> Tracked(const std::function<void()>& body, std::atomic<bool>& running) {
    return [body, &running] {
        running = true;
        try {
            body();
        } catch (...) {
            running = false;
            throw;
        }
        running = false;
    };
}

// Notes one release of a transaction's commands.
inline void NoteRelease(ReleaseRecord& record, bool commandRunning, int state) {
    ++record.releases;
    if (commandRunning) {
        ++record.duringCommand;
    }
    if (state != Transaction::Finished) {
        ++record.beforeFinish;
    }
    record.thread = std::this_thread::get_id();
}

// A stepped transaction whose commands run the given functions. It checks the promise the base makes to a
// command list: the commands are released once, after the transaction finished, and never while one of them
// runs.
class Scripted final : public SteppedTransaction {
public:
    Scripted(CompletionTarget& target, TransactionExecutor& executor,
             std::vector<std::function<void()>> script,
             std::shared_ptr<ReleaseRecord> record = std::make_shared<ReleaseRecord>())
        : SteppedTransaction(target, executor), script_(std::move(script)), record_(std::move(record)) {}

    const ReleaseRecord& Record() const { return *record_; }
    bool CommandRunning() const { return commandRunning_.load(); }

protected:
    void BuildCommands() override {
        for (const auto& body : script_) {
            commands_.push_back(std::make_unique<ScriptCommand>(ScriptCommand{body}));
        }
    }
    void RewindCommands() override { position_ = 0; }
    std::function<void()> TakeNextCommand() override {
        if (position_ >= commands_.size()) {
            return {};
        }
        ScriptCommand* command = commands_[position_++].get();
        return Tracked(command->body, commandRunning_);
    }
    int CommandCount() const override { return static_cast<int>(commands_.size()); }
    void ReleaseCommands() override {
        NoteRelease(*record_, commandRunning_, this->state_);
        commands_.clear();
    }

private:
    std::vector<std::function<void()>> script_;
    std::shared_ptr<ReleaseRecord> record_;
    std::vector<std::unique_ptr<ScriptCommand>> commands_;
    std::size_t position_ = 0;
    std::atomic<bool> commandRunning_{false};
};

// A progress transaction whose bound commands run the given functions through the runner of
// the targets; it checks the same promise about the release of its commands.
class ScriptedProgress final : public ProgressTransaction {
public:
    ScriptedProgress(CompletionTarget& target, TransactionExecutor& executor, const CommandTargets& targets,
                     std::vector<std::function<void()>> script,
                     std::shared_ptr<ReleaseRecord> record = std::make_shared<ReleaseRecord>())
        : ProgressTransaction(target, executor, targets), script_(std::move(script)),
          record_(std::move(record)) {}

    const ReleaseRecord& Record() const { return *record_; }
    bool CommandRunning() const { return commandRunning_.load(); }

protected:
    void BuildCommands() override {
        for (const auto& body : script_) {
            Commands().AddCommand(BindCall(Tracked(body, commandRunning_)));
        }
    }
    void ReleaseCommands() override {
        NoteRelease(*record_, commandRunning_, state_);
        ProgressTransaction::ReleaseCommands();
    }

private:
    std::vector<std::function<void()>> script_;
    std::shared_ptr<ReleaseRecord> record_;
    std::atomic<bool> commandRunning_{false};
};

// A transaction put back at the tail of the pending list, the way a sequence queues a sampling
// pass: each pass is one step that runs the pass function and leaves the pending list.
class RequeuedPass final : public Transaction {
public:
    RequeuedPass(CompletionTarget& target, TransactionExecutor& executor, std::function<void()> pass)
        : Transaction(target, executor), pass_(std::move(pass)) {}

    void Start() override {}
    void Step() override {
        const Lock lock = TakeLock();
        if (state_ != Queued || !busy_) {
            return;
        }
        pass_();
        busy_ = false;
        RemoveFromPending();
    }
    // Queues a pass unless one is queued or running (from any thread).
    void Requeue() {
        const Lock lock = TakeLock();
        if (state_ != Finished && !busy_) {
            busy_ = true;
            EnqueueAtTail();
        }
    }
    void OnTick() { Requeue(); }

private:
    std::function<void()> pass_;
    bool busy_ = false; // guarded by the lock
};

} // namespace transaction_test
