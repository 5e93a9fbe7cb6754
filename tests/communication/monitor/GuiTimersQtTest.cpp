/*
 * Tests GuiTimersQt on a real Qt event loop. A delay longer than one timer slice must fire once
 * and not before its deadline. A month's delay must neither fire early nor wrap, and must be
 * killable from another thread. The fixture owns a QCoreApplication, and ProcessUntil pumps its
 * events in short steps, since the timers fire only while events are processed.
 */
#include "GuiTimersQt.h"

#include <QCoreApplication>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace {

using namespace std::chrono_literals;

class GuiTimersQtTest : public ::testing::Test {
protected:
    // Runs the event loop until the condition holds or the limit passes.
    static bool ProcessUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!condition() && std::chrono::steady_clock::now() < deadline) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            std::this_thread::sleep_for(1ms);
        }
        // The condition is checked once more, so a result reached just as the deadline passes
        // still counts.
        return condition();
    }

    // These members are declared before the application, so they are built first and outlive it,
    // as QCoreApplication keeps a reference to argc.
    int argc = 1;
    char name[16] = "test";
    char* argv[2] = {name, nullptr};
    QCoreApplication application{argc, argv};
};

TEST_F(GuiTimersQtTest, DelayLongerThanOneSliceFiresOnceAtItsDeadline) {
    // 80 ms then spans eight slices, so the timer must be re-armed across them.
    GuiTimersQt timers(10ms); // slices of 10 ms stand in for the longest QTimer interval
    int fired = 0;
    const auto set = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point firedAt;
    EXPECT_NE(timers.SetTimer(80ms,
                              [&] {
                                  ++fired;
                                  firedAt = std::chrono::steady_clock::now();
                              }),
              0);
    ASSERT_TRUE(ProcessUntil([&] { return fired > 0; }, 30s));
    EXPECT_GE(firedAt - set, 80ms);
    // Another 50 ms of events catches a second firing.
    ProcessUntil([] { return false; }, 50ms);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(timers.PendingCount(), 0);
}

TEST_F(GuiTimersQtTest, MonthAheadWaitsAndCanBeKilledFromAnotherThread) {
    GuiTimersQt timers;
    bool fired = false;
    // 31 days are 2 678 400 000 ms, above the int maximum of 2 147 483 647.
    const int id = timers.SetTimer(std::chrono::hours(24 * 31), [&] { fired = true; });
    ASSERT_NE(id, 0);
    ProcessUntil([] { return false; }, 100ms);
    EXPECT_FALSE(fired) << "a delay past the int range of milliseconds must not wrap";
    EXPECT_EQ(timers.PendingCount(), 1);

    std::thread([&] { timers.KillTimer(id); }).join();
    // The pending count drops only once the event loop has processed the kill, hence the wait.
    ASSERT_TRUE(ProcessUntil([&] { return timers.PendingCount() == 0; }, 30s));
    EXPECT_FALSE(fired);
}

} // namespace
