#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>

// The six column kinds of the stored tables.
enum class FieldKind { Text, Long, Integer, Byte, Single, Date };

// One column value or bound parameter of a kind. Numbers of the integer kinds are held in
// `integer`, singles in `real` (a float widened exactly), texts and dates in `text`/`time`.
struct DbValue {
    FieldKind kind = FieldKind::Text;
    bool isNull = false;
    std::string text;
    std::int64_t integer = 0;
    double real = 0.0;
    std::time_t time = 0;

    static DbValue Text(std::string value);
    static DbValue Long(std::int32_t value);
    static DbValue Integer(std::int16_t value);
    static DbValue Byte(std::uint8_t value);
    static DbValue Single(float value);
    // Time 0 is stored as NULL.
    static DbValue Date(std::time_t value);
    // Any time, time 0 and earlier times included, is stored as a date; no time as NULL.
    static DbValue AnyDate(std::optional<std::time_t> value);
    static DbValue Null(FieldKind kind);
};
