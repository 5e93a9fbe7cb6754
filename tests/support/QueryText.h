#pragma once

#include "CDatabase.h"
#include "OdbcStatement.h"
#include "TaskNames.h"

#include <string>

// One statement's first column of the first row, on a connection of its own to the data source
// (empty without rows).
inline std::string QueryText(const std::string& databaseName, const std::string& sql) {
    CDatabase database;
    database.Open(ConnectString(databaseName));
    OdbcStatement statement(database.Handle());
    statement.Execute(sql);
    return statement.Fetch() ? statement.GetText(1) : std::string();
}
