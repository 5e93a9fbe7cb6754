#include "LastMeasurement.h"

#include "ClockPasses.h"
#include "SystemDatabase.h"
#include "TaskRecordsets.h"

std::optional<MeasRecord> ReadLastMeasurement() {
    CORecMeas last;
    last.m_strFilter = "[MeasNo] = (SELECT MAX([MeasNo]) FROM [Meas])";
    last.OpenOnTaskConnection();
    if (last.IsEOF()) {
        return std::nullopt;
    }
    MeasRecord record;
    record.SetNumber(last.m_MeasNo);
    // Its stored time reads as the first pass of a repeated hour; the task's order tells the pass.
    record.SetTime(
        ClockPasses(GetSystemDatabase().TaskConnection()).MeasuredAt(last.m_MeasTime, last.m_MeasNo));
    return record;
}
