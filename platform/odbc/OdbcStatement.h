#pragma once

#include "DbValue.h"
#include "OdbcHandle.h"

#include <string>
#include <vector>

// Reads a character column of the current row with SQLGetData, in pieces, however long its
// text: false for NULL. Throws CDBException.
bool GetTextData(const OdbcHandle& statement, SQLUSMALLINT column, std::string& text);

// One statement on a connection: executes SQL with bound parameters and reads result
// columns as the column kinds of the stored tables.
class OdbcStatement {
public:
    explicit OdbcStatement(SQLHDBC connection);

    // Prepares and runs sql; every '?' takes the next parameter as a bound value.
    void Execute(const std::string& sql, const std::vector<DbValue>& parameters = {});
    // Advances to the next result row; false at the end.
    bool Fetch();
    // Column 1.. of the current row as a value of the kind (NULL gives isNull).
    DbValue Get(SQLUSMALLINT column, FieldKind kind);
    std::string GetText(SQLUSMALLINT column);
    std::int64_t GetInteger(SQLUSMALLINT column);
    // Rows changed by the last INSERT, UPDATE or DELETE.
    SQLLEN RowCount();

    const OdbcHandle& Handle() const { return statement_; }
    // Forgets the statement without freeing it: the driver manager freed it with its connection.
    void Abandon() { statement_.abandon(); }

private:
    OdbcHandle statement_;
};
