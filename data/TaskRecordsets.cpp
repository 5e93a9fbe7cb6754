/*
 * Implements the task database recordsets. Each one binds its table's columns in DoFieldExchange.
 * The sequence, global and measurement recordsets exchange either their own members or a row or
 * record bound by the caller. Alarm and event helpers set m_strFilter to one sequence or one time
 * before each query, so a recordset reused across calls is re-filtered every time. Event writes
 * either report a database failure and return false, or cancel the pending edit and rethrow,
 * depending on the overload.
 */
#include "TaskRecordsets.h"

#include "AlarmDefinition.h"
#include "DbException.h"
#include "KillPoint.h"
#include "Messages.h"
#include "OdbcTime.h"
#include "QueryWithReconnect.h"
#include "SequenceHelpers.h"
#include "SystemDatabase.h"
#include "TaskChange.h"
#include "TaskNames.h"
#include "TextTable.h"

#include <algorithm>
#include <atomic>

namespace {

// For example, sequence 3 gives "[SequenceNum] = 3".
std::string SequenceFilter(std::int32_t sequenceNumber) {
    return "[SequenceNum] = " + std::to_string(sequenceNumber);
}

// Deletes every row of the recordset's current query, one at a time; stops at a failure.
void DeleteEveryRow(CRecordset& recordset) {
    // A failure of the query (after its reconnect) leaves every row in place and returns silently.
    try {
        QueryWithReconnect(recordset);
    } catch (const CDBException&) {
        return;
    }
    try {
        if (!recordset.IsBOF()) {
            recordset.MoveFirst();
        }
        while (!recordset.IsEOF()) {
            // Requery after each delete so IsEOF reflects the rows that remain; the loop ends when
            // none are left.
            recordset.Delete();
            recordset.Requery();
        }
    } catch (const CDBException&) {
    }
}

} // namespace

// The connect string is rebuilt from the current task name on every call, after RequireTaskName
// has checked that name.
std::string TaskRecordset::GetDefaultConnect() const {
    const std::string name = GetSystemDatabase().GetTaskName();
    RequireTaskName(name);
    return ConnectString(name);
}

void TaskRecordset::OpenOnTaskConnection(OpenType type) {
    const std::shared_ptr<CDatabase> connection = GetSystemDatabase().TaskConnection();
    // The connections are compared by address. A recordset already open on this connection is only
    // re-read, which keeps it inside the shared change.
    if (IsOpen() && &Database() == connection.get()) {
        Requery();
        return;
    }
    if (IsOpen()) {
        // Closed first so that SetDatabase never swaps the connection under an open recordset.
        Close();
    }
    SetDatabase(connection);
    Open(type);
}

void CORecSequence::BindSequenceOwner(SequenceRow* owner, int mode) {
    owner_ = owner;
    mode_ = mode;
}

void CORecSequence::SaveSequenceRow(SequenceRow* owner) {
    owner_ = owner;
    try {
        // Update writes the pending edit, then Edit puts the row back into edit mode, so the next
        // save needs no Edit of its own.
        Update();
        Edit();
    } catch (const CDBException& e) {
        ReportTaskWriteFailure(e);
    }
}

std::string CORecSequence::GetDefaultConnect() const {
    return mode_ == PrototypeMode ? ConnectString(MeasPrototypeName) : TaskRecordset::GetDefaultConnect();
}

void CORecSequence::DoFieldExchange(CFieldExchange& fx) {
    // Without a bound owner, the exchange reads into and writes from unbound_, so the columns
    // always have storage.
    SequenceRow& s = owner_ ? *owner_ : unbound_;
    ExchangeSequenceSpan(fx, s);
    fx.Byte("ModeMask", s.modeMask);
    fx.Byte("SampleInterval", s.sampleInterval);
    fx.Single("AirPres", s.airPressure);
    fx.Long("RollingAvg", s.rollingAvg);
    fx.Single("TubeLength", s.tubeLength);
    fx.Byte("ChamberTime", s.chamberTime);
    fx.Byte("TubeTime", s.tubeTime);
    fx.Byte("ActiveFilter", s.activeFilter);
    fx.Byte("LockedFilter", s.lockedFilter);
    ExchangeActiveBanks(fx, s.activeBank);
    fx.Byte("MeasTimeMode", s.measTimeMode);
    ExchangeMeasTimes(fx, s.measTime);
    fx.Byte("Compensation", s.compensation);
    fx.Long("Reserved", s.reserved);
}

