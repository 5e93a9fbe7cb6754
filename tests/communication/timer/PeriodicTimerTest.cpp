/*
 * Tests PeriodicTimer: the requested resolution is clamped to the given capabilities, and setup or
 * start failures raise Win32Error with fixed texts. The test's Ticking owner binds its tick
 * through a TimerCallback holding a weak pointer, counts ticks under its mutex, and lets tests
 * wait for a count. The other cases stop the timer while the owner's lock blocks a tick, which
 * allows at most one more tick, and drop the owner's last reference from inside its own tick.
 */
#include "PeriodicTimer.h"

#include "Exceptions.h"

#include <atomic>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>

namespace {

using namespace std::chrono_literals;

struct ResolutionCase {
    const char* name;
    std::chrono::milliseconds requested;
    TimerCapabilities capabilities;
    std::chrono::milliseconds expected;
};

// Gives googletest the case name to print in failure output.
void PrintTo(const ResolutionCase& c, std::ostream* os) {
    *os << c.name;
}

class PeriodicTimerResolution : public ::testing::TestWithParam<ResolutionCase> {};

TEST_P(PeriodicTimerResolution, IsTheRequestClampedToTheCapabilities) {
    const PeriodicTimer timer(GetParam().requested, GetParam().capabilities);
    EXPECT_EQ(timer.GetResolution(), GetParam().expected);
    EXPECT_FALSE(timer.IsRunning());
}

// A 100 ms request with a 50 ms maximum gives 50 ms, and with a 200 ms minimum gives 200 ms. The
// sampling resolution with the timer thread's capabilities is expected to be 100 ms.
INSTANTIATE_TEST_SUITE_P(Clamping, PeriodicTimerResolution,
                         ::testing::Values(ResolutionCase{"Ours", kSamplingTimerResolution,
                                                          TimerThread::Capabilities(), 100ms},
                                           ResolutionCase{"AboveMaximum", 100ms, {1ms, 50ms}, 50ms},
                                           ResolutionCase{"BelowMinimum", 100ms, {200ms, 1000ms}, 200ms}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PeriodicTimerTest, FailsWithTheSystemTexts) {
    try {
        // A zero minimum in the capabilities is expected to fail construction.
        PeriodicTimer timer(100ms, {0ms, 50ms});
        FAIL() << "no capabilities, no timer";
    } catch (const Win32Error& error) {
        EXPECT_EQ(error.Text(), "Unable to get timer capabilites");
    }
    PeriodicTimer timer(100ms, {1ms, 5000ms});
    struct Nothing final : TimerTarget {
        void Invoke() override {}
    };
    try {
        // 6000 ms is past the 5000 ms maximum, so Start throws and the timer stays stopped.
        timer.Start(6000ms, std::make_shared<Nothing>());
        FAIL() << "a period beyond the capabilities starts nothing";
    } catch (const Win32Error& error) {
        EXPECT_EQ(error.Text(), "Unable to start periodic timer");
    }
    EXPECT_FALSE(timer.IsRunning());
}

// A transaction-like owner of a periodic timer whose tick is bound to it.
class Ticking : public std::enable_shared_from_this<Ticking> {
public:
    void StartTicking(std::chrono::milliseconds period) {
        // The callback holds only a weak pointer, so the timer does not keep its owner alive.
        timer.Start(period, std::make_shared<TimerCallback<Ticking>>(weak_from_this(), &Ticking::OnTick));
    }
    void OnTick() {
        // The lock covers the count, the hook and the notify, so WaitFor sees each tick whole.
        const std::lock_guard lock(mutex);
        ++ticks;
        if (onTick) {
            onTick();
        }
        ticked.notify_all();
    }
    bool WaitFor(int count) {
        std::unique_lock lock(mutex);
        // The 60 s limit returns false instead of hanging if ticks stop.
        return ticked.wait_for(lock, 60s, [&] { return ticks >= count; });
    }

    PeriodicTimer timer{kSamplingTimerResolution};
    std::mutex mutex;
    std::condition_variable ticked;
    int ticks = 0;
    std::function<void()> onTick;
};

TEST(PeriodicTimerTest, CallsTheBoundOperationOnEachTick) {
    auto owner = std::make_shared<Ticking>();
    owner->StartTicking(5ms);
    EXPECT_TRUE(owner->timer.IsRunning());
    EXPECT_TRUE(owner->WaitFor(3));
    owner->timer.Stop();
    EXPECT_FALSE(owner->timer.IsRunning());
}

TEST(PeriodicTimerTest, StopsWhileHoldingTheLockThatAWaitingTickNeeds) {
    auto owner = std::make_shared<Ticking>();
    owner->StartTicking(1ms);
    ASSERT_TRUE(owner->WaitFor(1));
    std::unique_lock lock(owner->mutex); // as a transaction stops its timer under its own lock
    // Read under the lock, so no tick can change it in between.
    const int ticksBefore = owner->ticks;
    std::this_thread::sleep_for(20ms); // a tick now waits for the lock
    // Stop must return while a tick may be blocked on the held lock; waiting for that tick here
    // would deadlock.
    owner->timer.Stop();
    lock.unlock();
    // A second Stop, after the lock is released, is expected to be harmless.
    owner->timer.Stop();
    std::this_thread::sleep_for(20ms);
    lock.lock();
    EXPECT_LE(owner->ticks, ticksBefore + 1) << "only the tick that had begun may still finish";
}

TEST(PeriodicTimerTest, OwnerMayGoAwayFromInsideItsTick) {
    auto owner = std::make_shared<Ticking>();
    const std::weak_ptr<Ticking> watched = owner;
    std::mutex handOff;
    std::shared_ptr<Ticking> kept = owner;
    // The handOff mutex orders the reset against the test thread, which still holds kept until the
    // tick takes it.
    owner->onTick = [&] {
        const std::lock_guard lock(handOff);
        kept.reset(); // the tick's own reference becomes the last one
    };
    owner->StartTicking(1ms);
    // After this, kept and the tick's own reference are the only holders, so the owner, and with
    // it its timer, is destroyed on the tick's thread.
    owner.reset();
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    // Polls for up to 60 s, because the owner goes away only when a tick runs.
    while (!watched.expired() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_TRUE(watched.expired());
}

} // namespace
