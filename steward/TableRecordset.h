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
// rows are streamed: a query fetches a block of rows at a time into the fields' slots, an
// insert is prepared once and run per row.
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
    // Starts reading the rows.
    void OpenForReading();
    // The rows of a block: many where the table has no text column, one where it has.
    std::size_t BlockRows() const { return blockRows_; }
    // Fetches the next rows into the slots (BlockRows() at most); the number of rows fetched,
    // 0 at the end. Throws CDBException.
    std::size_t FetchBlock();
    // Appends the values of the row fetched into a slot, in field order.
    void WriteRowValues(std::string& line, std::size_t slot) const;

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
    std::vector<CColumnField*> readOrder_;
    std::vector<CColumnField*> insertOrder_;
    OdbcHandle statement_;
    std::size_t blockRows_ = 1;
    SQLULEN fetched_ = 0;
};

// An identifier between brackets, with a closing bracket inside doubled.
std::string Bracketed(std::string_view name);
