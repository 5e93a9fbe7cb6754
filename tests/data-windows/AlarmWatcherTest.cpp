/*
 * Checks when AlarmWatcher sends the alarm-status command: its connected sources give a code and
 * an alarm flag, and a notification makes it decide. It also checks the watcher with nothing
 * connected, and a command reaching the application's handler.
 */
#include "AlarmWatcher.h"

#include "TaskWindowsFixture.h"

#include <gtest/gtest.h>

namespace {

struct WatchCase {
    int code;
    bool activeAlarm;
    bool command;
};

TEST(AlarmWatcher, ANewMeasurementWithAnActiveAlarmBringsUpTheAlarmWindow) {
    // Only code 5 with an active alarm sends 32808. Code 5 without an alarm, and codes 3 and 18
    // with one, send nothing.
    const WatchCase cases[] = {{5, true, true}, {5, false, false}, {3, true, false}, {18, true, false}};
    for (const WatchCase& c : cases) {
        SCOPED_TRACE(c.code);
        std::vector<int> sent;
        AlarmWatcher watcher;
        watcher.Connect({[&] { return c.code; }, [&] { return c.activeAlarm; },
                         [&](int command) { sent.push_back(command); }});
        Subject hub(0);
        hub.Attach(&watcher);
        hub.NotifyAll();
        EXPECT_EQ(sent, c.command ? std::vector<int>{32808} : std::vector<int>{});
    }
}

TEST(AlarmWatcher, WithoutItsSourcesItDoesNothingAndItKeepsTheWindowFlag) {
    AlarmWatcher watcher;
    // Update is called before any Connect, with a null subject.
    watcher.Update(nullptr);
    EXPECT_FALSE(watcher.IsAlarmWindowOpen());
    watcher.SetAlarmWindowOpen(true);
    EXPECT_TRUE(watcher.IsAlarmWindowOpen());
    // Every call returns the same object.
    EXPECT_EQ(&AlarmWatcherInstance(), &AlarmWatcherInstance());
}

using AlarmWatcherCommand = TaskWindowsFixture;

TEST_F(AlarmWatcherCommand, TheCommandGoesToTheApplication) {
    int alarmStatusCommands = 0;
    app.AddCommand(AlarmWatcher::AlarmStatusCommand, [&] { ++alarmStatusCommands; });
    AlarmWatcher watcher;
    // The third source is left empty, and the command still reaches the handler the application
    // registered.
    watcher.Connect({[] { return AlarmWatcher::NewMeasurementCode; }, [] { return true; }, {}});
    watcher.Update(nullptr);
    EXPECT_EQ(alarmStatusCommands, 1);
}

} // namespace
