/*
 * Reads the connected database's catalog through the ODBC catalog functions and maps declared
 * column types to the six field kinds. CatalogTables lists table names, and when none come back it
 * reads the schema directly, so a damaged database throws rather than looking empty.
 * CatalogColumns reports each column's name, types and size.
 */
#include "OdbcCatalog.h"

#include "DbException.h"
#include "OdbcStatement.h"

#include <algorithm>
#include <cctype>

std::optional<FieldKind> FieldKindOfTypeName(std::string_view typeName) {
    std::string upper(typeName);
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    // A size suffix is dropped and trailing blanks are trimmed: "varchar(40) " becomes "VARCHAR"
    // and maps to Text.
    if (const auto paren = upper.find('('); paren != std::string::npos) {
        upper.erase(paren);
    }
    while (!upper.empty() && upper.back() == ' ') {
        upper.pop_back();
    }
    static constexpr struct {
        std::string_view name;
        FieldKind kind;
    } kinds[] = {{"VARCHAR", FieldKind::Text}, {"INTEGER", FieldKind::Long}, {"SMALLINT", FieldKind::Integer},
                 {"TINYINT", FieldKind::Byte}, {"REAL", FieldKind::Single},  {"TIMESTAMP", FieldKind::Date}};
    // Only exact names match, so "INT" or "DOUBLE" gives none.
    for (const auto& entry : kinds) {
        if (upper == entry.name) {
            return entry.kind;
        }
    }
    return std::nullopt;
}

std::vector<std::string> CatalogTables(CDatabase& database) {
    OdbcStatement statement(database.Handle());
    // A writable array, since SQLTables takes a non-const SQLCHAR pointer.
    SQLCHAR type[] = "TABLE";
    CheckOdbc(SQLTables(statement.Handle().get(), nullptr, 0, nullptr, 0, nullptr, 0, type, SQL_NTS),
              statement.Handle(), "Unable to list the tables");
    std::vector<std::string> tables;
    while (statement.Fetch()) {
        // Column 3 of the SQLTables result is the table name.
        tables.push_back(statement.GetText(3));
    }
    if (tables.empty()) {
        // The driver lists a schema it cannot read as no tables at all: reading the schema
        // directly tells an empty database from a damaged one, whose error is thrown.
        OdbcStatement schema(database.Handle());
        SQLCHAR readSchema[] = "SELECT COUNT(*) FROM sqlite_master";
        CheckOdbc(SQLExecDirect(schema.Handle().get(), readSchema, SQL_NTS), schema.Handle(),
                  "Unable to list the tables");
    }
    // Sorted by byte value, so upper-case names come before lower-case ones.
    std::sort(tables.begin(), tables.end());
    return tables;
}

std::vector<CatalogColumn> CatalogColumns(CDatabase& database, const std::string& table) {
    OdbcStatement statement(database.Handle());
    // A copy, since SQLColumns takes a writable SQLCHAR pointer.
    std::string name = table;
    CheckOdbc(SQLColumns(statement.Handle().get(), nullptr, 0, nullptr, 0,
                         reinterpret_cast<SQLCHAR*>(name.data()), SQL_NTS, nullptr, 0),
              statement.Handle(), "Unable to list the columns");
    std::vector<CatalogColumn> columns;
    while (statement.Fetch()) {
        CatalogColumn column;
        // SQLColumns result columns: 4 is the name, 5 the SQL data type, 6 the type name and 7 the
        // column size.
        column.name = statement.GetText(4);
        column.sqlType = static_cast<short>(statement.GetInteger(5));
        column.typeName = statement.GetText(6);
        column.columnSize = static_cast<long>(statement.GetInteger(7));
        column.kind = FieldKindOfTypeName(column.typeName);
        columns.push_back(std::move(column));
    }
    return columns;
}
