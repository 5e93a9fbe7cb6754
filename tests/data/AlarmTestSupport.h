#pragma once

#include "AlarmOutputs.h"
#include "MonitorLink.h"

#include <string>
#include <utility>
#include <vector>

// A monitor connection as the alarms see it: measuring or not, and a log of the outputs it was
// asked to switch ("beep 1", "relay1 0", ...).
class RecordingMonitorLink : public MonitorLink {
public:
    bool IsMeasuring() const override { return measuring; }
    bool HasReceivedData() const override { return receivedData; }
    void SetMonitorBeep(bool on) override { Log("beep", on); }
    void SetRelay1(bool on) override { Log("relay1", on); }
    void SetRelay2(bool on) override { Log("relay2", on); }

    bool measuring = true;
    bool receivedData = false;
    std::vector<std::string> switched;

private:
    void Log(const char* output, bool on) { switched.push_back(std::string(output) + (on ? " 1" : " 0")); }
};

// Alarm outputs whose actions only record the calls, as "<output index> <state>".
class RecordingOutputs {
public:
    RecordingOutputs()
        : outputs({Recorder(PcSoundOutput), Recorder(MonitorBeepOutput), Recorder(Relay1Output),
                   Recorder(Relay2Output)}) {}

    std::vector<std::string> calls;
    AlarmOutputs outputs;

private:
    AlarmOutput::Action Recorder(int index) {
        return [this, index](int on) { calls.push_back(std::to_string(index) + " " + std::to_string(on)); };
    }
};
