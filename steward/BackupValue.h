#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>

// A local date and time to the second, as the backup files write it.
struct DateTime {
    int year = 1970;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;

    auto operator<=>(const DateTime&) const = default;
};

// The local date and time of a time stamp in whole seconds.
DateTime LocalDateTime(std::int64_t seconds);

// The time stamp of a local date and time, daylight saving decided by the system;
// nothing when the system cannot represent it.
std::optional<std::int64_t> LocalSeconds(const DateTime& time);

// One value of a table row as it travels between a database and a backup file:
// NULL, a text (UTF-8), an integer of any of the integer kinds, a single or double,
// or a date.
class BackupValue {
public:
    BackupValue() = default; // NULL

    static BackupValue Text(std::string text) { return BackupValue(Value(std::move(text))); }
    static BackupValue Integer(std::int64_t number) { return BackupValue(Value(number)); }
    static BackupValue Float(double number) { return BackupValue(Value(number)); }
    static BackupValue Date(const DateTime& time) { return BackupValue(Value(time)); }
    static BackupValue DateFromSeconds(std::int64_t seconds) { return Date(LocalDateTime(seconds)); }

    bool IsNull() const { return std::holds_alternative<std::monostate>(value_); }
    const std::string* AsText() const { return std::get_if<std::string>(&value_); }
    const std::int64_t* AsInteger() const { return std::get_if<std::int64_t>(&value_); }
    const double* AsFloat() const { return std::get_if<double>(&value_); }
    const DateTime* AsDate() const { return std::get_if<DateTime>(&value_); }

    bool operator==(const BackupValue&) const = default;

private:
    using Value = std::variant<std::monostate, std::string, std::int64_t, double, DateTime>;

    explicit BackupValue(Value value) : value_(std::move(value)) {}

    Value value_;
};
