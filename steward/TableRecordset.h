#pragma once

#include "CDatabase.h"
#include "CatalogRecordsets.h"
#include "ColumnFields.h"
#include "OdbcHandle.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The rows of any one table, read and written through one field object per saved column. The
// rows are streamed: a query holds one row at a time, an insert is prepared once and run per row.
class CTableRecordset {
public:
    explicit CTableRecordset(CDatabase& database);
    ~CTableRecordset();
    CTableRecordset(const CTableRecordset&) = delete;
    CTableRecordset& operator=(const CTableRecordset&) = delete;

    // Makes the table current: one field per column of a saved kind, in the catalog's order.
    void BuildFieldList(const std::string& table);
    const std::string& TableName() const { return table_; }
    const std::vector<std::unique_ptr<CColumnField>>& Fields() const { return fields_; }

    // The number of rows.
    std::uint64_t CountRows();
    // Starts reading the rows; Fetch moves to the next one (false at the end).
    void OpenForReading();
    bool Fetch();
    // Appends the values of the fetched row in field order.
    void WriteRowValues(std::string& line) const;

    void DeleteAllRows();
    // Prepares the insert of rows whose values come in the order of `columns` (each a field
    // index).
    void PrepareInsert(const std::vector<std::size_t>& columns);
    // Reads the values of a row line and inserts the row. Throws BackupFormatError for a line
    // that does not hold one value of its form per column, CDBException when the insert fails.
    void InsertRow(std::string_view line);

    void Close();

private:
    CDatabase& database_;
    std::string table_;
    std::vector<std::unique_ptr<CColumnField>> fields_;
    std::vector<CColumnField*> insertOrder_;
    OdbcHandle statement_;
};

// An identifier between brackets, with a closing bracket inside doubled.
std::string Bracketed(std::string_view name);
