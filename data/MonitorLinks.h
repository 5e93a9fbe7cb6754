#pragma once

#include "MonitorSetup.h"

// What the data code asks of the program's monitor connection. The connection implements these;
// a program without a monitor passes none.

// The filter information of the connected monitor, for the bank sets.
class MonitorFilterInfo {
public:
    virtual ~MonitorFilterInfo() = default;
    // The monitor has been identified.
    virtual bool HasMonitorIdentity() const = 0;
    // Reads the filter information from the monitor into its model (with its progress dialog);
    // false when that failed or was cancelled.
    virtual bool RetrieveFilterInfo() = 0;
    // The last read of the filter information was cancelled by the user.
    virtual bool FilterInfoCancelled() const { return false; }
    // A copy of the monitor model's setup.
    virtual MonitorSetup GetSetup() const = 0;
};

// The measurement of the connection, for closing the task.
class MeasurementControl {
public:
    virtual ~MeasurementControl() = default;
    // A sequence is under way: its start is planned, it is starting or it measures. Until it has
    // been stopped, it may still store measurements into the open task.
    virtual bool IsSequenceUnderWay() const = 0;
    // Stops the connection's measurement sequence and returns once it has ended, so that its end
    // (stop event, next sequence) is stored in the task that is closing, not in the next one.
    virtual void StopMeasurement() = 0;
};
