#include "LastMeasurement.h"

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
    record.SetTime(last.m_MeasTime);
    return record;
}
