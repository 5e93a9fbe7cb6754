/*
 * The object and its loop thread share one State through a shared_ptr, so the state outlives the
 * object when the destructor runs on the timer thread and detaches it. Start, Stop and the
 * destructor change the state under the mutex and then notify. The loop waits for the next
 * deadline or a change.
 */
#include "TimerThread.h"

#include <condition_variable>
#include <mutex>

struct TimerThread::State {
    std::mutex mutex;
    std::condition_variable changed;
    bool running = false;
    bool shutdown = false;
    unsigned generation = 0; // a new schedule (Start or Stop) invalidates the pending deadline
    std::chrono::steady_clock::duration period{};
    std::chrono::steady_clock::time_point nextTick{};
    std::shared_ptr<const Tick> tick;
};

TimerThread::TimerThread() : state_(std::make_shared<State>()) {}

TimerThread::~TimerThread() {
    {
        const std::lock_guard lock(state_->mutex);
        state_->shutdown = true;
        state_->running = false;
        state_->tick.reset();
    }
    state_->changed.notify_all();
    if (!thread_.joinable()) {
        return;
    }
    if (thread_.get_id() == std::this_thread::get_id()) {
        thread_.detach(); // the loop holds its own reference to the state and ends after this tick
    } else {
        thread_.join();
    }
}

TimerCapabilities TimerThread::Capabilities() {
    return {std::chrono::milliseconds(1), std::chrono::milliseconds(1000000)};
}

void TimerThread::Start(std::chrono::milliseconds period, Tick tick) {
    {
        const std::lock_guard lock(state_->mutex);
        state_->period = period;
        state_->nextTick = std::chrono::steady_clock::now() + period;
        state_->tick = std::make_shared<const Tick>(std::move(tick));
        state_->running = true;
        ++state_->generation;
        if (!thread_.joinable()) {
            thread_ = std::thread(&TimerThread::Loop, state_);
        }
    }
    state_->changed.notify_all();
}

void TimerThread::Stop() {
    {
        const std::lock_guard lock(state_->mutex);
        state_->running = false;
        state_->tick.reset();
        ++state_->generation;
    }
    state_->changed.notify_all();
}

bool TimerThread::IsRunning() const {
    const std::lock_guard lock(state_->mutex);
    return state_->running;
}

void TimerThread::Loop(const std::shared_ptr<State>& state) {
    std::unique_lock lock(state->mutex);
    while (!state->shutdown) {
        if (!state->running) {
            state->changed.wait(lock);
            continue;
        }
        const unsigned generation = state->generation;
        // True when woken by shutdown or a new schedule, false when the deadline passed with the
        // schedule unchanged; only the latter runs a tick.
        const bool rescheduled = state->changed.wait_until(
            lock, state->nextTick, [&] { return state->shutdown || state->generation != generation; });
        if (rescheduled) {
            continue;
        }
        const auto now = std::chrono::steady_clock::now();
        // With a 10 ms period, a tick woken at 100 sets the next to 110; if it runs until 125, the
        // loop wakes at once, and since 120 is also past, the following tick is set to 135 and 120
        // is dropped.
        state->nextTick += state->period;
        if (state->nextTick <= now) {
            state->nextTick = now + state->period;
        }
        // The copy keeps this tick alive through the call if Stop or Start releases state->tick
        // meanwhile. Unlocking lets the tick call Start or Stop without deadlock.
        const std::shared_ptr<const Tick> tick = state->tick;
        lock.unlock();
        (*tick)();
        lock.lock();
    }
}
