#include "MeasQuery.h"

#include "DataStringIds.h"
#include "DbException.h"
#include "MeasurementStore.h"
#include "Messages.h"
#include "MonitorLink.h"
#include "OdbcTime.h"
#include "WindowSettings.h"

namespace {

constexpr int SecondsPerMinute = 60;

void ReportDatabaseError(const CException& e) {
    ReportException(GetDataStringIds().databaseError, e);
}

std::string TimeRangeFilter(const char* column, std::time_t first, std::time_t last) {
    return std::string("[") + column + "] >= " + FormatOdbcTime(first) + " AND [" + column +
           "] <= " + FormatOdbcTime(last);
}

bool HasReceivedData() {
    const MonitorLink* link = GetMonitorLink();
    return link && link->HasReceivedData();
}

} // namespace

MeasQuery::MeasQuery() {
    meas_.BindRecord(&current_);
}

MeasQuery::~MeasQuery() = default;

void MeasQuery::SetQueryRange(const WindowSettings& settings) {
    settings_ = &settings;
    const std::int32_t widening = settings.IsAveraging() ? settings.GetAverageLength() : 0;
    std::time_t first = 0;
    std::time_t last = 0;
    if (settings.IsNumberMode()) {
        if (!FindNumberRangeTimes(settings.GetRangeFirstNum() - widening, settings.GetRangeLastNum(), first,
                                  last)) {
            return;
        }
    } else {
        first = settings.GetRangeFirstTime() - SecondsPerMinute * static_cast<std::time_t>(widening);
        last = settings.GetRangeLastTime();
    }
    meas_.m_strFilter = TimeRangeFilter("MeasTime", first, last);
    meas_.m_params.clear();
    events_.m_strFilter = TimeRangeFilter("EventTime", first, last);
    RefreshRecordsets();
}

bool MeasQuery::FindNumberRangeTimes(std::int32_t firstNumber, std::int32_t lastNumber, std::time_t& first,
                                     std::time_t& last) {
    // The rows of [Meas] in time order are the measurements 1, 2, 3, ... of the task, so each
    // bound is the row of its number, found by the number; a number beyond the last row stands
    // for the last row, one below the first row for the first row.
    const std::string sort = meas_.m_strSort;
    meas_.m_strSort = "[MeasNo]";
    bool found = false;
    try {
        found = MoveToNumber(firstNumber) || MoveToLastNumber();
    } catch (const CException& e) {
        ShowExceptionMessage(e);
    }
    if (!found) {
        // An empty table (or one that cannot be read): the reads end at once.
        meas_.m_strSort = sort;
        meas_.m_strFilter.clear();
        meas_.m_params.clear();
        RefreshRecordsets();
        return false;
    }
    first = current_.GetTime();
    try {
        if (!MoveToNumber(lastNumber)) {
            MoveToLastNumber();
        }
    } catch (const CException& e) {
        ShowExceptionMessage(e);
    }
    last = current_.GetTime();
    meas_.m_strSort = sort;
    return true;
}

bool MeasQuery::MoveToNumber(std::int32_t number) {
    // The program's own number goes into the statement: the driver reads a result whole when the
    // statement has bound parameters, and this one can run to the end of the task.
    meas_.m_strFilter = "[MeasNo] >= " + std::to_string(number);
    meas_.m_params.clear();
    OpenOrRequery(meas_);
    return !meas_.IsEOF();
}

bool MeasQuery::MoveToLastNumber() {
    meas_.m_strFilter = "[MeasNo] = (SELECT MAX([MeasNo]) FROM [Meas])";
    meas_.m_params.clear();
    OpenOrRequery(meas_);
    return !meas_.IsEOF();
}

void MeasQuery::OpenOrRequery(TaskRecordset& recordset) {
    if (onTaskConnection_) {
        recordset.OpenOnTaskConnection(CRecordset::dynaset);
    } else if (recordset.IsOpen()) {
        recordset.Requery();
    } else {
        recordset.Open(CRecordset::dynaset);
    }
}

void MeasQuery::RefreshRecordsets() {
    for (TaskRecordset* recordset :
         {static_cast<TaskRecordset*>(&meas_), static_cast<TaskRecordset*>(&events_)}) {
        try {
            OpenOrRequery(*recordset);
        } catch (const CException& e) {
            ReportDatabaseError(e);
        }
    }
}

void MeasQuery::ReadFirstRecord() {
    try {
        if (!meas_.IsBOF()) {
            meas_.MoveFirst();
        }
        if (!events_.IsBOF()) {
            events_.MoveFirst();
        }
    } catch (const CException& e) {
        ReportDatabaseError(e);
    }
    if (!meas_.IsEOF()) {
        ReadEvents();
    }
    if (live_) {
        live_ = false;
        return;
    }
    const MeasRecord& last = MeasurementStore::GetLastStored();
    live_ = meas_.IsEOF() && LiveTailInRange(last) && HasReceivedData();
    if (live_) {
        current_ = last;
    }
}

void MeasQuery::ReadNextRecord() {
    if (!meas_.IsEOF()) {
        live_ = false;
        try {
            meas_.MoveNext();
        } catch (const CException& e) {
            ReportDatabaseError(e);
        }
    }
    if (live_) {
        live_ = false;
    } else {
        const MeasRecord& last = MeasurementStore::GetLastStored();
        live_ = meas_.IsEOF() && LiveTailInRange(last) && HasReceivedData() &&
                last.GetNumber() != current_.GetNumber();
        if (live_) {
            current_ = last;
        }
    }
    if (!live_) {
        ReadEvents();
    }
}

bool MeasQuery::IsEndOfQuery() const {
    return !live_ && meas_.IsEOF();
}

void MeasQuery::CloseQuery() {
    if (meas_.IsOpen()) {
        meas_.Close();
    }
    if (events_.IsOpen()) {
        events_.Close();
    }
}

bool MeasQuery::LiveTailInRange(const MeasRecord& last) const {
    if (!settings_) {
        return false;
    }
    if (settings_->IsNumberMode()) {
        return settings_->GetRangeFirstNum() <= last.GetNumber() &&
               last.GetNumber() <= settings_->GetRangeLastNum();
    }
    return settings_->GetRangeFirstTime() <= last.GetTime() &&
           last.GetTime() <= settings_->GetRangeLastTime();
}

void MeasQuery::ReadEvents() {
    events_.ReadEventsAt(current_);
}
