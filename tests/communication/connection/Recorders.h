#pragma once

#include "MonitorConnection.h"
#include "NotificationHub.h"
#include "SimMeasurement.h"

#include <ctime>
#include <vector>

// Notes every state the connection tells its observers.
class StateRecorder : public Observer {
public:
    void Update(Subject* subject) override {
        states.push_back(static_cast<MonitorConnection*>(subject)->GetState());
    }
    std::vector<int> states;
};

// Notes the codes of the hub, as a window attached after the store and the sequence sees them.
class HubRecorder : public Observer {
public:
    void Update(Subject* subject) override {
        const int code = static_cast<NotificationHub*>(subject)->GetState();
        codes.push_back(code);
        if (code == NotifyNewMeasurement) {
            ++measurements;
        }
    }
    int Count(int code) const {
        int count = 0;
        for (const int seen : codes) {
            count += seen == code ? 1 : 0;
        }
        return count;
    }
    std::vector<int> codes;
    int measurements = 0;
};

// The monitor's measurements: a minute apart in the past, filter A with the value v mg/m³
// (100 with an alarm at the first, none at the second, a power failure at the third), filter C
// 10 mg/m³ but 2e30 at the fourth.
inline SimMeasurement ScriptedSample(int counter, std::time_t base) {
    SimMeasurement sample;
    sample.counter = counter;
    sample.time = base + 60 * counter;
    sample.filters[0].value = 50.0f + static_cast<float>(counter);
    sample.filters[2].value = 10.0f;
    switch (counter) {
    case 1:
        sample.filters[0].value = 100.0f;
        sample.filters[0].alarm = true;
        break;
    case 2:
        sample.filters[0].value.reset();
        break;
    case 3:
        sample.powerFailure = 1;
        break;
    case 4:
        sample.filters[2].value = 2e30f;
        break;
    default:
        break;
    }
    return sample;
}

// What the scripted value of filter A should be stored as: ppm at 20 °C and 101.33 kPa.
inline float ScriptedAInPpm(int counter) {
    const double mgPerM3 = counter == 1 ? 100.0 : 50.0 + counter;
    return static_cast<float>(mgPerM3 * 8.3143 * (273.15 + 20.0) / (101.33 * 44.01));
}
