#pragma once

#include <string>

class MeasurementControl;

// What a task program's application asks of the monitor connection: its state for the update rules,
// the sequence commands, the link set-up at start and the stop at the end. The program passes
// its one monitor connection (MonitorConnectionPort); the state names are the connection's.
class TaskProgramConnection {
public:
    enum State : int {
        Idle = 0,
        DelayedStart = 1,
        Starting = 2,
        Active = 3,
        Stopping = 4,
        Pausing = 5,
        Paused = 6,
        Resuming = 8,
    };

    virtual ~TaskProgramConnection() = default;

    virtual int GetState() const = 0;
    virtual void SetupSerialLink() = 0;
    virtual bool EnsureConnected(bool allowOffline) = 0;
    virtual bool CheckFilterConfiguration(const std::string& serialNumber) = 0;
    // The serial number of the connected monitor.
    virtual std::string MonitorSerialNumber() const = 0;
    virtual void TogglePause() = 0;
    virtual void Stop() = 0;
    virtual void StopIfMeasuring() = 0;
    virtual bool IsStatusWindowOpen() const = 0;
    // Completes the transactions the worker handed over (command 214).
    virtual void ProcessCompletedTransactions() = 0;
    // The measurement, for closing the task.
    virtual MeasurementControl& Measurement() = 0;
};
