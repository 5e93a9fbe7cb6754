#pragma once

#include "BackupValue.h"

#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// A row line or value of a backup file that cannot be read, or a value that the
// format cannot hold.
class BackupFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The column types that a backup file holds; columns of other types are neither
// saved nor restored.
enum class ColumnKind { Text, Long, Int, Real, Double, Date, Byte };

// The word of a kind in a column descriptor: TEXT, LONG, INT, REAL, DOUBLE, DATE or BYTE.
const char* ColumnKindWord(ColumnKind kind);

// The kind of a column by the SQL type its catalog reports, or nothing for a type
// that is not saved.
std::optional<ColumnKind> ColumnKindOfSqlType(int dataType);

// One column of a table section: the value of its "#COLUMN:" line.
struct ColumnDescriptor {
    ColumnDescriptor(std::string columnName, ColumnKind columnKind, std::string textTypeName = {},
                     long textLength = 0)
        : name(std::move(columnName)), kind(columnKind), typeName(std::move(textTypeName)),
          length(textLength) {}

    std::string name;
    ColumnKind kind = ColumnKind::Text;
    std::string typeName; // text columns: the type name as the catalog reports it
    long length = 0;      // text columns: the length as the catalog reports it

    // name;type name;length for text, name;LONG, name;INT, name;REAL, name;DOUBLE,
    // name;DATE or name;BYTE for the others.
    std::string Header() const;
};

// The separator after every value of a row line.
inline constexpr char kValueSeparator = ';';

// Appends the value with each '\' and ';' preceded by '\' and CR and LF written as
// \r and \n, then the separator.
void EscapeValue(std::string& line, std::string_view value);

// Takes the first value off the front of the rest of a row line: up to the first
// separator that is not preceded by '\'; a '\' takes the next character literally,
// \r and \n give CR and LF. Returns the value without its separator, or nothing when
// the line holds no further value; `separated` tells whether the separator ended it (not
// the end of the line).
std::optional<std::string> UnescapeValue(std::string_view& rest, bool* separated = nullptr);

// Appends one value in the form of its column, escaped and followed by the separator.
// A NULL value is an empty field. Throws BackupFormatError for a value of the wrong
// kind or out of the column's range.
void WriteValue(std::string& line, const ColumnDescriptor& column, const BackupValue& value);

// Reads one value of a column off the front of the rest of a row line. An empty field
// is NULL. Throws BackupFormatError when no value is left or it is not a whole value of the
// column's form followed by the separator: a text between double quotes, a number that
// ends at the separator, a date of that form that exists.
BackupValue ReadValue(std::string_view& rest, const ColumnDescriptor& column);

// The row line of a row: one value per column, in column order.
std::string FormatRow(std::span<const ColumnDescriptor> columns, std::span<const BackupValue> values);

// The values of a row line, one per column. Throws BackupFormatError when the line
// holds fewer or more values than there are columns, or a value that cannot be read.
std::vector<BackupValue> ParseRow(std::span<const ColumnDescriptor> columns, std::string_view line);

// Appends a date in the form of the files: 2001-03-07 14:05:00.
void AppendDateForm(std::string& line, const DateTime& time);

// A date of that form, every part with all its digits (year four, the others two), of a day
// that exists; nothing when it is not one.
std::optional<DateTime> ParseDate(std::string_view text);

// The text with trailing white space removed.
std::string_view TrimRight(std::string_view text);
