/*
 * Adapts a MonitorConnection to the TaskProgramConnection interface that task programs call,
 * holding only a reference to it.
 */
#pragma once

#include "TaskProgramConnection.h"

class MonitorConnection;

// A task program's view of the program's monitor connection.
class MonitorConnectionPort : public TaskProgramConnection {
public:
    explicit MonitorConnectionPort(MonitorConnection& connection) : connection_(connection) {}

    int GetState() const override;
    void SetupSerialLink() override;
    bool EnsureConnected(bool allowOffline) override;
    bool CheckFilterConfiguration(const std::string& serialNumber) override;
    std::string MonitorSerialNumber() const override;
    void TogglePause() override;
    void Stop() override;
    void StopIfMeasuring() override;
    bool IsStatusWindowOpen() const override;
    void ProcessCompletedTransactions() override;
    MeasurementControl& Measurement() override;

private:
    // Not owned: the connection must outlive the port, and a port cannot be pointed at another
    // connection.
    MonitorConnection& connection_;
};
