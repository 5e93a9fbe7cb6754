/*
 * Wraps one ODBC transaction on a CDatabase connection. The constructor turns autocommit off and
 * throws CDBException with the driver's diagnostics if that fails. Commit ends the transaction
 * with a commit. The destructor rolls back when Commit was never reached, and End puts autocommit
 * back on.
 */
#include "ManualCommit.h"

#include "DbException.h"

ManualCommit::ManualCommit(CDatabase& database) : database_(database) {
    const SQLRETURN rc = SQLSetConnectAttr(database_.Handle(), SQL_ATTR_AUTOCOMMIT,
                                           reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), 0);
    if (!SQL_SUCCEEDED(rc)) {
        throw CDBException("Unable to start a transaction: " +
                           OdbcDiagnostics(SQL_HANDLE_DBC, database_.Handle()));
    }
}

ManualCommit::~ManualCommit() {
    if (open_) {
        End(SQL_ROLLBACK);
    }
}

void ManualCommit::Commit() {
    // Cleared first so the destructor never rolls back a second time, even when this throws. The
    // diagnostics are read before End, whose driver calls would replace them.
    open_ = false;
    const SQLRETURN rc = SQLEndTran(SQL_HANDLE_DBC, database_.Handle(), SQL_COMMIT);
    if (!SQL_SUCCEEDED(rc)) {
        const std::string diagnostics = OdbcDiagnostics(SQL_HANDLE_DBC, database_.Handle());
        End(SQL_ROLLBACK);
        throw CDBException("Unable to commit the changes: " + diagnostics);
    }
    End(SQL_COMMIT);
}

void ManualCommit::End(SQLSMALLINT completion) {
    if (!database_.IsOpen()) {
        return;
    }
    SQLEndTran(SQL_HANDLE_DBC, database_.Handle(), completion);
    SQLSetConnectAttr(database_.Handle(), SQL_ATTR_AUTOCOMMIT,
                      reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), 0);
}
