#pragma once

#include <QString>
#include <array>
#include <ctime>
#include <optional>

// The texts of the date, time and interval edits: two or three unsigned numbers, each separated
// from the next by exactly one character of any kind ("97-01-31", "12:30:00", "01:02:03"), with
// blanks allowed around them. A number too large for an int does not parse.
using FieldValues = std::array<int, 3>;
std::optional<FieldValues> ReadFields(const QString& text, int count);

// Two or three numbers of two digits at least, separated by the separator.
QString FieldsText(const FieldValues& fields, int count, QChar separator);

// The local time of the calendar fields (month 1-12); out-of-range fields carry over into the
// next larger ones. A time of the hour the clock repeats when daylight saving time ends is its
// first pass. None when the C library cannot represent the result.
std::optional<std::time_t> LocalTimeOf(int year, int month, int day, int hour, int minute, int second);

// The local calendar fields of a time.
std::tm LocalFields(std::time_t time);
