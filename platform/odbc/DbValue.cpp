/*
 * Factories for column values: each sets the kind and the one member that holds that kind, and
 * leaves the others at their defaults.
 */
#include "DbValue.h"

#include <utility>

DbValue DbValue::Text(std::string value) {
    DbValue v;
    v.kind = FieldKind::Text;
    v.text = std::move(value);
    return v;
}

DbValue DbValue::Long(std::int32_t value) {
    DbValue v;
    v.kind = FieldKind::Long;
    v.integer = value;
    return v;
}

DbValue DbValue::Integer(std::int16_t value) {
    DbValue v;
    v.kind = FieldKind::Integer;
    v.integer = value;
    return v;
}

DbValue DbValue::Byte(std::uint8_t value) {
    DbValue v;
    v.kind = FieldKind::Byte;
    v.integer = value;
    return v;
}

DbValue DbValue::Single(float value) {
    DbValue v;
    v.kind = FieldKind::Single;
    v.real = value;
    return v;
}

DbValue DbValue::Date(std::time_t value) {
    DbValue v;
    v.kind = FieldKind::Date;
    v.time = value;
    // Time 0 means not set, so it becomes NULL; any other time, earlier ones included, is kept as
    // a date.
    v.isNull = value == 0;
    return v;
}

DbValue DbValue::AnyDate(std::optional<std::time_t> value) {
    DbValue v;
    v.kind = FieldKind::Date;
    v.time = value.value_or(0);
    // Only an empty optional is NULL here; a value of 0 stays a date.
    v.isNull = !value;
    return v;
}

DbValue DbValue::Null(FieldKind kind) {
    DbValue v;
    v.kind = kind;
    v.isNull = true;
    return v;
}
