#pragma once

// GUI timers fired by the test (header only: the programs link the communication code).

#include "GuiTimers.h"

#include <chrono>
#include <functional>
#include <map>
#include <utility>

// GUI timers that fire only when a test says so; they note the delays asked for.
class ManualGuiTimers final : public GuiTimers {
public:
    int SetTimer(std::chrono::milliseconds delay, std::function<void()> callback) override {
        const int id = nextId++;
        pending[id] = {delay, std::move(callback)};
        return id;
    }
    void KillTimer(int id) override { pending.erase(id); }

    // Runs the callback of the timer, which is then gone.
    void Fire(int id) {
        const std::function<void()> callback = std::move(pending.at(id).callback);
        pending.erase(id);
        callback();
    }

    struct Timer {
        std::chrono::milliseconds delay;
        std::function<void()> callback;
    };
    std::map<int, Timer> pending;
    int nextId = 1;
};

// The test's manual timers handed to an owner that keeps its timers (a monitor connection): the
// test fires them where it holds them.
class ManualGuiTimersHandle final : public GuiTimers {
public:
    explicit ManualGuiTimersHandle(ManualGuiTimers& timers) : timers_(timers) {}
    int SetTimer(std::chrono::milliseconds delay, std::function<void()> callback) override {
        return timers_.SetTimer(delay, std::move(callback));
    }
    void KillTimer(int id) override { timers_.KillTimer(id); }

private:
    ManualGuiTimers& timers_;
};
