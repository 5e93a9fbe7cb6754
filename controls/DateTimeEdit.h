#pragma once

#include <ctime>

class CDateEdit;
class CTimeEdit;
class ControlMap;
class DataExchange;

// A date edit and a time edit that together give one point in time. The edits belong to the
// dialog that made them. The clock shows the times of the hour it repeats when daylight saving
// time ends twice: texts that still show the time last set give that very instant, texts typed
// into the edits the first pass.
class DateTimeEdit {
public:
    DateTimeEdit(CDateEdit* date, CTimeEdit* time) : date_(date), time_(time) {}

    CDateEdit* Date() const { return date_; }
    CTimeEdit* Time() const { return time_; }

    void SetDateTime(std::time_t time);
    // The local time of the two texts; 0 when either does not parse.
    std::time_t GetDateTime() const;
    // Whether both texts are valid and name a time of day the clock skips on that date (the hour
    // daylight saving time begins).
    bool IsSkippedTime() const;
    // Saving direction: both texts must hold a valid date and time of day, else "Please enter a
    // valid time" and the exchange fails on the date edit, or on the time edit when only the time
    // is bad.
    void ValidateDateTime(DataExchange& dx) const;

private:
    CDateEdit* date_;
    CTimeEdit* time_;
    // The time last set, while the texts show it.
    std::time_t set_ = 0;
};

// Binds both edits and their spin buttons to their control ids.
void SubclassDateTime(ControlMap& controls, DateTimeEdit& edit, int dateId, int dateSpinId, int timeId,
                      int timeSpinId);
