/*
 * Turns the values of a table row into one line of a backup file and back. WriteValue writes each
 * value in its column's form followed by the separator: a null as the bare separator, text quoted,
 * trimmed at the right and escaped, integers checked against their kind's range, Real and Double
 * in exponent form, and dates as "YYYY-MM-DD hh:mm:ss". ParseRow reads a line back one column at a
 * time through ReadValue. ReadValue takes each field from the front of the rest of the line with
 * UnescapeValue and checks it against the column's kind. Any value that does not fit its column
 * throws BackupFormatError naming the column and its kind.
 */
#include "BackupRow.h"

#include "ExponentText.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

// Used in column headers and error messages; empty only for a value outside the enum.
const char* ColumnKindWord(ColumnKind kind) {
    switch (kind) {
    case ColumnKind::Text:
        return "TEXT";
    case ColumnKind::Long:
        return "LONG";
    case ColumnKind::Int:
        return "INT";
    case ColumnKind::Real:
        return "REAL";
    case ColumnKind::Double:
        return "DOUBLE";
    case ColumnKind::Date:
        return "DATE";
    case ColumnKind::Byte:
        return "BYTE";
    }
    return "";
}

namespace {

struct IntegerRange {
    std::int64_t low;
    std::int64_t high;
};

// Byte is 0..255, Int is -32768..32767, and every other integer kind (Long) is the 32-bit signed
// range.
IntegerRange RangeOf(ColumnKind kind) {
    switch (kind) {
    case ColumnKind::Byte:
        return {0, 255};
    case ColumnKind::Int:
        return {std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max()};
    default:
        return {std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()};
    }
}

// Gives messages such as "Column Count (INT): 40000 is out of range".
[[noreturn]] void ThrowBadValue(const ColumnDescriptor& column, std::string_view what) {
    throw BackupFormatError("Column " + column.name + " (" + ColumnKindWord(column.kind) +
                            "): " + std::string(what));
}

// Appends the digits of a non-negative number below 10^width, padded with zeros to the width.
void AppendDigits(std::string& line, int number, int width) {
    // Fills from the right, so 7 at width 2 gives "07"; the width must not exceed 8, and higher
    // digits beyond it would be lost.
    char digits[8];
    for (int i = width - 1; i >= 0; --i) {
        digits[i] = static_cast<char>('0' + number % 10);
        number /= 10;
    }
    line.append(digits, static_cast<std::size_t>(width));
}

int DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Gregorian rule: 1900 is not a leap year, 2000 is.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

template <typename Number> bool ParseWhole(std::string_view text, Number& number) {
    const char* end = text.data() + text.size();
    // The whole text must be consumed, so "12a" or " 12" fail; from_chars takes no leading '+' or
    // whitespace.
    const auto [stop, error] = std::from_chars(text.data(), end, number);
    return error == std::errc() && stop == end;
}

} // namespace

void AppendDateForm(std::string& line, const DateTime& time) {
    // A part that is negative or wider than its field goes through snprintf, which prints all its
    // characters instead of cutting them, so the value is not silently changed; ParseDate rejects
    // such text when it is read back.
    if (time.year < 0 || time.year > 9999 || time.month < 0 || time.month > 99 || time.day < 0 ||
        time.day > 99 || time.hour < 0 || time.hour > 99 || time.minute < 0 || time.minute > 99 ||
        time.second < 0 || time.second > 99) {
        char text[80];
        std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", time.year, time.month, time.day,
                      time.hour, time.minute, time.second);
        line += text;
        return;
    }
    // Year 987 gives "0987", and month 3 gives "03".
    AppendDigits(line, time.year, 4);
    line += '-';
    AppendDigits(line, time.month, 2);
    line += '-';
    AppendDigits(line, time.day, 2);
    line += ' ';
    AppendDigits(line, time.hour, 2);
    line += ':';
    AppendDigits(line, time.minute, 2);
    line += ':';
    AppendDigits(line, time.second, 2);
}

