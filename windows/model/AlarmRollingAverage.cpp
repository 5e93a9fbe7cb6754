/*
 * Computes an alarm's rolling average with window machinery: the constructor fixes averaging over
 * a time range, AverageAt sets the range for each query and scans the averager's output for the
 * record's number, and InstallAlarmRollingAverage registers a factory for these objects.
 */
#include "AlarmRollingAverage.h"

#include "ValidValue.h"

AlarmRollingAverage::AlarmRollingAverage() {
    settings_.SetNumberMode(false);
    settings_.SetAveraging(true);
    // The store evaluates the alarms with the new record written but not yet committed.
    averager_.ReadOnTaskConnection();
}

std::optional<float> AlarmRollingAverage::AverageAt(const MeasRecord& record, int filter, int minutes) {
    // A filter outside the record's slots gives no average.
    if (filter < 0 || filter >= MeasRecord::SlotCount) {
        return std::nullopt;
    }
    // The range reaches back twice the averaging length, in seconds: 5 minutes at time T reads
    // T-600 to T.
    settings_.SetRangeFirstTime(record.GetTime() - 2 * 60 * static_cast<std::time_t>(minutes));
    settings_.SetRangeLastTime(record.GetTime());
    settings_.SetAverageLength(minutes);
    averager_.ConfigureAverager(settings_);
    for (averager_.ReadFirstAverage(); !averager_.IsAveragerAtEnd(); averager_.ReadNextAverage()) {
        const MeasRecord& averaged = averager_.GetCurrentAverage();
        if (averaged.GetNumber() == record.GetNumber()) {
            return averaged.GetFilterValue(filter);
        }
    }
    return std::nullopt;
}

void InstallAlarmRollingAverage() {
    SetAlarmAverageMaker([] { return std::make_unique<AlarmRollingAverage>(); });
}
