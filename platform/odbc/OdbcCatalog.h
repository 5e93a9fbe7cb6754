#pragma once

#include "CDatabase.h"
#include "DbValue.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The catalog of a connected database: its tables and their columns with the column kinds.
struct CatalogColumn {
    std::string name;
    short sqlType = 0;             // as the driver reports it
    std::string typeName;          // the declared type
    long columnSize = 0;           // the declared size: characters of a text column
    std::optional<FieldKind> kind; // none for a type outside the six kinds
};

// The column kind of a declared type name (VARCHAR, INTEGER, SMALLINT, TINYINT, REAL, TIMESTAMP).
std::optional<FieldKind> FieldKindOfTypeName(std::string_view typeName);

// The names of the tables (not views or system tables), sorted by name. A schema that cannot be
// read throws CDBException with the database's error.
std::vector<std::string> CatalogTables(CDatabase& database);

// The columns of a table in their stored order.
std::vector<CatalogColumn> CatalogColumns(CDatabase& database, const std::string& table);
