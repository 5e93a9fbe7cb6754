#pragma once

#include "MeasRecord.h"
#include "TaskRecordsets.h"

class WindowSettings;

// Reads the measurements of one window from the current task: the [Meas] rows of its range
// (widened so that a rolling average can fill), in time order, each with its [Event] rows, and
// while a sequence runs the newest stored record that the rows have not delivered yet (the live
// tail). Both recordsets open their own connection on the first refresh and keep it until
// CloseQuery. Database errors are shown and swallowed; the query then reports what it has.
class MeasQuery {
public:
    MeasQuery();
    ~MeasQuery();
    MeasQuery(const MeasQuery&) = delete;
    MeasQuery& operator=(const MeasQuery&) = delete;

    // Keeps the settings (they must outlive the query's reads) and sets both filters to the range.
    void SetQueryRange(const WindowSettings& settings);
    // Requeries both recordsets, opening them when closed.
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
    // The times of the rows of the two measurement numbers; false for an empty [Meas] table, which
    // is then left unfiltered.
    bool FindNumberRangeTimes(std::int32_t firstNumber, std::int32_t lastNumber, std::time_t& first,
                              std::time_t& last);
    // Positions [Meas] at the row of the smallest number from the given one on; false when none.
    bool MoveToNumber(std::int32_t number);
    // Positions [Meas] at the row of the highest number; false for an empty table.
    bool MoveToLastNumber();
    void OpenOrRequery(TaskRecordset& recordset);
    bool LiveTailInRange(const MeasRecord& last) const;
    void ReadEvents();

    bool live_ = false;
    MeasRecord current_;
    CORecMeas meas_;
    CORecEvent events_;
    const WindowSettings* settings_ = nullptr;
    bool onTaskConnection_ = false;
};
