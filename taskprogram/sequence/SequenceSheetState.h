#pragma once

#include "MonitorConnection.h"

// The state of the program's monitor connection; idle when there is none.
inline int MonitorConnectionState() {
    const MonitorConnection* connection = GetMonitorConnection();
    return connection != nullptr ? connection->GetState() : MonitorConnection::Idle;
}