void CORecMeasGlobal::DoFieldExchange(CFieldExchange& fx) {
    TaskGlobalRow& g = owner_ ? *owner_ : unbound_;
    fx.Text("SerialNum", g.serialNumber);
    static constexpr const char* ua[] = {"UANum1", "UANum2", "UANum3", "UANum4", "UANum5"};
    static constexpr const char* gas[] = {"GasName1", "GasName2", "GasName3", "GasName4", "GasName5"};
    static constexpr const char* mw[] = {"MW1", "MW2", "MW3", "MW4", "MW5"};
    // Five numbered columns each, exchanged in index order: UANum1 to UANum5, then GasName1 to
    // GasName5, then MW1 to MW5.
    for (std::size_t i = 0; i < 5; ++i) {
        fx.Text(ua[i], g.uaNumbers[i]);
    }
    for (std::size_t i = 0; i < 5; ++i) {
        fx.Text(gas[i], g.gasNames[i]);
    }
    for (std::size_t i = 0; i < 5; ++i) {
        fx.Single(mw[i], g.molWeights[i]);
    }
}

void CORecAlarm::DoFieldExchange(CFieldExchange& fx) {
    fx.Long("SequenceNum", m_SequenceNum);
    fx.Byte("Filter", m_row.filter);
    fx.Single("Limit", m_row.limit);
    fx.Long("RollingAvg", m_row.rollingAvg);
    fx.Byte("OptMask", m_row.optionMask);
}

std::vector<AlarmRow> CORecAlarm::LoadAlarmRows(std::int32_t sequenceNumber) {
    m_strFilter = SequenceFilter(sequenceNumber);
    QueryWithReconnect(*this);
    std::vector<AlarmRow> alarms;
    for (MoveFirst(); !IsEOF(); MoveNext()) {
        alarms.push_back(m_row);
    }
    return alarms;
}

void CORecAlarm::SaveAlarmRows(std::int32_t sequenceNumber, const std::vector<AlarmRow>& alarms) {
    m_strFilter = SequenceFilter(sequenceNumber);
    QueryWithReconnect(*this);
    // The rows are replaced whole or not at all.
    TransactionScope change(Database());
    for (MoveFirst(); !IsEOF();) {
        Delete();
        // Requery after each delete keeps EOF current; the filter limits the deletions to this
        // sequence's rows.
        Requery();
    }
    KillPoint("alarms-deleted");
    for (const AlarmRow& alarm : alarms) {
        AddNew();
        m_SequenceNum = sequenceNumber;
        m_row = alarm;
        // Keeps only bits 0-5, the six option flags; for example 0xFF is stored as 0x3F.
        m_row.optionMask &= 0x3F;
        Update();
    }
    change.Commit();
}

void CORecAlarm::LoadAlarms(std::int32_t sequenceNumber, std::vector<AlarmDefinition>& alarms) {
    // The rows are read before alarms is cleared, so a query failure leaves the caller's vector
    // unchanged.
    const std::vector<AlarmRow> rows = LoadAlarmRows(sequenceNumber);
    alarms.clear();
    for (const AlarmRow& row : rows) {
        alarms.push_back(AlarmDefinition::FromStoredRow(row));
    }
}

void CORecAlarm::SaveAlarms(std::int32_t sequenceNumber, const std::vector<AlarmDefinition>& alarms) {
    // All alarms are converted before the table is touched, so the replacement runs as one
    // transaction.
    std::vector<AlarmRow> rows;
    for (const AlarmDefinition& alarm : alarms) {
        rows.push_back(alarm.ToStoredRow());
    }
    SaveAlarmRows(sequenceNumber, rows);
}

CORecMeas::CORecMeas(int valueSlots)
    : valueSlots_(valueSlots < 6 ? 6 : (valueSlots > MaxSlots ? MaxSlots : valueSlots)) {
    m_strSort = "[MeasTime]";
}

