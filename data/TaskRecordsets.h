#pragma once

#include "CRecordset.h"
#include "MeasRecord.h"

#include <array>
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class AlarmDefinition;

// The recordsets of a task database: they connect to the data source of the current task,
// read when the recordset is opened.
class TaskRecordset : public CRecordset {
public:
    std::string GetDefaultConnect() const override;
    // Opens the recordset on the task connection shared by one logical change (TaskChange), or
    // requeries it when it is open there already. Throws CDBException.
    void OpenOnTaskConnection(OpenType type = dynaset);
};

// The columns every [Sequence] row begins with, in the measurement and the calibration tasks
// alike: the sequence's number and name and the time and number of its first and last
// measurement.
struct SequenceSpan {
    std::int32_t numCount = 0;
    std::string name;
    std::time_t startTime = 0;
    std::time_t stopTime = 0;
    std::int32_t startNum = 0;
    std::int32_t stopNum = 0;
};

// The columns of a measurement task's [Sequence] row.
struct SequenceRow : SequenceSpan {
    std::uint8_t modeMask = 0;
    std::uint8_t sampleInterval = 1;
    float airPressure = 50.0f;
    std::int32_t rollingAvg = 10;
    float tubeLength = 0;
    std::uint8_t chamberTime = 2;
    std::uint8_t tubeTime = 3;
    std::uint8_t activeFilter = 0;
    std::uint8_t lockedFilter = 0;
    std::array<std::uint8_t, 5> activeBank{};
    std::uint8_t measTimeMode = 0;
    std::array<std::uint8_t, 6> measTime{};
    std::uint8_t compensation = 0;
    std::int32_t reserved = 0;
};

// [Sequence], sorted by NumCount; bound to its owner's row.
class CORecSequence : public TaskRecordset {
public:
    enum Mode { TaskMode = 0, PrototypeMode = 1 };

    CORecSequence() { m_strSort = "[NumCount]"; }
    // Binds the owner's row; mode 1 connects to the measurement prototype instead of the task.
    void BindSequenceOwner(SequenceRow* owner, int mode);
    // Connects the bound row to the task (TaskMode) or to the measurement prototype.
    void SetConnectMode(int mode) { mode_ = mode; }
    // Binds the owner, writes the row and puts it into edit mode again. A database exception is
    // shown with its text and swallowed.
    void SaveSequenceRow(SequenceRow* owner);

    std::string GetDefaultConnect() const override;
    std::string GetDefaultSQL() const override { return "[Sequence]"; }
    void DoFieldExchange(CFieldExchange& fx) override;

private:
    SequenceRow* owner_ = nullptr;
    SequenceRow unbound_;
    int mode_ = TaskMode;
};

// The columns of a task's [Global] row: its monitor and gases.
struct TaskGlobalRow {
    std::string serialNumber;
    std::array<std::string, 5> uaNumbers;
    std::array<std::string, 5> gasNames;
    std::array<float, 5> molWeights{};
};

// [Global] of a task, bound to its owner's row.
class CORecMeasGlobal : public TaskRecordset {
public:
    void BindOwner(TaskGlobalRow* owner) { owner_ = owner; }
    std::string GetDefaultSQL() const override { return "[Global]"; }
    void DoFieldExchange(CFieldExchange& fx) override;

private:
    TaskGlobalRow* owner_ = nullptr;
    TaskGlobalRow unbound_;
};

// One [Alarm] row of a sequence, in the stored form.
struct AlarmRow {
    std::uint8_t filter = 0;
    float limit = 0; // in the display unit current when saved
    std::int32_t rollingAvg = 0;
    std::uint8_t optionMask = 0; // bits 0-5: minimum, rolling average, PC sound, beep, relay 1, relay 2

    friend bool operator==(const AlarmRow&, const AlarmRow&) = default;
};

// [Alarm]: the alarms of every sequence.
class CORecAlarm : public TaskRecordset {
public:
    std::string GetDefaultSQL() const override { return "[Alarm]"; }
    void DoFieldExchange(CFieldExchange& fx) override;

    // The alarm rows of the sequence in the table's order (query with one reconnect).
    std::vector<AlarmRow> LoadAlarmRows(std::int32_t sequenceNumber);
    // Replaces the alarm rows of the sequence, and only those, by the given rows in their order.
    void SaveAlarmRows(std::int32_t sequenceNumber, const std::vector<AlarmRow>& alarms);
    // The alarms of the sequence, each built from its row (the limit taken in the current display
    // unit). A second failure of the query passes to the caller.
    void LoadAlarms(std::int32_t sequenceNumber, std::vector<AlarmDefinition>& alarms);
    // Replaces the sequence's rows by the alarms in array order (the limit in the current display
    // unit). A second failure of the query passes to the caller.
    void SaveAlarms(std::int32_t sequenceNumber, const std::vector<AlarmDefinition>& alarms);

    std::int32_t m_SequenceNum = 0;
    AlarmRow m_row;
};

// [Meas]: one row per measurement, sorted by time. The calibration program's form has a seventh
// value column, Temperature.
class CORecMeas : public TaskRecordset {
public:
    static constexpr int MaxSlots = 7;

    explicit CORecMeas(int valueSlots = 6);
    std::string GetDefaultSQL() const override { return "[Meas]"; }
    void DoFieldExchange(CFieldExchange& fx) override;

    // Exchanges the columns with the record's time, number and value slots instead of the
    // members below; nullptr binds the members again.
    void BindRecord(MeasRecord* record) { record_ = record; }

