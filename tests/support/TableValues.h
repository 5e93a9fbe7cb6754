#pragma once

// Every value of every table of a database, to compare databases value by value (header only:
// each test program links the data code).

#include "CDatabase.h"
#include "OdbcCatalog.h"
#include "OdbcStatement.h"
#include "TaskNames.h"

#include <cstdio>
#include <map>
#include <string>
#include <vector>

// Every value of every table of a database, as the programs read them (singles as floats).
using TableValues = std::map<std::string, std::vector<std::vector<std::string>>>;

inline TableValues ReadAllTables(const std::string& databaseName) {
    CDatabase database;
    database.Open(ConnectString(databaseName));
    TableValues values;
    for (const std::string& table : CatalogTables(database)) {
        if (table.rfind("sqlite_", 0) == 0) {
            continue;
        }
        const std::vector<CatalogColumn> columns = CatalogColumns(database, table);
        OdbcStatement statement(database.Handle());
        statement.Execute("SELECT * FROM [" + table + "] ORDER BY rowid");
        auto& rows = values[table];
        while (statement.Fetch()) {
            std::vector<std::string> row;
            for (std::size_t i = 0; i < columns.size(); ++i) {
                const FieldKind kind = columns[i].kind.value_or(FieldKind::Text);
                const DbValue value = statement.Get(static_cast<SQLUSMALLINT>(i + 1), kind);
                if (value.isNull) {
                    row.push_back("NULL");
                } else if (kind == FieldKind::Single) {
                    char text[64];
                    std::snprintf(text, sizeof text, "%.9g",
                                  static_cast<double>(static_cast<float>(value.real)));
                    row.push_back(text);
                } else if (kind == FieldKind::Text || kind == FieldKind::Date) {
                    row.push_back(kind == FieldKind::Text ? value.text : std::to_string(value.time));
                } else {
                    row.push_back(std::to_string(value.integer));
                }
            }
            rows.push_back(std::move(row));
        }
    }
    return values;
}
