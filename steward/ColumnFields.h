#pragma once

#include "BackupRow.h"

#include <memory>
#include <sql.h>
#include <sqlext.h>
#include <string>
#include <string_view>
#include <vector>

// One column of a table as it travels between the database and the row lines of a backup file.
// A field is bound to the column of a query (its value after each fetch) and to the parameter of
// an insert (the value read from a row line).
class CColumnField {
public:
    explicit CColumnField(ColumnDescriptor descriptor) : descriptor_(std::move(descriptor)) {}
    virtual ~CColumnField() = default;
    CColumnField(const CColumnField&) = delete;
    CColumnField& operator=(const CColumnField&) = delete;

    const ColumnDescriptor& Descriptor() const { return descriptor_; }
    const std::string& Name() const { return descriptor_.name; }

    // The "#COLUMN:" value: name;type.
    std::string WriteHeader() const { return descriptor_.Header(); }
    // Appends the fetched value, escaped and followed by the separator. Throws
    // BackupFormatError for a value the column's form cannot hold.
    virtual void WriteValue(std::string& line) const = 0;
    // Takes the next value off the rest of a row line into the insert's parameter. Throws
    // BackupFormatError for a value that is not of the column's form.
    virtual void ReadValue(std::string_view& rest) = 0;

    // Binds the field to a result column of a query, or to a parameter of an insert.
    virtual void BindColumn(SQLHSTMT statement, SQLUSMALLINT number) = 0;
    virtual void BindParameter(SQLHSTMT statement, SQLUSMALLINT number) = 0;

protected:
    bool FetchedNull() const { return indicator_ == SQL_NULL_DATA; }
    // Binds a buffer as result column or parameter with the field's indicator.
    void Bind(SQLHSTMT statement, SQLUSMALLINT number, SQLSMALLINT cType, void* buffer, SQLLEN size);
    void BindInput(SQLHSTMT statement, SQLUSMALLINT number, SQLSMALLINT cType, SQLSMALLINT sqlType,
                   SQLULEN columnSize, void* buffer, SQLLEN size);
    void SetNull() { indicator_ = SQL_NULL_DATA; }
    void SetLength(SQLLEN length) { indicator_ = length; }

    SQLLEN indicator_ = 0;

private:
    ColumnDescriptor descriptor_;
};

// char and varchar columns: texts with trailing white space removed, between double quotes.
class CTextField : public CColumnField {
public:
    explicit CTextField(ColumnDescriptor descriptor);
    void WriteValue(std::string& line) const override;
    void ReadValue(std::string_view& rest) override;
    void BindColumn(SQLHSTMT statement, SQLUSMALLINT number) override;
    void BindParameter(SQLHSTMT statement, SQLUSMALLINT number) override;

    // The longest text in bytes a field takes.
    static constexpr std::size_t MaxBytes = 8191;

private:
    std::vector<char> buffer_;
};

// A number column held in one ODBC value: the integer columns LONG (32 bits), INT (16 bits) and
// BYTE (0 to 255) as a 64-bit integer; REAL (single) and DOUBLE in the "%e" form as a double.
template <class Number, SQLSMALLINT CType, SQLSMALLINT SqlType> class CNumberField : public CColumnField {
public:
    using CColumnField::CColumnField;
    void WriteValue(std::string& line) const override;
    void ReadValue(std::string_view& rest) override;
    void BindColumn(SQLHSTMT statement, SQLUSMALLINT number) override {
        Bind(statement, number, CType, &value_, sizeof value_);
    }
    void BindParameter(SQLHSTMT statement, SQLUSMALLINT number) override {
        BindInput(statement, number, CType, SqlType, 0, &value_, sizeof value_);
    }

private:
    Number value_ = 0;
};

using CIntegerField = CNumberField<SQLBIGINT, SQL_C_SBIGINT, SQL_BIGINT>;
using CFloatField = CNumberField<SQLDOUBLE, SQL_C_DOUBLE, SQL_DOUBLE>;

// Dates as the database stores them: local time to the second.
class CDateField : public CColumnField {
public:
    using CColumnField::CColumnField;
    void WriteValue(std::string& line) const override;
    void ReadValue(std::string_view& rest) override;
    void BindColumn(SQLHSTMT statement, SQLUSMALLINT number) override;
    void BindParameter(SQLHSTMT statement, SQLUSMALLINT number) override;

private:
    char text_[64] = {};
};

// The field of a column of a kind.
std::unique_ptr<CColumnField> MakeColumnField(const ColumnDescriptor& descriptor);

// A "#COLUMN:" value read back into its descriptor; nothing when it is not one.
std::optional<ColumnDescriptor> ParseColumnHeader(std::string_view header);
