/*
 * Reads the monitor's reply text through the input stream and turns digits, numbers, placeholders,
 * dates and the measurement line into values. The simple readers (ExpectChar, ReadDigits,
 * ReadNumber) are combined by the date and measurement-line readers. A measurement line carries
 * only a day of the month, so ResolveMeasurementTime takes the month and year from the months
 * around the PC's clock.
 */
#include "ReplyScanner.h"

#include "MeasRecord.h"

#include <climits>
#include <cstdlib>

namespace {

// Every read failure raised in this file goes through here, so all of them surface as the same
// CommException (Read).
[[noreturn]] void ReadError() {
    throw CommException(CommException::Read);
}

// month is 0-based as in std::tm, so 1 is February; leap years follow the Gregorian rule, e.g.
// 2000 and 2024 give 29 for February, 1900 gives 28.
int DaysInMonth(int year, int month) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 1 && leap ? 29 : days[month];
}

} // namespace

void ReplyScanner::ExpectChar(char c) {
    if (Peek() != c) {
        ReadError();
    }
    Advance();
}

void ReplyScanner::ExpectString(std::string_view text) {
    for (const char c : text) {
        ExpectChar(c);
    }
}

// ReadWhile into a ten-character buffer throws when an eleventh digit follows, so strtoll never
// sees more than ten digits; e.g. 4294967295 fits the buffer but exceeds INT_MAX and fails below.
bool ReplyScanner::ReadDigits(int& out) {
    FixedString<10> digits;
    ReadWhile(digits, "0123456789");
    if (digits.Empty()) {
        return false;
    }
    const long long value = std::strtoll(digits.CStr(), nullptr, 10);
    if (value > INT_MAX) {
        ReadError();
    }
    out = static_cast<int>(value);
    return true;
}

void ReplyScanner::ReadInt(int& out) {
    if (!ReadDigits(out)) {
        ReadError();
    }
}

// The whole run of set characters is consumed before conversion; strtod converts only the longest
// valid prefix, so "1.5E+" reads as 1.5 with all five characters consumed, and a run with no valid
// prefix, such as "E", reads as 0.
void ReplyScanner::ReadNumber(float& out, std::string_view set) {
    FixedString<80> text;
    ReadWhile(text, set);
    if (text.Empty()) {
        ReadError();
    }
    out = static_cast<float>(std::strtod(text.CStr(), nullptr));
}

// The placeholder run is consumed whole, however long; a leading '+' or '-' belongs to the
// number's set.
void ReplyScanner::ReadFloat(float& out) {
    if (Peek() == '.' || Peek() == '_') {
        while (Peek() == '.' || Peek() == '_') {
            Advance();
        }
        out = NoValue;
        return;
    }
    ReadNumber(out, "0123456789.E+-");
}

// Unlike ReadFloat, a space belongs to the set, so the blanks of a right-aligned field are taken
// with the number; strtod skips the leading ones.
void ReplyScanner::ReadPaddedFloat(float& out) {
    if (Peek() == '_') {
        while (Peek() == '_') {
            Advance();
        }
        out = NoValue;
        return;
    }
    ReadNumber(out, " 0123456789.E+-");
}

// Each part is digits only, so the values are never negative; their ranges are not checked here.
void ReplyScanner::ReadTime(int& hours, int& minutes, int& seconds) {
    ReadInt(hours);
    ExpectChar(':');
    ReadInt(minutes);
    ExpectChar(':');
    ReadInt(seconds);
}

void ReplyScanner::SkipBlanks() {
    while (Peek() == ' ' || Peek() == '\t') {
        Advance();
    }
}

// The underscores must be exactly ten, or the read fails part way.
void ReplyScanner::ReadDate(OptionalTime& date) {
    if (Peek() == '_') {
        ExpectString("__________");
        date.valid = 0;
        return;
    }
    int year = 0;
    int month = 0;
    int day = 0;
    ReadInt(year);
    ExpectChar('-');
    ReadInt(month);
    ExpectChar('-');
    ReadInt(day);
    // Only the last two digits count: 70 to 99 map to 1970–1999, 0 to 37 to 2000–2037, and 38 to
    // 69 all become 2037; e.g. 2024 gives 2024, 85 gives 1985, 50 gives 2037.
    year %= 100;
    year = year >= 70 ? 1900 + year : year <= 37 ? 2000 + year : 2037;
    // An out-of-range month or day falls back to 1 instead of failing; a day such as 31 in a
    // 30-day month is left to mktime, which carries it into the next month.
    if (month < 1 || month > 12) {
        month = 1;
    }
    if (day < 1 || day > 31) {
        day = 1;
    }
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    // A tm_isdst of -1 lets mktime decide whether daylight saving applies on that date.
    local.tm_isdst = -1;
    date.time = std::mktime(&local);
    date.valid = 1;
}

