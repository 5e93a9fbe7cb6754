/*
 * Moves column values between ODBC statements and the row lines of backup files. For a backup, a
 * query binds the slots of each fixed-size field for block fetches, and WriteValue turns one slot
 * into row-line text. A text field is read after each single-row fetch instead. For a restore,
 * ReadValue parses the next value into slot 0 and sets the indicator that the insert's bound
 * parameter reads. MakeColumnField picks the field class by kind, and ParseColumnHeader turns a
 * "#COLUMN:" value back into a descriptor.
 */
#include "ColumnFields.h"

#include "DbException.h"
#include "OdbcHandle.h"
#include "OdbcStatement.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

namespace {

void CheckBind(SQLRETURN rc, SQLHSTMT statement, const std::string& column) {
    if (!SQL_SUCCEEDED(rc)) {
        throw CDBException("Unable to bind column " + column + ": " +
                           OdbcDiagnostics(SQL_HANDLE_STMT, statement));
    }
}

} // namespace

void CColumnField::SetSlots(std::size_t count) {
    // A count of zero becomes one, because slot 0 must always exist to hold the value for an
    // insert.
    count = std::max<std::size_t>(count, 1);
    indicators_.assign(count, 0);
    ResizeValues(count);
}

void CColumnField::Bind(SQLHSTMT statement, SQLUSMALLINT number, SQLSMALLINT cType, void* buffer,
                        SQLLEN size) {
    // During a block fetch, the driver writes each row's length or SQL_NULL_DATA into indicators_
    // at that row's slot.
    CheckBind(SQLBindCol(statement, number, cType, buffer, size, indicators_.data()), statement, Name());
}

void CColumnField::BindInput(SQLHSTMT statement, SQLUSMALLINT number, SQLSMALLINT cType, SQLSMALLINT sqlType,
                             SQLULEN columnSize, void* buffer, SQLLEN size) {
    // At execute time, slot 0's indicator gives the insert the value's length or SQL_NULL_DATA.
    // ReadValue therefore sets it through SetLength or SetNull before each execute.
    CheckBind(SQLBindParameter(statement, number, SQL_PARAM_INPUT, cType, sqlType, columnSize, 0, buffer,
                               size, indicators_.data()),
              statement, Name());
}

CTextField::CTextField(ColumnDescriptor descriptor) : CColumnField(std::move(descriptor)), parameter_(256) {}

void CTextField::WriteValue(std::string& line, std::size_t /*slot*/) const {
    if (fetchedNull_) {
        ::WriteValue(line, Descriptor(), BackupValue());
        return;
    }
    // Trailing blanks, such as the padding of char columns, are cut before the text is written.
    const std::string_view text = TrimRight(fetched_);
    line += '"';
    EscapeValue(line, text);
    // The closing quote goes before the separator EscapeValue appended.
    line.back() = '"';
    line += kValueSeparator;
}

void CTextField::BindColumn(SQLHSTMT /*statement*/, SQLUSMALLINT number) {
    column_ = number; // read after each fetch
}

void CTextField::AfterFetch(const OdbcHandle& statement) {
    fetchedNull_ = !GetTextData(statement, column_, fetched_);
}

void CTextField::ReadValue(std::string_view& rest) {
    const BackupValue value = ::ReadValue(rest, Descriptor());
    const std::string* text = value.AsText();
    if (text == nullptr) {
        SetNull();
        return;
    }
    // The buffer always keeps one byte beyond the longest text so far. For example, a 300-byte
    // text in the 256-byte buffer grows it to max(301, 512) = 512.
    if (text->size() >= parameter_.size()) {
        // The buffer moves: the insert is told where it went.
        parameter_.resize(std::max(text->size() + 1, parameter_.size() * 2));
        BindText();
    }
    // No terminator is copied, because the length set in the indicator tells the driver where the
    // text ends.
    std::memcpy(parameter_.data(), text->data(), text->size());
    SetLength(static_cast<SQLLEN>(text->size()));
}

void CTextField::BindParameter(SQLHSTMT statement, SQLUSMALLINT number) {
    insert_ = statement;
    column_ = number;
    BindText();
}

void CTextField::BindText() {
    // Before BindParameter there is no insert, so a call from ReadValue at that point only grows
    // the buffer.
    if (insert_ != SQL_NULL_HANDLE) {
        BindInput(insert_, column_, SQL_C_CHAR, SQL_VARCHAR, parameter_.size() - 1, parameter_.data(),
                  static_cast<SQLLEN>(parameter_.size()));
    }
}

template <class Number, SQLSMALLINT CType, SQLSMALLINT SqlType>
void CNumberField<Number, CType, SqlType>::WriteValue(std::string& line, std::size_t slot) const {
    BackupValue value;
    if (!FetchedNull(slot)) {
        if constexpr (std::is_integral_v<Number>) {
            value = BackupValue::Integer(values_[slot]);
        } else {
            value = BackupValue::Float(values_[slot]);
        }
    }
    ::WriteValue(line, Descriptor(), value);
}

template <class Number, SQLSMALLINT CType, SQLSMALLINT SqlType>
void CNumberField<Number, CType, SqlType>::ReadValue(std::string_view& rest) {
    const BackupValue value = ::ReadValue(rest, Descriptor());
    // The lambda picks the accessor for the field's number type at compile time. A NULL value, or
    // a value of the other kind, leaves number null, and the parameter becomes NULL.
    const auto* number = [&value] {
        if constexpr (std::is_integral_v<Number>) {
            return value.AsInteger();
        } else {
            return value.AsFloat();
        }
    }();
    if (number != nullptr) {
        values_[0] = *number;
        SetLength(sizeof(Number));
    } else {
        SetNull();
    }
}

