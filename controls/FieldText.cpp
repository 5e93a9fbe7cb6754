/*
 * Reads and writes the two- or three-number texts of the field edits, and converts calendar fields
 * to and from local time. ReadFields walks the text with one position that SkipBlanks and
 * ReadNumber both move forward, skipping one character between numbers. FieldsText writes the
 * reverse, padding each number with zeros. LocalTimeOf and LocalFields go through the C library's
 * local-time conversion.
 */
#include "FieldText.h"

#include "DbTime.h"

#include <limits>

namespace {

void SkipBlanks(const QString& text, qsizetype& pos) {
    while (pos < text.size() && text[pos] == QLatin1Char(' ')) {
        ++pos;
    }
}

// Reads digits after any blanks and leaves pos just past the last one. It returns false when no
// digit is found or the number passes the int maximum, and then value is not written. The long
// long accumulator lets the check run before the int is set: "2147483648" fails at its last digit.
bool ReadNumber(const QString& text, qsizetype& pos, int& value) {
    SkipBlanks(text, pos);
    const qsizetype start = pos;
    long long number = 0;
    while (pos < text.size() && text[pos] >= QLatin1Char('0') && text[pos] <= QLatin1Char('9')) {
        number = number * 10 + (text[pos].unicode() - '0');
        if (number > std::numeric_limits<int>::max()) {
            return false;
        }
        ++pos;
    }
    if (pos == start) {
        return false;
    }
    value = int(number);
    return true;
}

} // namespace

std::optional<FieldValues> ReadFields(const QString& text, int count) {
    FieldValues fields{0, 0, 0};
    qsizetype pos = 0;
    for (int i = 0; i < count; ++i) {
        if (i > 0) {
            // A text that ends right after a number, such as "12" read with a count of 2, has no
            // separator to skip and fails here.
            if (pos >= text.size()) {
                return std::nullopt;
            }
            ++pos; // the separator, whatever it is
        }
        if (!ReadNumber(text, pos, fields[std::size_t(i)])) {
            return std::nullopt;
        }
    }
    SkipBlanks(text, pos);
    // Anything but blanks after the last number, as in "12:30x", makes the whole read fail.
    if (pos != text.size()) {
        return std::nullopt;
    }
    return fields;
}

QString FieldsText(const FieldValues& fields, int count, QChar separator) {
    QString text;
    for (int i = 0; i < count; ++i) {
        if (i > 0) {
            text += separator;
        }
        // Width 2 pads but never cuts: 5 becomes "05" and 123 stays "123".
        text += QStringLiteral("%1").arg(fields[std::size_t(i)], 2, 10, QLatin1Char('0'));
    }
    return text;
}

std::optional<std::time_t> LocalTimeOf(int year, int month, int day, int hour, int minute, int second) {
    std::tm fields{};
    // std::tm counts years from 1900 and months from 0, so 1980-01-01 becomes tm_year 80 and
    // tm_mon 0.
    fields.tm_year = year - 1900;
    fields.tm_mon = month - 1;
    fields.tm_mday = day;
    fields.tm_hour = hour;
    fields.tm_min = minute;
    fields.tm_sec = second;
    const std::time_t time = LocalFieldsToTime(fields);
    if (time == std::time_t(-1)) {
        return std::nullopt;
    }
    return time;
}

std::tm LocalFields(std::time_t time) {
    std::tm fields{};
    localtime_r(&time, &fields);
    return fields;
}
