/*
 * Forwards each task-program request unchanged to the referenced MonitorConnection, so task
 * programs reach the connection only through the TaskProgramConnection interface; the serial
 * number is read from the connection's setup as a string, and completed transactions are processed
 * on its monitor.
 */
#include "MonitorConnectionPort.h"

#include "MonitorConnection.h"

int MonitorConnectionPort::GetState() const {
    return connection_.GetState();
}

void MonitorConnectionPort::SetupSerialLink() {
    connection_.SetupSerialLink();
}

bool MonitorConnectionPort::EnsureConnected(bool allowOffline) {
    return connection_.EnsureConnected(allowOffline);
}

bool MonitorConnectionPort::CheckFilterConfiguration(const std::string& serialNumber) {
    return connection_.CheckFilterConfiguration(serialNumber);
}

std::string MonitorConnectionPort::MonitorSerialNumber() const {
    return connection_.GetSetup().serialNumber.Str();
}

void MonitorConnectionPort::TogglePause() {
    connection_.TogglePause();
}

void MonitorConnectionPort::Stop() {
    connection_.Stop();
}

void MonitorConnectionPort::StopIfMeasuring() {
    connection_.StopIfMeasuring();
}

bool MonitorConnectionPort::IsStatusWindowOpen() const {
    return connection_.IsStatusWindowOpen();
}

void MonitorConnectionPort::ProcessCompletedTransactions() {
    connection_.GetMonitor().ProcessCompletedTransactions();
}

// The connection object itself is returned as the measurement control, so the reference is valid
// only as long as the connection is.
MeasurementControl& MonitorConnectionPort::Measurement() {
    return connection_;
}
