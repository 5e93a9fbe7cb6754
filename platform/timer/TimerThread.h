#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

// What the timer thread can time: the shortest and the longest period it accepts.
struct TimerCapabilities {
    std::chrono::milliseconds minPeriod;
    std::chrono::milliseconds maxPeriod;
};

// A thread of its own that calls a function periodically, timed on the steady clock.
//
// Ticks fall at start + n * period; when a tick ran so long that the next one is already
// overdue by a whole period, the missed ticks are dropped instead of bunched together.
// Start and Stop may be called from any thread, also from inside a tick. After Stop returns
// no new tick begins; a tick that is already running on the timer thread runs to its end.
// The destructor waits for such a tick, except when it runs on the timer thread itself
// (the tick dropped the last owner of the timer), where the thread ends on its own.
class TimerThread {
public:
    using Tick = std::function<void()>;

    TimerThread();
    ~TimerThread();
    TimerThread(const TimerThread&) = delete;
    TimerThread& operator=(const TimerThread&) = delete;

    static TimerCapabilities Capabilities();

    // Starts ticking with the period, the first tick one period from now; replaces a
    // running schedule. Throws std::system_error when the thread cannot be made.
    void Start(std::chrono::milliseconds period, Tick tick);
    void Stop();
    bool IsRunning() const;

private:
    struct State;
    static void Loop(const std::shared_ptr<State>& state);

    std::shared_ptr<State> state_;
    std::thread thread_;
};