std::optional<DateTime> ParseDate(std::string_view text) {
    // Exactly the form the files are written in: every part with all its digits.
    static constexpr std::string_view kForm = "0000-00-00 00:00:00";
    // Each '0' of the form must be a digit and every other character must match exactly, so
    // "987-3-5 7:8:9" fails.
    if (text.size() != kForm.size()) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < kForm.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        if (kForm[i] == '0' ? !digit : text[i] != kForm[i]) {
            return std::nullopt;
        }
    }
    const auto number = [text](std::size_t at, std::size_t digits) {
        int value = 0;
        for (std::size_t i = at; i < at + digits; ++i) {
            value = value * 10 + (text[i] - '0');
        }
        return value;
    };
    const DateTime time{number(0, 4),  number(5, 2),  number(8, 2),
                        number(11, 2), number(14, 2), number(17, 2)};
    // Year 0, month 13, and day 29 of February outside a leap year are all rejected; hour, minute
    // and second are never negative because each is parsed from digits.
    const bool valid = time.year >= 1 && time.month >= 1 && time.month <= 12 && time.day >= 1 &&
                       time.day <= DaysInMonth(time.year, time.month) && time.hour <= 23 &&
                       time.minute <= 59 && time.second <= 59;
    if (!valid) {
        return std::nullopt;
    }
    return time;
}

// Both timestamp codes give Date; any type not listed gives nothing.
std::optional<ColumnKind> ColumnKindOfSqlType(int dataType) {
    switch (dataType) {
    case 1:  // char
    case 12: // varchar
        return ColumnKind::Text;
    case 4:
        return ColumnKind::Long;
    case 5:
        return ColumnKind::Int;
    case 7:
        return ColumnKind::Real;
    case 8:
        return ColumnKind::Double;
    case 11: // timestamp as ODBC 2 reports it
    case 93: // and as ODBC 3 does
        return ColumnKind::Date;
    case -6:
        return ColumnKind::Byte;
    default:
        return std::nullopt;
    }
}

// A Text column gives its name, type name and length, each pair joined by the separator; any other
// column gives its name and its kind word, as in "Value" + separator + "DOUBLE".
std::string ColumnDescriptor::Header() const {
    std::string header = name + kValueSeparator;
    if (kind == ColumnKind::Text) {
        return header + typeName + kValueSeparator + std::to_string(length);
    }
    return header + ColumnKindWord(kind);
}

std::string_view TrimRight(std::string_view text) {
    // An all-whitespace or empty text gives an empty view.
    const std::size_t last = text.find_last_not_of(" \t\n\v\f\r");
    return last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
}

// Backslash and the separator get a backslash, while CR and LF become \r and \n, so a value can
// neither split a field nor break the line.
void EscapeValue(std::string& line, std::string_view value) {
    for (const char c : value) {
        switch (c) {
        case '\\':
        case ';':
            line += '\\';
            line += c;
            break;
        case '\r':
            line += "\\r";
            break;
        case '\n':
            line += "\\n";
            break;
        default:
            line += c;
        }
    }
    line += kValueSeparator;
}

// Undoes EscapeValue for one field: it stops at an unescaped separator or newline, removes that
// character with the field, and reports in separated whether it was the separator. Text with no
// ending gives all of rest and leaves rest empty.
std::optional<std::string> UnescapeValue(std::string_view& rest, bool* separated) {
    if (separated != nullptr) {
        *separated = false;
    }
    if (rest.empty()) {
        return std::nullopt;
    }
    std::string value;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        const char c = rest[i];
        if (c == '\\') {
            // Any other escaped character stands for itself, so "\;" gives ";"; a backslash at the
            // very end is dropped.
            if (++i < rest.size()) {
                const char next = rest[i];
                value += next == 'r' ? '\r' : next == 'n' ? '\n' : next;
            }
        } else if (c == kValueSeparator || c == '\n') {
            if (separated != nullptr) {
                *separated = c == kValueSeparator;
            }
            rest.remove_prefix(i + 1);
            return value;
        } else {
            value += c;
        }
    }
    rest = {};
    return value;
}

