/*
 * Parses the yy-mm-dd text of the date edit into a four-digit year, a month and a day, and steps
 * the field under the caret. Stepping builds a local time at 01:00 of the date with the changed
 * field and formats it back, so a month or day past its end carries into the next unit.
 */
#include "DateEdit.h"

#include "DbTime.h"
#include "FieldText.h"

namespace {

constexpr int LastYearOf2000s = 43;
constexpr int FirstSteppedYear = 1974;
constexpr int LastSteppedYear = 2035;
constexpr std::time_t Day = 86400;

int DaysInMonth(int year, int month) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Gregorian rule: 2000 and 2024 are leap years, 1900 is not.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

} // namespace

std::optional<CDateEdit::Date> CDateEdit::ParseDate(const QString& text, bool strict) {
    const auto fields = ReadFields(text, 3);
    if (!fields) {
        return std::nullopt;
    }
    const int shortYear = (*fields)[0];
    // E.g. 43 gives 2043, 44 gives 1944, 05 gives 2005.
    Date date{shortYear <= LastYearOf2000s ? 2000 + shortYear : 1900 + shortYear, (*fields)[1], (*fields)[2]};
    if (strict) {
        // E.g. 23-02-29 fails here, since February 2023 has 28 days.
        if (shortYear > 99 || date.month < 1 || date.month > 12 || date.day < 1 ||
            date.day > DaysInMonth(date.year, date.month)) {
            return std::nullopt;
        }
        return date;
    }
    // The lenient parse asks only for a month of 1-12 and a date the local time conversion
    // accepts, so a day past the month's end still passes.
    if (date.month < 1 || date.month > 12 || !LocalTimeOf(date.year, date.month, date.day, 0, 0, 0)) {
        return std::nullopt;
    }
    return date;
}

QString CDateEdit::DateText(std::time_t time) {
    return QString::fromStdString(FormatLocalTime(time, "%y-%m-%d"));
}

void CDateEdit::Step(int direction) {
    const auto date = ParseDate(text());
    if (!date) {
        return;
    }
    // Up needs a year within 1974-2034 and Down within 1975-2035, so one step never leaves
    // 1974-2035; e.g. Down in 1974 does nothing.
    const bool inRange = direction > 0 ? date->year >= FirstSteppedYear && date->year < LastSteppedYear
                                       : date->year > FirstSteppedYear && date->year <= LastSteppedYear;
    if (!inRange) {
        return;
    }
    const int field = CaretField();
    std::optional<std::time_t> stepped;
    switch (field) {
    case 0:
        stepped = LocalTimeOf(date->year + direction, date->month, date->day, 1, 0, 0);
        break;
    case 1:
        // A month of 0 or 13 is left to LocalTimeOf to carry over into the year before or after.
        stepped = LocalTimeOf(date->year, date->month + direction, date->day, 1, 0, 0);
        break;
    default:
        // Days step by adding 86400 seconds to 01:00 of the date rather than by changing the day
        // field.
        stepped = LocalTimeOf(date->year, date->month, date->day, 1, 0, 0);
        if (stepped) {
            *stepped += direction * Day;
        }
        break;
    }
    if (stepped) {
        // A date the conversion rejects leaves the text unchanged.
        ShowStepped(DateText(*stepped), field);
    }
}
