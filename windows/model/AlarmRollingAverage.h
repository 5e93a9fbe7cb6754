#pragma once

#include "AlarmAverage.h"
#include "IntervalAverager.h"
#include "WindowSettings.h"

// The rolling average of an alarm, read like a window's averaged records: time-range settings
// with averaging on, and an interval averager over the open task's measurements. Its query keeps
// its connections to the task it first read until it is destroyed.
class AlarmRollingAverage : public AlarmAverage {
public:
    AlarmRollingAverage();

    // Sets the range to twice the minutes before the record's time up to that time, averaging
    // over the minutes, and reads until the averaged record carries the record's number.
    std::optional<float> AverageAt(const MeasRecord& record, int filter, int minutes) override;

    const WindowSettings& Settings() const { return settings_; }

private:
    WindowSettings settings_;
    IntervalAverager averager_;
};

// Lets the alarm definitions of the program test their rolling averages through this model.
void InstallAlarmRollingAverage();
