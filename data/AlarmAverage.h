#pragma once

#include <functional>
#include <memory>
#include <optional>

class MeasRecord;

// The rolling average that an alarm tests instead of the value: the mean of a filter's valid
// values over the given minutes up to a stored measurement, read from the open task's [Meas]
// table. The window model implements it and installs its maker at start-up.
class AlarmAverage {
public:
    virtual ~AlarmAverage() = default;
    // The averaged value of the filter at the record (found by its measurement number), or none
    // when the task's measurements do not reach that record.
    virtual std::optional<float> AverageAt(const MeasRecord& record, int filter, int minutes) = 0;
};

using AlarmAverageMaker = std::function<std::unique_ptr<AlarmAverage>()>;

// Installs the maker (an empty one removes it).
void SetAlarmAverageMaker(AlarmAverageMaker maker);
// A new rolling average, or nullptr when no maker is installed.
std::unique_ptr<AlarmAverage> MakeAlarmAverage();