void CORecMeas::DoFieldExchange(CFieldExchange& fx) {
    if (!record_) {
        // With no record bound, the columns exchange with the public members.
        ExchangeColumns(fx, m_MeasTime, m_MeasNo, m_FilterValues);
        return;
    }
    // The record's values are copied into locals and then written back after the exchange. The
    // same code therefore serves both directions: a read fills the record, and a write sends the
    // record's values.
    std::time_t time = record_->GetTime();
    std::int32_t number = record_->GetNumber();
    // Slots at valueSlots_ and above stay zero and are not exchanged.
    std::array<float, MaxSlots> values{};
    for (int i = 0; i < valueSlots_; ++i) {
        values[static_cast<std::size_t>(i)] = record_->GetFilterValue(i);
    }
    ExchangeColumns(fx, time, number, values);
    record_->SetTime(time);
    record_->SetNumber(number);
    for (int i = 0; i < valueSlots_; ++i) {
        record_->SetFilterValue(i, values[static_cast<std::size_t>(i)]);
    }
}

void CORecMeas::ExchangeColumns(CFieldExchange& fx, std::time_t& time, std::int32_t& number,
                                std::array<float, MaxSlots>& values) {
    fx.Date("MeasTime", time);
    fx.Long("MeasNo", number);
    static constexpr const char* names[] = {"FilterValues1", "FilterValues2", "FilterValues3",
                                            "FilterValues4", "FilterValues5", "FilterValues6",
                                            "Temperature"};
    // valueSlots_ is at most 7, the size of names, so Temperature is bound only in the seven-slot
    // form.
    for (int i = 0; i < valueSlots_; ++i) {
        fx.Single(names[i], values[static_cast<std::size_t>(i)]);
    }
}

