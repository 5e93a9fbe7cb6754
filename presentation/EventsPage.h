#pragma once

#include "PropertyPage.h"

#include <array>
#include <cstdint>

class WindowSettings;

// The "Events" page (dialog 141) of the presentation windows: which kinds of events the window
// shows, one check box per bit of its event mask.
class COEventsPage : public PropertyPage {
public:
    enum Control {
        CommunicationErrors = 1072,
        Alarms = 1019,
        AirPressure = 1071,
        UserEvents = 1018,
        MonitorWarnings = 1020,
    };

    COEventsPage();

    void SetPageSettings(WindowSettings& settings) { settings_ = &settings; }

protected:
    void CreateControls() override;
    void DoDataExchange(DataExchange& dx) override;

private:
    WindowSettings* settings_ = nullptr;
    // The check values by event-mask bit.
    std::array<int, 5> checks_{};
};