// Six fields, one per filter in order; an F or A marker before a field becomes an alignment or
// alarm event whose value is the filter index.
void ReplyScanner::ParseMeasurementLine(MeasRecord& record, std::time_t now) {
    for (int filter = 0; filter < 6; ++filter) {
        float value = NoValue;
        SkipBlanks();
        if (Peek() == 'F') {
            Advance();
            record.AddEvent(MeasEvent(EventFilterAlignment, "", static_cast<float>(filter)));
        }
        if (Peek() == 'A') {
            Advance();
            record.AddEvent(MeasEvent(EventAlarm, "", static_cast<float>(filter)));
        }
        SkipBlanks();
        // Ten underscores mean not computable and the dotted placeholder means no value; both
        // leave value at NoValue, which is still stored for the filter.
        if (Peek() == '_') {
            ExpectString("__________");
            record.AddEvent(MeasEvent(EventNotComputable, "", static_cast<float>(filter)));
        } else if (Peek() == '.') {
            ExpectString(". . . . .");
        } else {
            ReadFloat(value);
        }
        ExpectChar(',');
        record.SetFilterValue(filter, value);
    }
    // The next field is read and discarded; in the R and X fields that follow, only a 1 raises the
    // power-failure or monitor-warning event.
    int unused = 0;
    ReadInt(unused);
    ExpectChar(',');
    int flag = 0;
    ExpectChar('R');
    ReadInt(flag);
    ExpectChar(',');
    if (flag == 1) {
        record.AddEvent(MeasEvent(EventPowerFailure, "", 0.0f));
    }
    ExpectChar('X');
    ReadInt(flag);
    ExpectChar(',');
    if (flag == 1) {
        record.AddEvent(MeasEvent(EventMonitorWarning, "", 0.0f));
    }
    // At most five characters before the comma are read and discarded; a longer field throws.
    FixedString<5> text;
    ReadUntil(text, ",");
    ExpectChar(',');
    int day = 0;
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
    SkipBlanks();
    ReadInt(day);
    SkipBlanks();
    ReadTime(hours, minutes, seconds);
    // The record's time is resolved against the caller's now, so the same line read on different
    // dates can give different months.
    record.SetTime(ResolveMeasurementTime(day, hours, minutes, seconds, now));
}

std::time_t ResolveMeasurementTime(int day, int hours, int minutes, int seconds, std::time_t now) {
    // Hours, minutes and seconds come from ReadInt and cannot be negative, so only the upper
    // bounds are checked.
    if (day < 1 || day > 31 || hours > 23 || minutes > 59 || seconds > 59) {
        ReadError();
    }
    std::tm today{};
    localtime_r(&now, &today);
    // A candidate up to one day after now is still accepted, for a monitor clock running ahead.
    const std::time_t latest = now + MonitorClockAllowance;
    // From the month after the PC's down to three months before it, the first month that
    // has the day and gives a time not after the latest allowed is the one.
    for (int offset = 1; offset >= -3; --offset) {
        // Months are counted from 1900 so that offsets cross year ends: with now in January 2024
        // (tm_year 124, tm_mon 0), offset -1 gives 1487, that is year 123, month 11, December
        // 2023.
        const int monthCount = today.tm_year * 12 + today.tm_mon + offset;
        const int year = monthCount / 12;
        const int month = monthCount % 12;
        // A day the month lacks, such as 31 in April, skips that month instead of letting mktime
        // roll it over.
        if (day > DaysInMonth(year + 1900, month)) {
            continue;
        }
        std::tm candidate{};
        candidate.tm_year = year;
        candidate.tm_mon = month;
        candidate.tm_mday = day;
        candidate.tm_hour = hours;
        candidate.tm_min = minutes;
        candidate.tm_sec = seconds;
        candidate.tm_isdst = -1;
        const std::time_t time = std::mktime(&candidate);
        // Trace with now at 10 January 12:00: a line for day 15 gives 15 February and then 15
        // January, both after 11 January 12:00, so 15 December is returned; day 11 at 06:00
        // returns 11 January.
        if (time != -1 && time <= latest) {
            return time;
        }
    }
    // Reached when no month from the next one down to three back gives a valid time not after the
    // latest.
    ReadError();
}
