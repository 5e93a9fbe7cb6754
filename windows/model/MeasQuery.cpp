#include "MeasQuery.h"

#include "DataStringIds.h"
#include "DbException.h"
#include "MeasurementStore.h"
#include "MessageSink.h"
#include "MonitorLink.h"
#include "OdbcTime.h"
#include "SystemDatabase.h"
#include "TextTable.h"
#include "WindowSettings.h"
#include "WindowValueForm.h"

namespace {

constexpr int SecondsPerMinute = 60;

// The program's own numbers go into the statements: the driver reads a result whole when the
// statement has bound parameters, and these can run to the end of the task.
std::string NumberRangeFilter(std::int64_t first, std::int64_t last) {
    return "[MeasNo] >= " + std::to_string(first) + " AND [MeasNo] <= " + std::to_string(last);
}

// The rows measured in a range of times, by the conditions of its two ends. Their times rise with
// their numbers but where the clock or the time zone of the PC was set back, so they are read by
// number between the first and the last row that the conditions take: the number index then
// gives the order without a sort of the rows.
std::string TimeRangeFilter(const std::string& from, const std::string& until) {
    const std::string bounds = from + " AND " + until;
    return "[MeasNo] >= (SELECT MIN([MeasNo]) FROM [Meas] WHERE " + bounds +
           ") AND [MeasNo] <= (SELECT MAX([MeasNo]) FROM [Meas] WHERE " + bounds + ") AND " + bounds;
}

bool HasReceivedData() {
    const MonitorLink* link = GetMonitorLink();
    return link && link->HasReceivedData();
}

// Said once however many windows meet it, until a read goes through again.
void ReportReadFailure(const CException& e) {
    if (GetSystemDatabase().FirstReadFailure()) {
        const int id = GetDataStringIds().databaseError;
        GetMessageSink().Show(
            {id, LoadStringText(id) + "\n\nreading the task's measurements: " + e.GetErrorMessage()});
    }
}

} // namespace

MeasQuery::MeasQuery() : meas_(GetWindowValueForm().StoredSlotCount()) {
    meas_.m_strSort = "[MeasNo]";
    meas_.BindRecord(&current_);
}

MeasQuery::~MeasQuery() = default;

void MeasQuery::SetQueryRange(const WindowSettings& settings) {
    settings_ = &settings;
    std::shared_ptr<CDatabase> connection;
    if (onTaskConnection_) {
        try {
            connection = GetSystemDatabase().TaskConnection();
        } catch (const CException&) {
            // The rows' own query says what failed.
        }
    }
    passes_.emplace(std::move(connection));
    const std::int32_t widening = settings.IsAveraging() ? settings.GetAverageLength() : 0;
    if (settings.IsNumberMode()) {
        meas_.m_strFilter = NumberRangeFilter(
            static_cast<std::int64_t>(settings.GetRangeFirstNum()) - widening, settings.GetRangeLastNum());
    } else {
        const std::time_t from =
            settings.GetRangeFirstTime() - SecondsPerMinute * static_cast<std::time_t>(widening);
        meas_.m_strFilter =
            TimeRangeFilter(passes_->MeasuredFrom(from), passes_->MeasuredUntil(settings.GetRangeLastTime()));
    }
    meas_.m_params.clear();
    RefreshRecordsets();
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
    failed_ = false;
    if (!GetSystemDatabase().LostTaskFile().empty()) {
        // The task's file is gone or replaced (said where that was found): nothing is read there.
        EndAfterFailure();
        return;
    }
    try {
        OpenOrRequery(meas_);
    } catch (const CException& e) {
        EndAfterFailure(&e);
    }
}

void MeasQuery::EndAfterFailure(const CException* failure) {
    if (failure != nullptr) {
        ReportReadFailure(*failure);
    }
    // The connections go: the next refresh reads with new ones.
    CloseQuery();
    failed_ = true;
}

void MeasQuery::NoteEndReached() {
    if (!failed_ && meas_.IsEOF()) {
        GetSystemDatabase().NoteReadWentThrough();
    }
}

