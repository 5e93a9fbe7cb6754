#pragma once

#include "MeasRecord.h"
#include "Subject.h"
#include "TaskRecordsets.h"

#include <cstdint>
#include <optional>
#include <vector>

// Writes every new measurement (hub code 5) into the open task's [Meas] table, numbered last + 1,
// with its events, the sequence start and stop events, the pending user event and the alarm
// events.
class MeasurementStore : public Observer {
public:
    MeasurementStore();

    void Update(Subject* subject) override;

    // The user event goes with the next stored measurement, in place of a pending one.
    void SetPendingUserEvent(const MeasEvent& event);
    void RemovePendingUserEvents();
    const std::vector<MeasEvent>& GetPendingEvents() const { return pending_; }

    // The last stored measurement: time, number and events.
    static const MeasRecord& GetLastStored();

    // Closes [Meas] and [Event] with their connections (when the task is closed).
    void CloseRecordsets();
    int CheckStoreState() const { return 0; }

private:
    void StoreMeasurement(MeasRecord& hubRecord);
    // The number of the task's last stored measurement, read once per opened task.
    std::int32_t LastStoredNumber();
    // Forgets what belongs to the task that was open: pending events, the last stored record and
    // its number, the running sequence's flags.
    void ForgetTask();
    std::string MonitorAlarmText(int filter) const;
    static MeasRecord& LastStored();

    bool startPending_ = false;
    bool storedInSequence_ = false; // a measurement of the running sequence was stored
    std::optional<std::int32_t> lastNumber_;
    MeasRecord record_;
    CORecMeas meas_;
    CORecEvent events_;
    std::vector<MeasEvent> pending_;
};

// The one measurement store of the program.
MeasurementStore& GetMeasurementStore();
