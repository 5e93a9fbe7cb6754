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

// Moves to row n (1 = the first row) of the open recordset; a row below 1 is the first row.
void MoveToRow(CRecordset& recordset, std::int32_t row) {
    recordset.MoveFirst();
    for (std::int32_t n = 1; n < row && !recordset.IsEOF(); ++n) {
        recordset.MoveNext();
    }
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
        // Row n of [Meas] in time order holds measurement n.
        meas_.m_strFilter.clear();
        RefreshRecordsets();
        if (meas_.IsEOF()) {
            return;
        }
        try {
            MoveToRow(meas_, settings.GetRangeFirstNum() - widening);
        } catch (const CException& e) {
            ShowExceptionMessage(e);
        }
        first = current_.GetTime();
        try {
            if (!meas_.IsEOF()) {
                MoveToRow(meas_, settings.GetRangeLastNum());
                if (meas_.IsEOF() && !meas_.IsBOF()) {
                    meas_.MovePrev();
                }
            }
        } catch (const CException& e) {
            ShowExceptionMessage(e);
        }
        last = current_.GetTime();
    } else {
        first = settings.GetRangeFirstTime() - SecondsPerMinute * static_cast<std::time_t>(widening);
        last = settings.GetRangeLastTime();
    }
    meas_.m_strFilter = TimeRangeFilter("MeasTime", first, last);
    events_.m_strFilter = TimeRangeFilter("EventTime", first, last);
    RefreshRecordsets();
}

void MeasQuery::RefreshRecordsets() {
    for (TaskRecordset* recordset :
         {static_cast<TaskRecordset*>(&meas_), static_cast<TaskRecordset*>(&events_)}) {
        try {
            if (onTaskConnection_) {
                recordset->OpenOnTaskConnection(CRecordset::dynaset);
            } else if (recordset->IsOpen()) {
                recordset->Requery();
            } else {
                recordset->Open(CRecordset::dynaset);
            }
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