bool EventTextFits(std::string_view text) {
    // Every character has one leading byte; continuation bytes are 10xxxxxx.
    const auto characters = static_cast<std::size_t>(std::count_if(
        text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
    return characters <= MaxEventTextLength;
}

void CORecEvent::DoFieldExchange(CFieldExchange& fx) {
    fx.Date("EventTime", m_EventTime);
    fx.Byte("EventType", m_EventType);
    fx.Text("EventText", m_EventText);
    fx.Single("FloatValue", m_FloatValue);
}

void CORecEvent::SetUserEventFilter(std::time_t time) {
    // User events are type 0; this matches only the user event at exactly this time.
    m_strFilter = "[EventTime] = " + FormatOdbcTime(time) + " AND [EventType] = 0";
}

namespace {
// Process-wide and atomic; it starts true, so text writes re-read by default.
std::atomic<bool> requeryAfterTextWrite{true};
} // namespace

void CORecEvent::SetRequeryAfterTextWrite(bool requery) {
    requeryAfterTextWrite = requery;
}

void CORecEvent::StoreEventText(std::time_t time, const std::string& text, int type, float value,
                                bool textWrite) {
    try {
        // The reads before and after the write take the rows of this time only, never the table.
        if (type == 0) {
            SetUserEventFilter(time);
        } else {
            m_strFilter = "[EventTime] = " + FormatOdbcTime(time);
        }
        if (!IsOpen()) {
            Open(dynaset);
        } else if (type == 0) {
            Requery();
        }
        // A user event edits the existing row of its time; any other type, or a user event with no
        // row yet, adds a row.
        const bool replace = type == 0 && !IsEOF();
        if (replace) {
            Edit();
        } else {
            AddNew();
        }
        m_EventTime = time;
        m_EventType = static_cast<std::uint8_t>(type);
        m_EventText = text;
        m_FloatValue = value;
        Update();
        // For example, textWrite false always re-reads. textWrite true re-reads only while
        // SetRequeryAfterTextWrite has left the flag true.
        if (!textWrite || requeryAfterTextWrite) {
            Requery();
        }
    } catch (const CDBException&) {
        // Drops the half-made edit or addition so the recordset is not left in edit mode before
        // the exception passes on.
        if (IsEditing()) {
            CancelUpdate();
        }
        throw;
    }
}

bool CORecEvent::WriteEventText(std::time_t time, const std::string& text, int type, float value) {
    try {
        StoreEventText(time, text, type, value, true);
        return true;
    } catch (const CDBException& e) {
        ReportTaskWriteFailure(e);
        return false;
    }
}

bool CORecEvent::WriteEventMessage(std::time_t time, int stringId, int type, float value) {
    return WriteEventText(time, LoadStringText(stringId), type, value);
}

bool CORecEvent::DeleteUserEvent(std::time_t time) {
    try {
        RemoveUserEvent(time);
    } catch (const CDBException&) {
        return false;
    }
    return true;
}

void CORecEvent::RemoveUserEvent(std::time_t time) {
    SetUserEventFilter(time);
    try {
        QueryWithReconnect(*this);
        if (!IsEOF()) {
            Delete();
        }
    } catch (const CDBException&) {
        // The filter is cleared on both paths, so later reads with this recordset are not limited
        // to one user event.
        m_strFilter.clear();
        throw;
    }
    m_strFilter.clear();
}

std::vector<EventRow> CORecEvent::ReadEventsAt(std::time_t time) {
    std::vector<EventRow> events;
    // Relies on the [EventTime] sort set in the constructor. For example, with rows at 10, 20, 20,
    // 30 and time 20, the loops collect two events and stop on the row at 30.
    while (IsOpen() && !IsEOF() && !IsBOF() && m_EventTime < time) {
        MoveNext();
    }
    while (IsOpen() && !IsEOF() && !IsBOF() && m_EventTime == time) {
        events.push_back({m_EventType, m_EventText, m_FloatValue});
        MoveNext();
    }
    return events;
}

bool CORecEvent::WriteEventText(MeasRecord& record, const std::string& text, int type, float value) {
    const bool written = WriteEventText(record.GetTime(), text, type, value);
    // The event is appended after the write, whatever its result.
    record.AddEvent(MeasEvent(type, text, value));
    return written;
}

bool CORecEvent::WriteEventMessage(MeasRecord& record, int stringId, int type, float value) {
    return WriteEventText(record, LoadStringText(stringId), type, value);
}

bool CORecEvent::WriteEvent(MeasRecord& record, MeasEvent event) {
    const std::string text = GetEventText(event);
    // Time, type and value come from the event, the text from GetEventText; the event is moved
    // into the record only after they are read.
    const bool written = WriteEventText(record.GetTime(), text, event.GetEventType(), event.GetEventValue());
    record.AddEvent(std::move(event));
    return written;
}

void CORecEvent::ReadEventsAt(MeasRecord& record) {
    // Cleared first, so the record ends up with only the events read at its time.
    record.Events().clear();
    for (EventRow& row : ReadEventsAt(record.GetTime())) {
        record.AddEvent(MeasEvent(row.type, std::move(row.text), row.value));
    }
}

void CORecOpenWindows::DoFieldExchange(CFieldExchange& fx) {
    fx.Long("ID", m_ID);
    fx.Integer("WindowType", m_WindowType);
    fx.Long("WindowStyle", m_WindowStyle);
    fx.Integer("Top", m_Top);
    fx.Integer("Left", m_Left);
    fx.Integer("Right", m_Right);
    fx.Integer("Bottom", m_Bottom);
    fx.Byte("MeasKey", m_MeasKey);
    fx.Byte("MeasMode", m_MeasMode);
    fx.Long("MeasAvg", m_MeasAvg);
    fx.Byte("AutoScaleMode1", m_AutoScaleMode[0]);
    fx.Byte("AutoScaleMode2", m_AutoScaleMode[1]);
    fx.Single("AutoScaleMax1", m_AutoScaleMax[0]);
    fx.Single("AutoScaleMax2", m_AutoScaleMax[1]);
    fx.Single("AutoScaleMin1", m_AutoScaleMin[0]);
    fx.Single("AutoScaleMin2", m_AutoScaleMin[1]);
    fx.Long("FirstMeasNum", m_FirstMeasNum);
    fx.Long("LastMeasNum", m_LastMeasNum);
    fx.Date("FirstMeasTime", m_FirstMeasTime);
    fx.Date("LastMeasTime", m_LastMeasTime);
    fx.Long("EventMask", m_EventMask);
    fx.Long("CursorFrom", m_CursorFrom);
    fx.Long("CursorTo", m_CursorTo);
}

void CORecOpenWindows::DeleteAllWindows() {
    // Failures in either delete are swallowed, so some rows may remain. The columns are deleted
    // through a recordset of their own.
    DeleteEveryRow(*this);
    CORecOpenColumns columns;
    columns.DeleteAllColumns();
}

void CORecOpenColumns::DoFieldExchange(CFieldExchange& fx) {
    fx.Long("ID", m_ID);
    fx.Byte("Pos", m_Pos);
    fx.Byte("Filter", m_Filter);
    fx.Byte("Unit", m_Unit);
    fx.Byte("PenStyle", m_PenStyle);
    fx.Byte("ColorNum", m_ColorNum);
    fx.Long("UserColor", m_UserColor);
}

void CORecOpenColumns::DeleteAllColumns() {
    DeleteEveryRow(*this);
}
