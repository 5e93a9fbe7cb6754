#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

// Dates are stored in one form only, "YYYY-MM-DD HH:MM:SS" in local time, so that a stored
// date equals the ODBC time literal of the same second. Time 0 stands for "not set", except
// where a column stores any time (see DbValue::AnyDate).

// The local time of t as text in a strftime format.
std::string FormatLocalTime(std::time_t t, const char* format);

// The instant of local calendar fields (as std::tm holds them; fields out of range carry over as
// the C library's mktime carries them). In the hour the clock repeats when daylight saving time
// ends a local time names two instants: it is the first pass (mktime alone gives either, by the
// calls made before it).
std::time_t LocalFieldsToTime(std::tm fields);

// The instant in the second pass of the repeated hour that the clock shows the same as at the
// instant firstPass; none when the clock shows that time only once.
std::optional<std::time_t> RepeatedHourSecondPass(std::time_t firstPass);

// Whether the local calendar fields, each within its range, name a time the clock skips (the
// hour daylight saving time begins).
bool IsSkippedLocalTime(const std::tm& fields);

// The local-time text of t, time 0 and earlier times included.
std::string FormatDbDate(std::time_t t);

// The local-time text of t; empty for time 0.
std::string FormatDbTime(std::time_t t);

// The time of a stored text, time 0 and earlier times included; none for an empty or malformed
// text. Fractional seconds are ignored. Calendar fields out of range are carried over as the C
// library's mktime does. A text of the repeated hour reads as its first pass (LocalFieldsToTime).
std::optional<std::time_t> ReadDbTime(std::string_view text);

// The time of a stored text as ReadDbTime gives it; 0 for an empty or malformed text.
std::time_t ParseDbTime(std::string_view text);

// Reads many stored dates with the result of ReadDbTime, but without a call into the C
// library per date: the offset of local time from UTC is looked up once per local hour and
// reused for every date of that hour. An hour is only reused when the offset is the same a
// day before and after it; the hours around a clock change, and the repeated or skipped hour
// itself, are parsed one by one. A parser reads the time zone as it is when the hour is first
// met; make a new one after changing the zone.
class DbTimeParser {
public:
    std::optional<std::time_t> Read(std::string_view text);
    std::time_t Parse(std::string_view text) { return Read(text).value_or(0); }

private:
    struct HourOffset {
        std::int64_t hour = INT64_MIN; // local hours since the epoch
        bool reusable = false;
        long offset = 0; // seconds east of UTC
    };

    HourOffset LookUpHour(std::int64_t localHour, const std::tm& fields);

    HourOffset cached_;
};