// The member templates are defined only in this file, so these two explicit instantiations are the
// only field types that link.
template class CNumberField<SQLBIGINT, SQL_C_SBIGINT, SQL_BIGINT>;
template class CNumberField<SQLDOUBLE, SQL_C_DOUBLE, SQL_DOUBLE>;

CDateField::CDateField(ColumnDescriptor descriptor) : CColumnField(std::move(descriptor)), text_(SlotBytes) {}

void CDateField::WriteValue(std::string& line, std::size_t slot) const {
    // An indicator of 0 means the driver returned an empty string, and this is written as NULL,
    // the same as a real NULL.
    if (FetchedNull(slot) || Indicator(slot) == 0) {
        ::WriteValue(line, Descriptor(), BackupValue());
        return;
    }
    const char* stored = &text_[slot * SlotBytes];
    // strnlen reads at most SlotBytes - 1 characters, so the length never runs into the next slot.
    std::string_view text(stored, strnlen(stored, SlotBytes - 1));
    // Seconds are the finest the files hold; a fraction the driver may add is dropped.
    if (text.size() > 19 && text[19] == '.') {
        // For example, "2001-03-07 14:05:00.123" keeps its first 19 characters, "2001-03-07
        // 14:05:00".
        text = text.substr(0, 19);
    }
    const std::optional<DateTime> time = ParseDate(text);
    if (!time) {
        throw BackupFormatError("Column " + Name() + ": the stored date \"" + std::string(text) +
                                "\" is not a date");
    }
    ::WriteValue(line, Descriptor(), BackupValue::Date(*time));
}

void CDateField::ReadValue(std::string_view& rest) {
    const BackupValue value = ::ReadValue(rest, Descriptor());
    const DateTime* time = value.AsDate();
    if (time == nullptr) {
        SetNull();
        return;
    }
    std::string text;
    AppendDateForm(text, *time);
    // The check throws rather than write past slot 0's bytes, and it leaves room for the
    // terminator.
    if (text.size() >= SlotBytes) {
        throw BackupFormatError("Column " + Name() + ": the date \"" + text + "\" is too long");
    }
    // Only slot 0 is filled, because the insert parameter is bound to it.
    std::memcpy(text_.data(), text.data(), text.size());
    text_[text.size()] = '\0';
    SetLength(static_cast<SQLLEN>(text.size()));
}

void CDateField::BindColumn(SQLHSTMT statement, SQLUSMALLINT number) {
    // Dates are fetched as text, SlotBytes per row, and WriteValue parses them later.
    Bind(statement, number, SQL_C_CHAR, text_.data(), SlotBytes);
}

void CDateField::BindParameter(SQLHSTMT statement, SQLUSMALLINT number) {
    BindInput(statement, number, SQL_C_CHAR, SQL_VARCHAR, SlotBytes - 1, text_.data(), SlotBytes);
}

std::unique_ptr<CColumnField> MakeColumnField(const ColumnDescriptor& descriptor) {
    // Only a text column keeps the catalog's type name and length.
    const ColumnDescriptor kindOnly(descriptor.name, descriptor.kind);
    switch (descriptor.kind) {
    case ColumnKind::Text:
        return std::make_unique<CTextField>(descriptor);
    case ColumnKind::Long:
    case ColumnKind::Int:
    case ColumnKind::Byte:
        return std::make_unique<CIntegerField>(kindOnly);
    case ColumnKind::Real:
    case ColumnKind::Double:
        return std::make_unique<CFloatField>(kindOnly);
    case ColumnKind::Date:
        return std::make_unique<CDateField>(kindOnly);
    }
    // This line is reached only for a kind value outside the enumerators.
    return nullptr;
}

std::optional<ColumnDescriptor> ParseColumnHeader(std::string_view header) {
    const std::size_t first = header.find(kValueSeparator);
    // A header needs a non-empty name before its first separator, so ";LONG" and "name" are both
    // refused.
    if (first == std::string_view::npos || first == 0) {
        return std::nullopt;
    }
    const std::string name(header.substr(0, first));
    const std::string_view type = header.substr(first + 1);
    static constexpr struct {
        std::string_view word;
        ColumnKind kind;
    } Words[] = {{"LONG", ColumnKind::Long},     {"INT", ColumnKind::Int},   {"REAL", ColumnKind::Real},
                 {"DOUBLE", ColumnKind::Double}, {"DATE", ColumnKind::Date}, {"BYTE", ColumnKind::Byte}};
    // Only an exact, case-sensitive word matches. Any other type is read as a text header.
    for (const auto& word : Words) {
        if (type == word.word) {
            return ColumnDescriptor(name, word.kind);
        }
    }
    // name;type name;length
    const std::size_t second = type.rfind(kValueSeparator);
    // rfind lets the type name itself contain separators. For example, "n;VAR;CHAR;12" gives the
    // type name "VAR;CHAR" and the length 12.
    if (second == std::string_view::npos || second == 0) {
        return std::nullopt;
    }
    long length = 0;
    const std::string_view digits = type.substr(second + 1);
    // The length must be non-empty, unsigned decimal digits, and at most nine of them, so stol
    // always fits a long.
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos ||
        digits.size() > 9) {
        return std::nullopt;
    }
    length = std::stol(std::string(digits));
    return ColumnDescriptor(name, ColumnKind::Text, std::string(type.substr(0, second)), length);
}
