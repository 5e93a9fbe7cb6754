#include "ProcessObjects.h"

#include "AlarmWatcher.h"
#include "CurrentSequence.h"
#include "CursorSource.h"
#include "MonitorConnection.h"
#include "NotificationHub.h"
#include "SystemDatabase.h"

#include <gtest/gtest.h>

namespace {

TEST(ProcessObjects, AreMadeInTheirStartState) {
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
}

} // namespace
