/*
 * Reads a database's catalog: the names of its tables without the engine's own, and the columns of
 * one table. It also maps each catalog column to the kind it is saved as. CColumns fetches every
 * row of its statement inside Open, so Rows can be used after the statement is gone.
 */
#include "CatalogRecordsets.h"

#include "DbException.h"
#include "OdbcCatalog.h"
#include "OdbcStatement.h"

#include <algorithm>
#include <cctype>

void CTables::Open(CDatabase& database) {
    names_ = CatalogTables(database);
    // The test ignores case and looks only at the first seven characters. For example,
    // "SQLite_sequence" is dropped, but "sqlit" never matches and stays.
    std::erase_if(names_, [](const std::string& name) {
        std::string lower = name.substr(0, 7);
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return lower == "sqlite_";
    });
    position_ = 0;
}

void CColumns::Open(CDatabase& database, const std::string& table) {
    OdbcStatement statement(database.Handle());
    // SQLColumns takes a non-const SQLCHAR pointer, so the table name is copied into a string it
    // may point into.
    std::string name = table;
    CheckOdbc(SQLColumns(statement.Handle().get(), nullptr, 0, nullptr, 0,
                         reinterpret_cast<SQLCHAR*>(name.data()), SQL_NTS, nullptr, 0),
              statement.Handle(), "Unable to list the columns");
    rows_.clear();
    while (statement.Fetch()) {
        CatalogColumnRow row;
        // The result columns of SQLColumns by number are 4 for the column name, 5 for the SQL data
        // type, 6 for the type name, 7 for the column size and 8 for the buffer length.
        row.columnName = statement.GetText(4);
        row.dataType = static_cast<short>(statement.GetInteger(5));
        row.typeName = statement.GetText(6);
        row.precision = static_cast<long>(statement.GetInteger(7));
        row.length = static_cast<long>(statement.GetInteger(8));
        rows_.push_back(std::move(row));
    }
}

std::optional<ColumnKind> ColumnKindOf(const CatalogColumnRow& column) {
    // The declared type name decides first. Only a name it does not recognise, or a kind not
    // listed in this switch, falls back to the SQL data type.
    if (const std::optional<FieldKind> kind = FieldKindOfTypeName(column.typeName)) {
        switch (*kind) {
        case FieldKind::Text:
            return ColumnKind::Text;
        case FieldKind::Long:
            return ColumnKind::Long;
        case FieldKind::Integer:
            return ColumnKind::Int;
        case FieldKind::Byte:
            return ColumnKind::Byte;
        case FieldKind::Single:
            return ColumnKind::Real;
        case FieldKind::Date:
            return ColumnKind::Date;
        }
    }
    return ColumnKindOfSqlType(column.dataType);
}