void MeasQuery::ReadFirstRecord() {
    inTail_ = false;
    tail_.clear();
    tailIndex_ = 0;
    lastRowNumber_ = 0;
    if (failed_) {
        return;
    }
    try {
        if (!meas_.IsBOF()) {
            meas_.MoveFirst();
        }
    } catch (const CException& e) {
        EndAfterFailure(&e);
        return;
    }
    eventsTime_.reset();
    NoteEndReached();
    TakeRowOrStartTail();
}

void MeasQuery::ReadNextRecord() {
    if (failed_) {
        return;
    }
    if (inTail_) {
        if (tailIndex_ < tail_.size() && ++tailIndex_ < tail_.size()) {
            current_ = tail_[tailIndex_];
        }
        return;
    }
    if (!meas_.IsEOF()) {
        try {
            meas_.MoveNext();
        } catch (const CException& e) {
            EndAfterFailure(&e);
            return;
        }
        NoteEndReached();
    }
    TakeRowOrStartTail();
}

bool MeasQuery::IsEndOfQuery() const {
    return failed_ || (meas_.IsEOF() && (!inTail_ || tailIndex_ >= tail_.size()));
}

void MeasQuery::CloseQuery() {
    if (meas_.IsOpen()) {
        meas_.Close();
    }
    if (events_.IsOpen()) {
        events_.Close();
    }
    eventsTime_.reset();
    passes_.reset();
    inTail_ = false;
    tail_.clear();
    tailIndex_ = 0;
}

void MeasQuery::StartTail() {
    inTail_ = true;
    tailIndex_ = 0;
    tail_.clear();
    // The measurements received after the last row: those waiting to be stored, then the newest
    // received (stored by now, or the last of those waiting) while the sequence has received data.
    std::vector<MeasRecord> received = GetMeasurementStore().WaitingRecords();
    const MeasRecord& newest = MeasurementStore::GetLastStored();
    if (HasReceivedData() && (received.empty() || received.back().GetNumber() != newest.GetNumber())) {
        received.push_back(newest);
    }
    std::int32_t after = lastRowNumber_;
    for (MeasRecord& record : received) {
        if (record.GetNumber() > after && InRange(record)) {
            after = record.GetNumber();
            tail_.push_back(std::move(record));
        }
    }
    if (!tail_.empty()) {
        current_ = tail_.front();
    }
}

bool MeasQuery::InRange(const MeasRecord& record) const {
    if (!settings_) {
        return false;
    }
    const std::int64_t widening = settings_->IsAveraging() ? settings_->GetAverageLength() : 0;
    if (settings_->IsNumberMode()) {
        return static_cast<std::int64_t>(settings_->GetRangeFirstNum()) - widening <= record.GetNumber() &&
               record.GetNumber() <= settings_->GetRangeLastNum();
    }
    return static_cast<std::int64_t>(settings_->GetRangeFirstTime()) - SecondsPerMinute * widening <=
               record.GetTime() &&
           record.GetTime() <= settings_->GetRangeLastTime();
}

void MeasQuery::TakeRowOrStartTail() {
    if (meas_.IsEOF()) {
        StartTail();
        return;
    }
    TakeRow();
    lastRowNumber_ = current_.GetNumber();
    ReadEvents();
}

void MeasQuery::TakeRow() {
    storedTime_ = current_.GetTime();
    if (!passes_) {
        passes_.emplace();
    }
    current_.SetTime(passes_->MeasuredAt(storedTime_, current_.GetNumber()));
}

void MeasQuery::ReadEvents() {
    // While the stored times rise the event rows are read on forward alongside the records. A
    // stored time that goes back (the repeated hour at the end of summer time, a clock set back)
    // reads them anew from that time on, so that every record gets the events stored at its time.
    const std::time_t time = storedTime_;
    const bool readAnew = !eventsTime_ || time < *eventsTime_;
    eventsTime_ = time;
    current_.Events().clear();
    try {
        if (readAnew) {
            events_.m_strFilter = "[EventTime] >= " + FormatOdbcTime(time);
            OpenOrRequery(events_);
        }
        for (EventRow& row : events_.ReadEventsAt(time)) {
            if (!passes_ || passes_->EventBelongsTo(row.type, time, current_.GetNumber())) {
                current_.AddEvent(MeasEvent(row.type, std::move(row.text), row.value));
            }
        }
    } catch (const CException& e) {
        EndAfterFailure(&e);
    }
}
