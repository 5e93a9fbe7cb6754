#include "DbTime.h"

#include <array>
#include <cstdio>

namespace {

constexpr std::int64_t SecondsPerHour = 3600;
constexpr std::int64_t SecondsPerDay = 86400;

// The fields of a stored text in the strict form "YYYY-MM-DD HH:MM:SS" (or with 'T'), with
// every field in its calendar range; false for any other text.
bool ParseStrictFields(std::string_view text, std::tm& fields) {
    if (text.size() < 19 || text[4] != '-' || text[7] != '-' || (text[10] != ' ' && text[10] != 'T') ||
        text[13] != ':' || text[16] != ':') {
        return false;
    }
    const auto number = [&text](std::size_t at, std::size_t length, int& value) {
        value = 0;
        for (std::size_t i = at; i < at + length; ++i) {
            if (text[i] < '0' || text[i] > '9') {
                return false;
            }
            value = value * 10 + (text[i] - '0');
        }
        return true;
    };
    int year = 0;
    int month = 0;
    if (!number(0, 4, year) || !number(5, 2, month) || !number(8, 2, fields.tm_mday) ||
        !number(11, 2, fields.tm_hour) || !number(14, 2, fields.tm_min) || !number(17, 2, fields.tm_sec)) {
        return false;
    }
    static constexpr std::array<int, 12> monthDays = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    if (month < 1 || month > 12 || fields.tm_mday < 1 ||
        fields.tm_mday > monthDays[static_cast<std::size_t>(month - 1)] - (month == 2 && !leap ? 1 : 0) ||
        fields.tm_hour > 23 || fields.tm_min > 59 || fields.tm_sec > 59) {
        return false;
    }
    fields.tm_year = year - 1900;
    fields.tm_mon = month - 1;
    return true;
}

// The fields of a stored text as the C library reads them; false for a malformed text.
bool ParseLooseFields(std::string_view text, std::tm& fields) {
    if (text.size() < 19) {
        return false;
    }
    const std::string head(text.substr(0, 19));
    char dash1 = 0, dash2 = 0, blank = 0, colon1 = 0, colon2 = 0;
    if (std::sscanf(head.c_str(), "%4d%c%2d%c%2d%c%2d%c%2d%c%2d", &fields.tm_year, &dash1, &fields.tm_mon,
                    &dash2, &fields.tm_mday, &blank, &fields.tm_hour, &colon1, &fields.tm_min, &colon2,
                    &fields.tm_sec) != 11 ||
        dash1 != '-' || dash2 != '-' || (blank != ' ' && blank != 'T') || colon1 != ':' || colon2 != ':') {
        return false;
    }
    fields.tm_year -= 1900;
    fields.tm_mon -= 1;
    return true;
}

bool SameClockTime(const std::tm& a, const std::tm& b) {
    return a.tm_year == b.tm_year && a.tm_mon == b.tm_mon && a.tm_mday == b.tm_mday &&
           a.tm_hour == b.tm_hour && a.tm_min == b.tm_min && a.tm_sec == b.tm_sec;
}

// The fields come from a text of four-digit years, which the 64-bit time always holds: a result
// of -1 is the second before 1970, not a failure.
std::time_t LocalToTime(const std::tm& fields) {
    return LocalFieldsToTime(fields);
}

// Days from 1970-01-01 to the date of the proleptic Gregorian calendar.
std::int64_t DaysFromCivil(std::int64_t year, unsigned month, unsigned day) {
    year -= month <= 2 ? 1 : 0;
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const auto yearOfEra = static_cast<unsigned>(year - era * 400);
    const unsigned dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + static_cast<std::int64_t>(dayOfEra) - 719468;
}

long UtcOffsetAt(std::time_t t) {
    std::tm local{};
    localtime_r(&t, &local);
    return local.tm_gmtoff;
}

std::int64_t FloorDiv(std::int64_t value, std::int64_t divisor) {
    return value / divisor - (value % divisor < 0 ? 1 : 0);
}

} // namespace