void WriteValue(std::string& line, const ColumnDescriptor& column, const BackupValue& value) {
    // An empty field means null, which is why text is always written inside quotes, an empty text
    // included.
    if (value.IsNull()) {
        line += kValueSeparator;
        return;
    }
    switch (column.kind) {
    case ColumnKind::Text:
        if (const std::string* text = value.AsText()) {
            // Trailing whitespace is dropped before quoting, so "ab  " is written as "ab" in
            // quotes.
            EscapeValue(line, '"' + std::string(TrimRight(*text)) + '"');
            return;
        }
        break;
    case ColumnKind::Long:
    case ColumnKind::Int:
    case ColumnKind::Byte:
        if (const std::int64_t* number = value.AsInteger()) {
            const IntegerRange range = RangeOf(column.kind);
            // 300 in a Byte column or 40000 in an Int column throws.
            if (*number < range.low || *number > range.high) {
                ThrowBadValue(column, std::to_string(*number) + " is out of range");
            }
            // 24 characters hold any 64-bit integer with its sign.
            char digits[24];
            line.append(digits, std::to_chars(digits, digits + sizeof digits, *number).ptr);
            line += kValueSeparator;
            return;
        }
        break;
    case ColumnKind::Real:
        if (const double* number = value.AsFloat()) {
            // A Real is narrowed to float first, so it is written at float precision.
            AppendExponentForm(line, static_cast<float>(*number));
            line += kValueSeparator;
            return;
        }
        break;
    case ColumnKind::Double:
        if (const double* number = value.AsFloat()) {
            AppendExponentForm(line, *number);
            line += kValueSeparator;
            return;
        }
        break;
    case ColumnKind::Date:
        if (const DateTime* time = value.AsDate()) {
            AppendDateForm(line, *time);
            line += kValueSeparator;
            return;
        }
        break;
    }
    // Every kind whose value holds another sort of value breaks to here, such as text given for a
    // Long column.
    ThrowBadValue(column, "value of another kind");
}

BackupValue ReadValue(std::string_view& rest, const ColumnDescriptor& column) {
    bool separated = false;
    const std::optional<std::string> field = UnescapeValue(rest, &separated);
    if (!field) {
        ThrowBadValue(column, "missing value");
    }
    // Every value of a row is followed by the separator: a line that ends without it was cut
    // short, and its last value may have lost more than the separator.
    if (!separated) {
        ThrowBadValue(column, "the line ends in the value \"" + *field + "\" without its \";\"");
    }
    // An empty field is a null for every kind.
    if (field->empty()) {
        return BackupValue();
    }
    switch (column.kind) {
    case ColumnKind::Text:
        if (field->front() != '"') {
            ThrowBadValue(column, "the text " + *field + " does not begin with a double quote");
        }
        // A lone quote has size 1 and fails here; quotes inside the text are not checked and are
        // kept.
        if (field->size() < 2 || field->back() != '"') {
            ThrowBadValue(column, "the text " + *field + " does not end with a double quote");
        }
        return BackupValue::Text(field->substr(1, field->size() - 2));
    case ColumnKind::Long:
    case ColumnKind::Int:
    case ColumnKind::Byte: {
        std::int64_t number = 0;
        const IntegerRange range = RangeOf(column.kind);
        // A number out of range breaks to the "invalid value" error below, the same as text that
        // is not a number.
        if (!ParseWhole(*field, number) || number < range.low || number > range.high) {
            break;
        }
        return BackupValue::Integer(number);
    }
    case ColumnKind::Real: {
        float number = 0;
        if (!ParseWhole(*field, number)) {
            break;
        }
        return BackupValue::Float(number);
    }
    case ColumnKind::Double: {
        double number = 0;
        if (!ParseWhole(*field, number)) {
            break;
        }
        return BackupValue::Float(number);
    }
    case ColumnKind::Date:
        if (const std::optional<DateTime> time = ParseDate(*field)) {
            return BackupValue::Date(*time);
        }
        break;
    }
    // Every failed parse above breaks to here.
    ThrowBadValue(column, "invalid value \"" + *field + "\"");
}

std::string FormatRow(std::span<const ColumnDescriptor> columns, std::span<const BackupValue> values) {
    if (columns.size() != values.size()) {
        throw BackupFormatError("A row needs one value per column");
    }
    std::string line;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        WriteValue(line, columns[i], values[i]);
    }
    return line;
}

std::vector<BackupValue> ParseRow(std::span<const ColumnDescriptor> columns, std::string_view line) {
    std::vector<BackupValue> values;
    values.reserve(columns.size());
    for (const ColumnDescriptor& column : columns) {
        values.push_back(ReadValue(line, column));
    }
    // The last separator must end the line: with two columns, "1;2;3;" leaves "3;" and throws.
    if (!line.empty()) {
        throw BackupFormatError("The row holds more values than its table has columns");
    }
    return values;
}
