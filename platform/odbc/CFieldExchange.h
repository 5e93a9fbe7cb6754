#pragma once

#include "DbValue.h"

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

// The column exchange of a recordset: a recordset's DoFieldExchange names each column with the
// member that holds it; the exchange then describes, loads or stores the members in that order.
class CFieldExchange {
public:
    enum class Operation { Describe, Load, Store };

    struct Column {
        std::string name;
        FieldKind kind;
    };

    void Text(const char* column, std::string& value);
    void Long(const char* column, std::int32_t& value);
    void Integer(const char* column, std::int16_t& value);
    void Byte(const char* column, std::uint8_t& value);
    void Single(const char* column, float& value);
    // Time 0 means "not set" and is stored as NULL; a NULL date reads as 0.
    void Date(const char* column, std::time_t& value);
    // Any time, time 0 and earlier times included, is stored as a date; no time is stored as
    // NULL, and a NULL date reads as no time.
    void Date(const char* column, std::optional<std::time_t>& value);

    static CFieldExchange Describer(std::vector<Column>& columns);
    static CFieldExchange Loader(const std::vector<DbValue>& row);
    static CFieldExchange Storer(std::vector<DbValue>& row);

private:
    CFieldExchange(Operation operation) : operation_(operation) {}
    // The value of the next column when loading; null when describing or storing.
    const DbValue* Next(const char* column, FieldKind kind);
    void Put(DbValue value);

    Operation operation_;
    std::vector<Column>* columns_ = nullptr;
    const std::vector<DbValue>* source_ = nullptr;
    std::vector<DbValue>* target_ = nullptr;
    std::size_t index_ = 0;
};
