/*
 * Tests that the PC sound alarm beeps repeatedly while on and stops at the first switch-off. A
 * beeper that only counts calls stands in place of the real one.
 */
#include "PcSoundAlarm.h"

#include <QCoreApplication>
#include <chrono>
#include <gtest/gtest.h>

namespace {

class CountingBeeper : public PcBeeper {
public:
    void Beep() override { ++beeps; }
    int beeps = 0;
};

// Runs the event loop until the condition holds or the time-out passes.
bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

TEST(PcSoundAlarm, BeepsWhileOnAndOneOffStopsItAfterTwoOns) {
    int argc = 1;
    char name[] = "test";
    char* argv[] = {name, nullptr};
    // The application object lets the processEvents calls in WaitFor deliver the alarm's events.
    QCoreApplication application(argc, argv);
    CountingBeeper beeper;
    SetPcBeeper(&beeper);

    PcSoundAlarm alarm(20);
    EXPECT_FALSE(alarm.IsRunning());
    alarm.Switch(true);
    // Two switch-ons are undone by a single switch-off below.
    alarm.Switch(true);
    EXPECT_TRUE(alarm.IsRunning());
    EXPECT_TRUE(WaitFor([&] { return beeper.beeps >= 3; }, std::chrono::seconds(20)));

    alarm.Switch(false);
    EXPECT_FALSE(alarm.IsRunning());
    const int beeps = beeper.beeps;
    WaitFor([] { return false; }, std::chrono::milliseconds(200));
    EXPECT_EQ(beeper.beeps, beeps);
    // Clears the global beeper before the local one goes out of scope.
    SetPcBeeper(nullptr);
    EXPECT_EQ(PcSoundAlarm::BeepPeriodMs, 2000);
}

} // namespace
