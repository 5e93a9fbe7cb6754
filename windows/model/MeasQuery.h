#pragma once

#include "ClockPasses.h"
#include "MeasRecord.h"
#include "TaskRecordsets.h"

#include <ctime>
#include <optional>

class WindowSettings;

// Reads the measurements of one window from the current task: the [Meas] rows of its range
// (widened so that a rolling average can fill), in the order they were measured (by number), each
// with the [Event] rows of its time, and while a sequence runs the newest stored record that the
// rows have not delivered yet (the live tail). A range of numbers takes the rows of those numbers;
// a range of times the rows measured in it. Each row's time is the instant it was measured at, so
// that the times of the hour the clock repeats when daylight saving time ends come after those of
// its first pass (ClockPasses); an event stored at a time that a measurement of each pass shares
// comes with one of them. Both recordsets open their own connection when first read and keep it
// until CloseQuery. Database errors are shown and swallowed; the query then reports what it has.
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
    bool LiveTailInRange(const MeasRecord& last) const;
    // The current row was read: its stored time is kept and its time becomes the instant it was
    // measured at.
    void TakeRow();
    // Replaces the current record's events by the [Event] rows of its stored time.
    void ReadEvents();

    bool live_ = false;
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
};
