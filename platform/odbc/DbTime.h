#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

// Dates are stored in one form only, "YYYY-MM-DD HH:MM:SS" in local time, so that a stored
// date equals the ODBC time literal of the same second. Time 0 stands for "not set".

// The local time of t as text in a strftime format.
std::string FormatLocalTime(std::time_t t, const char* format);

// The local-time text of t; empty for time 0.
std::string FormatDbTime(std::time_t t);

// The time of a stored text; 0 for an empty or malformed text. Fractional seconds are ignored.
// Calendar fields out of range are carried over as the C library's mktime does.
std::time_t ParseDbTime(std::string_view text);

// Parses many stored dates with the result of ParseDbTime, but without a call into the C
// library per date: the offset of local time from UTC is looked up once per local hour and
// reused for every date of that hour. An hour is only reused when the offset is the same a
// day before and after it; the hours around a clock change, and the repeated or skipped hour
// itself, are parsed one by one. A parser reads the time zone as it is when the hour is first
// met; make a new one after changing the zone.
class DbTimeParser {
public:
    std::time_t Parse(std::string_view text);

private:
    struct HourOffset {
        std::int64_t hour = INT64_MIN; // local hours since the epoch
        bool reusable = false;
        long offset = 0; // seconds east of UTC
    };

    HourOffset LookUpHour(std::int64_t localHour, const std::tm& fields);

    HourOffset cached_;
};
