#pragma once

// What the data layer and the windows ask of the monitor connection: whether it measures (state 3),
// whether a measurement of the running sequence has been posted, and the alarm outputs that reach
// the monitor (its beeper and its two relays). The monitor connection installs itself when it is
// made; until then nothing measures and the monitor's outputs are not switched.
class MonitorLink {
public:
    virtual ~MonitorLink() = default;
    virtual bool IsMeasuring() const = 0;
    virtual bool HasReceivedData() const = 0;
    virtual void SetMonitorBeep(bool on) = 0;
    virtual void SetRelay1(bool on) = 0;
    virtual void SetRelay2(bool on) = 0;
};

// The installed link, or nullptr; the link stays owned by the caller.
void SetMonitorLink(MonitorLink* link);
MonitorLink* GetMonitorLink();
