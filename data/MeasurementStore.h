#pragma once

#include "MeasRecord.h"
#include "Subject.h"
#include "TaskRecordsets.h"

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
    std::string MonitorAlarmText(int filter) const;
    static MeasRecord& LastStored();

    bool startPending_ = false;
    MeasRecord record_;
    CORecMeas meas_;
    CORecEvent events_;
    std::vector<MeasEvent> pending_;
};

// The one measurement store of the program.
MeasurementStore& GetMeasurementStore();
