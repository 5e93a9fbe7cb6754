#pragma once

#include "AlarmAverage.h"
#include "AlarmOutputs.h"

#include <cstdint>
#include <memory>
#include <string>

class MeasRecord;
struct AlarmRow;

// One alarm of a measurement sequence: it watches one filter's value, or its rolling average,
// against a lower or upper limit and, while it fires, asks for up to four outputs (PC sound,
// monitor beep, relay 1, relay 2). The limit is held in ppm (filter W: water-vapour ppm) and shown
// in the current display unit. The gas names, molecular weights and installed filters are those
// of the current sequence.
class AlarmDefinition {
public:
    static constexpr int DefaultRollingMinutes = 10;

    // Watches the first installed filter (W when no gas filter is installed), limit 0, rolling
    // time 10 minutes, maximum, PC sound on and nothing else.
    AlarmDefinition();
    // Copies the settings and the two state flags (CopyAlarm); the rolling average is not shared.
    AlarmDefinition(const AlarmDefinition& other);
    AlarmDefinition& operator=(const AlarmDefinition& other);
    ~AlarmDefinition();

    // Copies the filter, limit, rolling minutes and the eight flags (minimum through active).
    void AssignAlarmSettings(const AlarmDefinition& other);

    // The stored [Alarm] form: the limit in the current display unit, the options as OptMask bits
    // 0-5 (minimum, rolling average, PC sound, monitor beep, relay 1, relay 2).
    static AlarmDefinition FromStoredRow(const AlarmRow& row);
    AlarmRow ToStoredRow() const;
    std::uint8_t GetOptionMask() const;
    void SetOptionMask(std::uint8_t mask);

    void SetAlarmFilter(int filter) { filter_ = static_cast<std::uint8_t>(filter); }
    int GetAlarmFilter() const { return filter_; }
    void SetAlarmRollingMinutes(int minutes) { rollingMinutes_ = minutes; }
    int GetAlarmRollingMinutes() const { return rollingMinutes_; }
    void SetMinimumLimit(bool on) { minimum_ = on; }
    bool IsMinimumLimit() const { return minimum_; }
    void SetRollingAverage(bool on) { rollingAverage_ = on; }
    bool IsRollingAverage() const { return rollingAverage_; }
    void SetPcSoundAction(bool on) { pcSound_ = on; }
    bool IsPcSoundAction() const { return pcSound_; }
    void SetMonitorBeepAction(bool on) { monitorBeep_ = on; }
    bool IsMonitorBeepAction() const { return monitorBeep_; }
    void SetRelay1Action(bool on) { relay1_ = on; }
    bool IsRelay1Action() const { return relay1_; }
    void SetRelay2Action(bool on) { relay2_ = on; }
    bool IsRelay2Action() const { return relay2_; }
    // Cleared when the user confirms the alarm.
    void SetAlarmLatched(bool on) { latched_ = on; }
    bool IsAlarmLatched() const { return latched_; }
    bool IsAlarmActive() const { return active_; }
    void ClearAlarmActive() { active_ = false; }

    // The limit in the current display unit (gas-concentration unit for A-E, humidity unit for W),
    // converted to ppm at the normalisation temperature and 101.33 kPa. A filter above W stores 0.
    void SetAlarmLimit(float value);
    // The stored limit in the current display unit; a filter above W gives the stored value.
    float GetAlarmLimit() const;
    // The limit as stored (ppm).
    float GetStoredLimit() const { return limit_; }

    // Gas name, ": ", the limit in the display unit, its unit, and the options in brackets, e.g.
    // "CO2: 100.000 ppm (Max, Rol. Avg 10 min, PC)". Also the text of the alarm's events.
    std::string GetAlarmText() const;

    // Tests the alarm against a new measurement. A missing value keeps the active and latched
    // flags; otherwise active = the condition, and a firing alarm latches and requests its outputs.
    void EvaluateAlarm(const MeasRecord& record, AlarmOutputs& outputs = GetAlarmOutputs());

private:
    std::uint8_t filter_ = 0;
    float limit_ = 0.0f;
    std::int32_t rollingMinutes_ = DefaultRollingMinutes;
    bool minimum_ = false;
    bool rollingAverage_ = false;
    bool pcSound_ = true;
    bool monitorBeep_ = false;
    bool relay1_ = false;
    bool relay2_ = false;
    bool latched_ = false;
    bool active_ = false;
    std::unique_ptr<AlarmAverage> average_;
};