    std::time_t m_MeasTime = 0;
    std::int32_t m_MeasNo = 0;
    std::array<float, MaxSlots> m_FilterValues{};

private:
    void ExchangeColumns(CFieldExchange& fx, std::time_t& time, std::int32_t& number,
                         std::array<float, MaxSlots>& values);

    int valueSlots_;
    MeasRecord* record_ = nullptr;
};

// One [Event] row.
struct EventRow {
    std::int32_t type = 0;
    std::string text;
    float value = 0;

    friend bool operator==(const EventRow&, const EventRow&) = default;
};

// [Event]: the events of the measurements, sorted by time.
// The longest event text, in characters: the declared size of [Event](EventText). The dialogs
// in which a user event is typed take no longer text.
inline constexpr std::size_t MaxEventTextLength = 255;

// Whether a text (UTF-8) fits the event text column.
bool EventTextFits(std::string_view text);

class CORecEvent : public TaskRecordset {
public:
    CORecEvent() { m_strSort = "[EventTime]"; }
    std::string GetDefaultSQL() const override { return "[Event]"; }
    void DoFieldExchange(CFieldExchange& fx) override;

    // Writes an event at the measurement time. A user event (type 0) replaces the user event of
    // that time, if there is one; every other type adds a row. A database exception is reported
    // (ReportTaskWriteFailure); the result tells whether the row was written.
    bool WriteEventText(std::time_t time, const std::string& text, int type, float value);
    // The same, throwing CDBException when the row cannot be written. A text write (the start and
    // stop events of a sequence, the user event) re-reads the rows afterwards unless the program
    // turned that off (SetRequeryAfterTextWrite); every other write always re-reads them.
    void StoreEventText(std::time_t time, const std::string& text, int type, float value,
                        bool textWrite = false);
    // Process-wide: whether a text write re-reads the rows after writing (the default; the
    // offline program does not). A row it added is then seen at the next re-read or opening.
    static void SetRequeryAfterTextWrite(bool requery);
    // The same with the text of the string.
    bool WriteEventMessage(std::time_t time, int stringId, int type, float value);
    // Deletes the user event at the time, if any; false when the delete failed.
    bool DeleteUserEvent(std::time_t time);
    // The same, throwing CDBException when the delete failed.
    void RemoveUserEvent(std::time_t time);
    // The events of the rows at the time, from the current row on: rows of earlier times are
    // passed over; stops at the first row of a later time without moving past it.
    std::vector<EventRow> ReadEventsAt(std::time_t time);

    // The same at the record's time. Every event written, also one that failed to be stored,
    // is appended to the record's events.
    bool WriteEventText(MeasRecord& record, const std::string& text, int type, float value);
    bool WriteEventMessage(MeasRecord& record, int stringId, int type, float value);
    // Writes the event with its type, value word and shown text (GetEventText).
    bool WriteEvent(MeasRecord& record, MeasEvent event);
    bool DeleteUserEvent(const MeasRecord& record) { return DeleteUserEvent(record.GetTime()); }
    // Replaces the record's events by those of the rows at its time, as ReadEventsAt(time).
    void ReadEventsAt(MeasRecord& record);

    std::time_t m_EventTime = 0;
    std::uint8_t m_EventType = 0;
    std::string m_EventText;
    float m_FloatValue = 0;

private:
    void SetUserEventFilter(std::time_t time);
};

// [OpenWindows]: one row per window of the stored layout.
class CORecOpenWindows : public TaskRecordset {
public:
    std::string GetDefaultSQL() const override { return "[OpenWindows]"; }
    void DoFieldExchange(CFieldExchange& fx) override;

    // Deletes every stored window and every stored column.
    void DeleteAllWindows();

    std::int32_t m_ID = 0;
    std::int16_t m_WindowType = 0;
    std::int32_t m_WindowStyle = 0;
    std::int16_t m_Top = 0, m_Left = 0, m_Right = 0, m_Bottom = 0;
    std::uint8_t m_MeasKey = 0;
    std::uint8_t m_MeasMode = 0;
    std::int32_t m_MeasAvg = 0;
    std::array<std::uint8_t, 2> m_AutoScaleMode{};
    std::array<float, 2> m_AutoScaleMax{};
    std::array<float, 2> m_AutoScaleMin{};
    std::int32_t m_FirstMeasNum = 0;
    std::int32_t m_LastMeasNum = 0;
    // The window's time range as it was, whatever its times (the hour before a sequence that has
    // not measured yet ends at time 0); none in a row stored without them.
    std::optional<std::time_t> m_FirstMeasTime;
    std::optional<std::time_t> m_LastMeasTime;
    std::int32_t m_EventMask = 0;
    std::int32_t m_CursorFrom = 0;
    std::int32_t m_CursorTo = 0;
};

// [OpenColumns]: one row per curve or column of a stored window.
class CORecOpenColumns : public TaskRecordset {
public:
    std::string GetDefaultSQL() const override { return "[OpenColumns]"; }
    void DoFieldExchange(CFieldExchange& fx) override;

    // Deletes every stored column.
    void DeleteAllColumns();

    std::int32_t m_ID = 0;
    std::uint8_t m_Pos = 0;
    std::uint8_t m_Filter = 0;
    std::uint8_t m_Unit = 0;
    std::uint8_t m_PenStyle = 0;
    std::uint8_t m_ColorNum = 0;
    std::int32_t m_UserColor = 0;
};
