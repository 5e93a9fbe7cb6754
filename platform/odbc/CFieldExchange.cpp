/*
 * Moves a recordset's members to and from rows of DbValue, in one of three modes fixed by the
 * factory that made the exchange. DoFieldExchange calls one typed method per column. Describing
 * appends the column's name and kind, loading takes the next source value into the member, and
 * storing appends the member's value to the target row. Loading reads the source by position, so
 * every pass must name the columns in the same order.
 */
#include "CFieldExchange.h"

#include "DbException.h"

// The exchange keeps a pointer to the caller's vector, so that vector must outlive the exchange.
CFieldExchange CFieldExchange::Describer(std::vector<Column>& columns) {
    CFieldExchange fx(Operation::Describe);
    fx.columns_ = &columns;
    return fx;
}

CFieldExchange CFieldExchange::Loader(const std::vector<DbValue>& row) {
    CFieldExchange fx(Operation::Load);
    fx.source_ = &row;
    return fx;
}

CFieldExchange CFieldExchange::Storer(std::vector<DbValue>& row) {
    CFieldExchange fx(Operation::Store);
    fx.target_ = &row;
    return fx;
}

const DbValue* CFieldExchange::Next(const char* column, FieldKind kind) {
    switch (operation_) {
    case Operation::Describe:
        columns_->push_back({column, kind});
        return nullptr;
    case Operation::Load:
        // A row with fewer values than the columns named fails at the first column that has no
        // value.
        if (index_ >= source_->size()) {
            throw CDBException(std::string("No value for column ") + column);
        }
        return &(*source_)[index_++];
    case Operation::Store:
        return nullptr;
    }
    return nullptr;
}

void CFieldExchange::Put(DbValue value) {
    // Describing and loading also call this, and for them it does nothing.
    if (operation_ == Operation::Store) {
        target_->push_back(std::move(value));
    }
}

void CFieldExchange::Text(const char* column, std::string& value) {
    if (const DbValue* v = Next(column, FieldKind::Text)) {
        value = v->text;
    }
    Put(DbValue::Text(value));
}

void CFieldExchange::Long(const char* column, std::int32_t& value) {
    if (const DbValue* v = Next(column, FieldKind::Long)) {
        value = static_cast<std::int32_t>(v->integer);
    }
    Put(DbValue::Long(value));
}

void CFieldExchange::Integer(const char* column, std::int16_t& value) {
    if (const DbValue* v = Next(column, FieldKind::Integer)) {
        // The casts truncate: a stored 70000 loads into an int16 as 4464.
        value = static_cast<std::int16_t>(v->integer);
    }
    Put(DbValue::Integer(value));
}

void CFieldExchange::Byte(const char* column, std::uint8_t& value) {
    if (const DbValue* v = Next(column, FieldKind::Byte)) {
        value = static_cast<std::uint8_t>(v->integer);
    }
    Put(DbValue::Byte(value));
}

void CFieldExchange::Single(const char* column, float& value) {
    if (const DbValue* v = Next(column, FieldKind::Single)) {
        value = static_cast<float>(v->real);
    }
    Put(DbValue::Single(value));
}

void CFieldExchange::Date(const char* column, std::time_t& value) {
    if (const DbValue* v = Next(column, FieldKind::Date)) {
        value = v->isNull ? 0 : v->time;
    }
    Put(DbValue::Date(value));
}

void CFieldExchange::Date(const char* column, std::optional<std::time_t>& value) {
    if (const DbValue* v = Next(column, FieldKind::Date)) {
        value = v->isNull ? std::nullopt : std::optional<std::time_t>(v->time);
    }
    Put(DbValue::AnyDate(value));
}
