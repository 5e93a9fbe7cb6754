#pragma once

// The start-up shared by the test programs that run the storing code without windows against
// the simulated monitor (header only: each program links the code it runs).

#include "CurrentSequence.h"
#include "MeasurementStore.h"
#include "MessageSink.h"
#include "MonitorConnection.h"
#include "NotificationHub.h"
#include "SystemDatabase.h"
#include "Units.h"

#include <chrono>
#include <cstdio>

// Messages go to the error output and are answered OK.
class PrintingSink : public MessageSink {
public:
    MessageAnswer Show(const MessageRequest& request) override {
        std::fprintf(stderr, "message %d: %s\n", request.stringId, request.text.c_str());
        ++shown;
        if (request.icon == MessageIcon::Information) {
            ++confirmations;
        }
        return MessageAnswer::Ok;
    }
    int shown = 0;
    int confirmations = 0; // of those shown, the ones that tell what was done
};

// Opens the system database of the program folder with the first serial port and ppm for gases
// and humidity, and lets the measurement store and the current sequence follow the notifications.
// False (with a message on the error output) when the system database cannot be opened.
inline bool StartStoringSystem() {
    SystemDatabase& system = GetSystemDatabase();
    if (!system.OpenSystemDatabase()) {
        std::fprintf(stderr, "system database\n");
        return false;
    }
    system.SetComPortIndex(0);
    system.SetGasConcUnit(GasUnit::Ppm);
    system.SetHumidityUnit(GasUnit::Ppm);
    NotificationHub& hub = GetNotificationHub();
    hub.Attach(&GetMeasurementStore());
    hub.Attach(&GetCurrentSequence());
    return true;
}

// Connection settings for the simulated monitor on a pseudo-terminal: short time-outs.
inline MonitorConnection::Settings QuickConnectionSettings() {
    MonitorConnection::Settings settings;
    settings.linkTimeout = 300;
    settings.monitor.retryPause = std::chrono::milliseconds(5);
    return settings;
}
