#pragma once

#include "ClockPasses.h"
#include "MeasRecord.h"
#include "TaskRecordsets.h"

#include <ctime>
#include <optional>
#include <vector>

class CException;
class WindowSettings;

// Reads the measurements of one window from the current task: the [Meas] rows of its range
// (widened so that a rolling average can fill), in the order they were measured (by number), each
// with the [Event] rows of its time, and after them the measurements of the range that the rows
// have not delivered (the tail): those received but still waiting to be stored (the disk full,
// the database locked), with their events, and while a sequence runs the newest one received. So
// a window shows every measurement received, stored or not, as it arrives. A range of numbers
// takes the rows of those numbers; a range of times the rows measured in it. Each row's time is the instant
// it was measured at, so that the times of the hour the clock repeats when daylight saving time ends come
// after those of its first pass (ClockPasses); an event stored at a time that a measurement of each pass
// shares comes with one of them. Both recordsets open their own connection when first read and keep it until
// CloseQuery. A database error ends the pass with what it has read and closes the connections (the
// next refresh reads anew); it is shown once, however many windows meet it, until a read goes
// through again. Nothing is read from a task whose file went.
class MeasQuery {
public:
    MeasQuery();
    ~MeasQuery();
    MeasQuery(const MeasQuery&) = delete;
    MeasQuery& operator=(const MeasQuery&) = delete;

    // Keeps the settings (they must outlive the query's reads) and sets the [Meas] filter to the
    // range.
    void SetQueryRange(const WindowSettings& settings);
    // Requeries the [Meas] rows, opening the recordset when closed. The [Event] rows are read by
    // each pass, from the time of its first row on.
    void RefreshRecordsets();
    // From the next refresh on, reads on the task connection the measurement store writes on, so
    // that the change under way is seen (the alarm evaluation of the record being stored).
    void ReadOnTaskConnection() { onTaskConnection_ = true; }
    void ReadFirstRecord();
    void ReadNextRecord();
    bool IsEndOfQuery() const;
    const MeasRecord& GetCurrentRecord() const { return current_; }
    void CloseQuery();

private:
    void OpenOrRequery(TaskRecordset& recordset);
    // The rows have ended: the tail follows them, from its first record on.
    void StartTail();
    bool InRange(const MeasRecord& record) const;
    // The pass goes on where the rows stand: their current row is taken, past their end the tail.
    void TakeRowOrStartTail();
    // The current row was read: its stored time is kept and its time becomes the instant it was
    // measured at.
    void TakeRow();
    // Replaces the current record's events by the [Event] rows of its stored time.
    void ReadEvents();
    // A read failed (shown, when given) or must not be made: the pass ends here.
    void EndAfterFailure(const CException* failure = nullptr);
    // A pass that reached the end of its rows: reads go through again.
    void NoteEndReached();

    // The tail of the pass (read when the rows end), and the position in it.
    std::vector<MeasRecord> tail_;
    std::size_t tailIndex_ = 0;
    bool inTail_ = false;
    // The number of the last row the pass delivered; 0 before the first.
    std::int32_t lastRowNumber_ = 0;
    MeasRecord current_;
    CORecMeas meas_;
    CORecEvent events_;
    // The stored time of the current row, as read.
    std::time_t storedTime_ = 0;
    // The stored time of the record whose events were read last in this pass; none before the
    // first.
    std::optional<std::time_t> eventsTime_;
    // The order of the task's repeated hours, read anew with every range.
    std::optional<ClockPasses> passes_;
    const WindowSettings* settings_ = nullptr;
    bool onTaskConnection_ = false;
    bool failed_ = false; // this pass failed: it ends
};
