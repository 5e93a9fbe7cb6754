#pragma once

#include "Subject.h"

#include <functional>

// Watches the live notifications and brings up the Alarm Status window when a new measurement
// arrives while an alarm of the current sequence is active. It also remembers whether that
// window is open (the window's command sets the flag, the window clears it when destroyed).
class AlarmWatcher : public Observer {
public:
    static constexpr int AlarmStatusCommand = 32808;
    static constexpr int NewMeasurementCode = 5;

    // Where the watcher looks and what it sends. Without an alarm check the watcher asks the
    // current sequence's alarms; without a command sender the command goes to the application's
    // command route.
    struct Links {
        std::function<int()> notificationCode; // the notification hub's current code
        std::function<bool()> hasActiveAlarm;  // one of the alarms is active
        std::function<void(int)> sendCommand;
    };

    void Connect(Links links) { links_ = std::move(links); }

    // On a new measurement with an active alarm: the Alarm Status command.
    void Update(Subject* subject) override;

    void SetAlarmWindowOpen(bool open) { alarmWindowOpen_ = open; }
    bool IsAlarmWindowOpen() const { return alarmWindowOpen_; }

private:
    Links links_;
    bool alarmWindowOpen_ = false;
};

// At least one alarm of the current sequence is active (an empty list has none).
bool CurrentSequenceHasActiveAlarm();

// The one alarm watcher of the program.
AlarmWatcher& AlarmWatcherInstance();
