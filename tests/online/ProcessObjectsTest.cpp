/*
 * Checks the shared process objects: constructing them leaves each in its start state, and opening
 * a task notifies the notification hub's observers before the open flag changes. The monitor
 * connection object is also what the monitor link accessor returns. The tests reach every object
 * through global accessors, so what one test sets is seen by the next; the second test closes the
 * task it opened.
 */
#include "ProcessObjects.h"

#include "AlarmOutputs.h"
#include "AlarmWatcher.h"
#include "CurrentSequence.h"
#include "CursorSource.h"
#include "MonitorConnection.h"
#include "MonitorLink.h"
#include "NotificationHub.h"
#include "PcSoundAlarm.h"
#include "SystemDatabase.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

TEST(ProcessObjects, AreMadeInTheirStartState) {
    // The process objects are constructed before any start state below is read.
    ConstructProcessObjects();

    EXPECT_FALSE(GetSystemDatabase().IsTaskOpen());
    EXPECT_EQ(GetNotificationHub().GetState(), NotifyIdle);
    EXPECT_EQ(GetMonitorConnection(), &OnlineMonitorConnection());
    EXPECT_EQ(OnlineMonitorConnection().GetState(), MonitorConnection::Idle);
    EXPECT_FALSE(OnlineMonitorConnection().IsConnected());
    EXPECT_FALSE(GetCurrentSequence().IsStarted());
    EXPECT_FALSE(CursorSourceInstance().IsCursorWindowOpen());
    EXPECT_FALSE(CursorSourceInstance().HasCursorSource());
    EXPECT_FALSE(AlarmWatcherInstance().IsAlarmWindowOpen());
    // The same connection object answers as the monitor link.
    EXPECT_EQ(GetMonitorLink(), &OnlineMonitorConnection());
    // Every alarm output starts neither requested nor remembered as on.
    for (int output = 0; output < AlarmOutputCount; ++output) {
        EXPECT_FALSE(GetAlarmOutputs().Output(output).IsRequested());
        EXPECT_FALSE(GetAlarmOutputs().Output(output).WasOn());
    }
    EXPECT_FALSE(GetPcSoundAlarm().IsRunning());
}

// Opening a task tells the hub's observers (code 0) before the flag is set; closing tells nobody.
TEST(ProcessObjects, OpeningATaskTellsTheHub) {
    struct FlagProbe : Observer {
        void Update(Subject*) override {
            // Each notification records the hub's state code and whether the task counted as open
            // at that moment.
            codes.push_back(GetNotificationHub().GetState());
            taskOpenSeen.push_back(GetSystemDatabase().IsTaskOpen());
        }
        std::vector<int> codes;
        std::vector<bool> taskOpenSeen;
    } probe;
    GetNotificationHub().Attach(&probe);

    GetSystemDatabase().SetTaskOpen(true);
    GetSystemDatabase().SetTaskOpen(false);

    // Detached before the checks, so the hub holds no pointer to the local probe after this test.
    GetNotificationHub().Detach(&probe);
    EXPECT_EQ(probe.codes, std::vector<int>{NotifyTaskChanged});
    EXPECT_EQ(probe.taskOpenSeen, std::vector<bool>{false});
}

} // namespace
