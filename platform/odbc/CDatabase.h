#pragma once

#include "DbValue.h"
#include "OdbcHandle.h"

#include <string>
#include <vector>

// A connection to an ODBC data source, opened with a connect string of the form
// "ODBC;DSN=<name>". The data source's file must exist: it is never created empty. SQLite files
// are used in WAL mode with a busy time-out, since many recordsets of one file are open at once.
class CDatabase {
public:
    // How long a statement waits for a lock held by another connection.
    static constexpr int BusyTimeoutMs = 10000;

    CDatabase();
    ~CDatabase();
    CDatabase(const CDatabase&) = delete;
    CDatabase& operator=(const CDatabase&) = delete;

    // Connects; throws CDBException on failure. An open connection is closed first.
    void Open(const std::string& connect);
    void Close();
    bool IsOpen() const { return static_cast<bool>(connection_); }
    const std::string& GetConnect() const { return connect_; }

    // Runs one statement without a result; returns the number of rows it changed.
    long ExecuteSQL(const std::string& sql, const std::vector<DbValue>& parameters = {});

    // The connection handle; throws CDBException when closed.
    SQLHDBC Handle() const;

private:
    bool HasDatabaseFile();

    OdbcHandle environment_;
    OdbcHandle connection_;
    std::string connect_;
};

// The driver connect string of a framework connect string ("ODBC;DSN=X" gives "DSN=X;...").
std::string DriverConnectString(const std::string& connect);
