#pragma once

#include "BackupRow.h"
#include "OdbcHandle.h"

#include <memory>
#include <sql.h>
#include <sqlext.h>
#include <string>
#include <string_view>
#include <vector>

// One column of a table as it travels between the database and the row lines of a backup file.
// A field is bound to the column of a query and to the parameter of an insert (the value read
// from a row line, in slot 0). A query fetches blocks of rows: the field holds one slot per row
// of a block. A field whose values have no fixed size (text) is not bound but read after each
// fetch of a single row.
class CColumnField {
public:
    explicit CColumnField(ColumnDescriptor descriptor) : indicators_(1), descriptor_(std::move(descriptor)) {}
    virtual ~CColumnField() = default;
    CColumnField(const CColumnField&) = delete;
    CColumnField& operator=(const CColumnField&) = delete;

    const ColumnDescriptor& Descriptor() const { return descriptor_; }
    const std::string& Name() const { return descriptor_.name; }

    // The "#COLUMN:" value: name;type.
    std::string WriteHeader() const { return descriptor_.Header(); }
    // Appends the value fetched into a slot, escaped and followed by the separator. Throws
    // BackupFormatError for a value the column's form cannot hold.
    virtual void WriteValue(std::string& line, std::size_t slot) const = 0;
    // Takes the next value off the rest of a row line into the insert's parameter. Throws
    // BackupFormatError for a value that is not of the column's form.
    virtual void ReadValue(std::string_view& rest) = 0;

    // Makes room for a number of slots (at least one); the values held are lost.
    void SetSlots(std::size_t count);
    // Whether the value is read after each fetch rather than bound. Such columns come after
    // the bound ones in a query, which then fetches one row at a time.
    virtual bool ReadAfterFetch() const { return false; }
    // Binds the slots to a result column of a query (column-wise binding), or slot 0 to a
    // parameter of an insert.
    virtual void BindColumn(SQLHSTMT statement, SQLUSMALLINT number) = 0;
    virtual void BindParameter(SQLHSTMT statement, SQLUSMALLINT number) = 0;
    // Reads the value of the row just fetched, for a field that is read after each fetch.
    virtual void AfterFetch(const OdbcHandle& /*statement*/) {}

protected:
    bool FetchedNull(std::size_t slot) const { return indicators_[slot] == SQL_NULL_DATA; }
    SQLLEN Indicator(std::size_t slot) const { return indicators_[slot]; }
    // Binds the slots of a buffer of `size` bytes a slot as result column.
    void Bind(SQLHSTMT statement, SQLUSMALLINT number, SQLSMALLINT cType, void* buffer, SQLLEN size);
    // Binds the buffer of slot 0 as parameter.
    void BindInput(SQLHSTMT statement, SQLUSMALLINT number, SQLSMALLINT cType, SQLSMALLINT sqlType,
                   SQLULEN columnSize, void* buffer, SQLLEN size);
    void SetNull() { indicators_[0] = SQL_NULL_DATA; }
    void SetLength(SQLLEN length) { indicators_[0] = length; }
    virtual void ResizeValues(std::size_t count) = 0;

private:
    std::vector<SQLLEN> indicators_;

private:
    ColumnDescriptor descriptor_;
};

// char and varchar columns: texts with trailing white space removed, between double quotes. A
// text of any length is read in pieces and written whole.
class CTextField : public CColumnField {
public:
    explicit CTextField(ColumnDescriptor descriptor);
    void WriteValue(std::string& line, std::size_t slot) const override;
    void ReadValue(std::string_view& rest) override;
    bool ReadAfterFetch() const override { return true; }
    void BindColumn(SQLHSTMT statement, SQLUSMALLINT number) override;
    void BindParameter(SQLHSTMT statement, SQLUSMALLINT number) override;
    void AfterFetch(const OdbcHandle& statement) override;

private:
    void ResizeValues(std::size_t) override {}
    void BindText();

    std::string fetched_; // the value of the row fetched last
    bool fetchedNull_ = false;
    std::vector<char> parameter_; // the value of the row to insert; grows with the longest text
    SQLHSTMT insert_ = SQL_NULL_HANDLE;
    SQLUSMALLINT column_ = 0; // the query's or the insert's number of the column
};

// A number column held in one ODBC value: the integer columns LONG (32 bits), INT (16 bits) and
// BYTE (0 to 255) as a 64-bit integer; REAL (single) and DOUBLE in the "%e" form as a double.
template <class Number, SQLSMALLINT CType, SQLSMALLINT SqlType> class CNumberField : public CColumnField {
public:
    explicit CNumberField(ColumnDescriptor descriptor) : CColumnField(std::move(descriptor)), values_(1) {}
    void WriteValue(std::string& line, std::size_t slot) const override;
    void ReadValue(std::string_view& rest) override;
    void BindColumn(SQLHSTMT statement, SQLUSMALLINT number) override {
        Bind(statement, number, CType, values_.data(), sizeof(Number));
    }
    void BindParameter(SQLHSTMT statement, SQLUSMALLINT number) override {
        BindInput(statement, number, CType, SqlType, 0, values_.data(), sizeof(Number));
    }

private:
    void ResizeValues(std::size_t count) override { values_.assign(count, 0); }

    std::vector<Number> values_;
};

using CIntegerField = CNumberField<SQLBIGINT, SQL_C_SBIGINT, SQL_BIGINT>;
using CFloatField = CNumberField<SQLDOUBLE, SQL_C_DOUBLE, SQL_DOUBLE>;

// Dates as the database stores them: local time to the second.
class CDateField : public CColumnField {
public:
    explicit CDateField(ColumnDescriptor descriptor);
    void WriteValue(std::string& line, std::size_t slot) const override;
    void ReadValue(std::string_view& rest) override;
    void BindColumn(SQLHSTMT statement, SQLUSMALLINT number) override;
    void BindParameter(SQLHSTMT statement, SQLUSMALLINT number) override;

private:
    static constexpr std::size_t SlotBytes = 64;
    void ResizeValues(std::size_t count) override { text_.assign(count * SlotBytes, '\0'); }

    std::vector<char> text_;
};

// The field of a column of a kind.
std::unique_ptr<CColumnField> MakeColumnField(const ColumnDescriptor& descriptor);

// A "#COLUMN:" value read back into its descriptor; nothing when it is not one.
std::optional<ColumnDescriptor> ParseColumnHeader(std::string_view header);