std::time_t LocalFieldsToTime(std::tm fields) {
    std::tm guess = fields;
    guess.tm_isdst = -1;
    const std::time_t time = std::mktime(&guess);
    // Outside a repeated hour only one reading keeps the fields; fields carried over (or a time
    // the clock skips) stay as mktime made them.
    if (guess.tm_isdst < 0 || !SameClockTime(guess, fields)) {
        return time;
    }
    std::tm other = fields;
    other.tm_isdst = guess.tm_isdst > 0 ? 0 : 1;
    const std::time_t otherTime = std::mktime(&other);
    return otherTime < time && SameClockTime(other, fields) ? otherTime : time;
}

std::optional<std::time_t> RepeatedHourSecondPass(std::time_t firstPass) {
    std::tm local{};
    if (!localtime_r(&firstPass, &local)) {
        return std::nullopt;
    }
    // The offset a day later is the one after the change, if the clock goes back within it.
    const long later = UtcOffsetAt(static_cast<std::time_t>(firstPass + SecondsPerDay));
    if (later >= local.tm_gmtoff) {
        return std::nullopt;
    }
    const auto second = static_cast<std::time_t>(firstPass + (local.tm_gmtoff - later));
    std::tm secondLocal{};
    if (!localtime_r(&second, &secondLocal) || !SameClockTime(local, secondLocal)) {
        return std::nullopt;
    }
    return second;
}

bool IsSkippedLocalTime(const std::tm& fields) {
    std::tm normalised = fields;
    normalised.tm_isdst = -1;
    std::mktime(&normalised);
    return !SameClockTime(normalised, fields);
}

std::string FormatLocalTime(std::time_t t, const char* format) {
    std::tm local{};
    localtime_r(&t, &local);
    char text[64];
    const std::size_t length = std::strftime(text, sizeof text, format, &local);
    return std::string(text, length);
}

std::string FormatDbDate(std::time_t t) {
    return FormatLocalTime(t, "%Y-%m-%d %H:%M:%S");
}

std::string FormatDbTime(std::time_t t) {
    if (t == 0) {
        return {};
    }
    return FormatDbDate(t);
}

std::optional<std::time_t> ReadDbTime(std::string_view text) {
    std::tm fields{};
    if (ParseStrictFields(text, fields) || ParseLooseFields(text, fields)) {
        return LocalToTime(fields);
    }
    return std::nullopt;
}

std::time_t ParseDbTime(std::string_view text) {
    return ReadDbTime(text).value_or(0);
}

std::optional<std::time_t> DbTimeParser::Read(std::string_view text) {
    std::tm fields{};
    if (!ParseStrictFields(text, fields)) {
        // Other forms are rare: read them as the C library does.
        return ReadDbTime(text);
    }
    const std::int64_t local = DaysFromCivil(fields.tm_year + 1900, static_cast<unsigned>(fields.tm_mon + 1),
                                             static_cast<unsigned>(fields.tm_mday)) *
                                   SecondsPerDay +
                               fields.tm_hour * SecondsPerHour + fields.tm_min * 60 + fields.tm_sec;
    const std::int64_t hour = FloorDiv(local, SecondsPerHour);
    if (cached_.hour != hour) {
        cached_ = LookUpHour(hour, fields);
    }
    if (!cached_.reusable) {
        return LocalToTime(fields);
    }
    return static_cast<std::time_t>(local - cached_.offset);
}

DbTimeParser::HourOffset DbTimeParser::LookUpHour(std::int64_t localHour, const std::tm& fields) {
    HourOffset result;
    result.hour = localHour;
    std::tm start = fields;
    start.tm_min = 0;
    start.tm_sec = 0;
    start.tm_isdst = -1;
    const std::time_t t0 = std::mktime(&start);
    if (t0 == static_cast<std::time_t>(-1)) {
        return result;
    }
    const long offset = UtcOffsetAt(t0);
    // The hour's start must exist (not skipped) and the offset must hold from a day before to
    // a day after, so that no other instant has the same local time.
    if (static_cast<std::int64_t>(t0) + offset != localHour * SecondsPerHour) {
        return result;
    }
    for (const std::int64_t delta : {-SecondsPerDay, -SecondsPerHour, SecondsPerHour - 1, SecondsPerHour,
                                     SecondsPerDay + SecondsPerHour}) {
        if (UtcOffsetAt(static_cast<std::time_t>(t0 + delta)) != offset) {
            return result;
        }
    }
    result.reusable = true;
    result.offset = offset;
    return result;
}
