#pragma once

#include "BackupRow.h"
#include "CDatabase.h"

#include <optional>
#include <string>
#include <vector>

// The tables of a database as its catalog lists them (type TABLE), in the catalog's order,
// without the database engine's own tables (sqlite_*).
class CTables {
public:
    void Open(CDatabase& database);
    bool IsEOF() const { return position_ >= names_.size(); }
    bool IsEmpty() const { return names_.empty(); }
    void MoveFirst() { position_ = 0; }
    void MoveNext() { ++position_; }
    bool IsFirst() const { return position_ == 0; }
    const std::string& TableName() const { return names_.at(position_); }
    const std::vector<std::string>& Names() const { return names_; }

private:
    std::vector<std::string> names_;
    std::size_t position_ = 0;
};

// One column of a table as the catalog reports it.
struct CatalogColumnRow {
    std::string columnName;
    std::string typeName;
    short dataType = 0;
    long precision = 0;
    long length = 0;
};

// The columns of one table in their stored order.
class CColumns {
public:
    void Open(CDatabase& database, const std::string& table);
    const std::vector<CatalogColumnRow>& Rows() const { return rows_; }

private:
    std::vector<CatalogColumnRow> rows_;
};

// The kind a column of the catalog is saved as: by its declared type name, else by its SQL
// type; nothing for a type that is neither saved nor restored.
std::optional<ColumnKind> ColumnKindOf(const CatalogColumnRow& column);
