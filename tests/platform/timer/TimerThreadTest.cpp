/*
 * Tests TimerThread. Callbacks run at the given interval on a thread other than the caller's, Stop
 * ends the ticking, and a stopped timer can start again. A tick may also stop or destroy its own
 * timer. TickCounter keeps its count and the ticking thread's id under one mutex and wakes waiters
 * on each tick.
 */
#include "TimerThread.h"

#include <atomic>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>

namespace {

using namespace std::chrono_literals;

// Counts ticks and lets the test wait for a number of them.
class TickCounter {
public:
    void Tick() {
        const std::lock_guard lock(mutex_);
        ++ticks_;
        thread_ = std::this_thread::get_id();
        ticked_.notify_all();
    }
    bool WaitFor(int ticks) {
        std::unique_lock lock(mutex_);
        // Waits at most 60 seconds, so a timer that never ticks fails the test instead of hanging
        // it.
        return ticked_.wait_for(lock, 60s, [&] { return ticks_ >= ticks; });
    }
    int Ticks() {
        const std::lock_guard lock(mutex_);
        return ticks_;
    }
    std::thread::id Thread() {
        const std::lock_guard lock(mutex_);
        return thread_;
    }

private:
    std::mutex mutex_;
    std::condition_variable ticked_;
    int ticks_ = 0;
    std::thread::id thread_;
};

TEST(TimerThreadTest, TicksRepeatedlyOnItsOwnThreadUntilStopped) {
    TickCounter counter;
    TimerThread timer;
    timer.Start(5ms, [&] { counter.Tick(); });
    EXPECT_TRUE(timer.IsRunning());
    ASSERT_TRUE(counter.WaitFor(3));
    EXPECT_NE(counter.Thread(), std::this_thread::get_id());

    timer.Stop();
    EXPECT_FALSE(timer.IsRunning());
    const int ticksAtStop = counter.Ticks();
    std::this_thread::sleep_for(50ms); // gives a wrongly running timer the chance to tick
    // No tick may land after Stop returns, so the count taken at that point must hold through the
    // sleep.
    EXPECT_EQ(counter.Ticks(), ticksAtStop);

    timer.Start(5ms, [&] { counter.Tick(); });
    EXPECT_TRUE(counter.WaitFor(ticksAtStop + 2)) << "a stopped timer starts again";
}

TEST(TimerThreadTest, TickMayStopItsOwnTimer) {
    TickCounter counter;
    TimerThread timer;
    timer.Start(1ms, [&] {
        counter.Tick();
        timer.Stop();
    });
    ASSERT_TRUE(counter.WaitFor(1));
    std::this_thread::sleep_for(30ms);
    // Stop called from inside the tick must take effect: the count stays at the single tick.
    EXPECT_EQ(counter.Ticks(), 1);
}

TEST(TimerThreadTest, TickMayDestroyItsOwnTimer) {
    std::mutex mutex;
    std::condition_variable gone;
    bool destroyed = false;
    auto timer = std::make_unique<TimerThread>();
    std::unique_lock lock(mutex); // the tick waits until Start has returned
    timer->Start(1ms, [&] {
        const std::lock_guard tickLock(mutex);
        timer.reset(); // the tick drops the last owner of its timer
        destroyed = true;
        gone.notify_all();
    });
    // wait_for releases the mutex, which lets the blocked tick run. The tick then destroys the
    // timer from its own thread, and the test passes only if that call returns and the flag gets
    // set.
    EXPECT_TRUE(gone.wait_for(lock, 60s, [&] { return destroyed; }));
}

} // namespace
