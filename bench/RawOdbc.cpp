/*
 * Talks to the data source through bare ODBC calls as the baseline for the benchmark figures. The
 * constructor allocates the environment, connects, and prepares one [Meas] INSERT whose eight
 * parameters stay bound to the member buffers. Because of that binding, InsertMeas only refills
 * those buffers before each SQLExecute. Execute and FetchAll each run their SQL on a statement
 * handle of their own, opened on the same connection.
 */
#include "RawOdbc.h"

#include "CDatabase.h"
#include "DbTime.h"

#include <cstring>

// ODBC needs the version attribute on the environment before a connection handle is allocated from
// it, so this call has to come first.
RawOdbc::RawOdbc(const std::string& dataSource) : environment_(SQL_HANDLE_ENV, SQL_NULL_HANDLE) {
    CheckOdbc(SQLSetEnvAttr(environment_.get(), SQL_ATTR_ODBC_VERSION,
                            reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0),
              environment_, "version");
    connection_ = OdbcHandle(SQL_HANDLE_DBC, environment_.get());
    std::string connect = DriverConnectString("ODBC;DSN=" + dataSource);
    CheckOdbc(SQLDriverConnect(connection_.get(), nullptr, reinterpret_cast<SQLCHAR*>(connect.data()),
                               SQL_NTS, nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT),
              connection_, "connect");
    insert_ = OdbcHandle(SQL_HANDLE_STMT, connection_.get());
    const char* sql = "INSERT INTO [Meas] ([MeasTime], [MeasNo], [FilterValues1], [FilterValues2], "
                      "[FilterValues3], [FilterValues4], [FilterValues5], [FilterValues6]) "
                      "VALUES (?, ?, ?, ?, ?, ?, ?, ?)";
    CheckOdbc(SQLPrepare(insert_.get(), reinterpret_cast<SQLCHAR*>(const_cast<char*>(sql)), SQL_NTS), insert_,
              "prepare");
    // The time is passed as text from time_ with a column size of 19. InsertMeas sets its
    // indicator to SQL_NTS, so the driver reads up to the terminator.
    CheckOdbc(SQLBindParameter(insert_.get(), 1, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 19, 0, time_,
                               sizeof time_, &indicators_[0]),
              insert_, "bind");
    CheckOdbc(SQLBindParameter(insert_.get(), 2, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0, &number_, 0,
                               &indicators_[1]),
              insert_, "bind");
    // Parameters 3 to 8 take values_[0] to values_[5], each with indicator i + 2, which fills the
    // last six of the eight indicators.
    for (SQLUSMALLINT i = 0; i < 6; ++i) {
        CheckOdbc(SQLBindParameter(insert_.get(), i + 3, SQL_PARAM_INPUT, SQL_C_DOUBLE, SQL_DOUBLE, 0, 0,
                                   &values_[i], 0, &indicators_[i + 2]),
                  insert_, "bind");
    }
}

void RawOdbc::Execute(const std::string& sql) {
    OdbcHandle statement(SQL_HANDLE_STMT, connection_.get());
    const SQLRETURN rc =
        SQLExecDirect(statement.get(), reinterpret_cast<SQLCHAR*>(const_cast<char*>(sql.c_str())), SQL_NTS);
    // SQLExecDirect reports SQL_NO_DATA for a searched UPDATE or DELETE that touched no rows, and
    // that is not treated as a failure.
    if (rc != SQL_NO_DATA) {
        CheckOdbc(rc, statement, sql.c_str());
    }
    // A statement with a result (a pragma) runs when its first row is fetched; others have none.
    SQLFetch(statement.get());
}

void RawOdbc::InsertMeas(std::int32_t number, std::time_t time) {
    number_ = number;
    const std::string text = FormatDbTime(time);
    // The formatted time plus its terminator must fit the 32-byte time_.
    std::memcpy(time_, text.c_str(), text.size() + 1);
    indicators_[0] = SQL_NTS;
    // All six filter values get the same number: for number 8, each is 2.0.
    for (double& value : values_) {
        value = number * 0.25;
    }
    CheckOdbc(SQLExecute(insert_.get()), insert_, "insert");
}

long RawOdbc::FetchAll(const std::string& select) {
    OdbcHandle statement(SQL_HANDLE_STMT, connection_.get());
    CheckOdbc(SQLExecDirect(statement.get(), reinterpret_cast<SQLCHAR*>(const_cast<char*>(select.c_str())),
                            SQL_NTS),
              statement, "select");
    SQLBIGINT rowid = 0;
    SQLINTEGER number = 0;
    char time[32];
    double values[6];
    SQLLEN indicators[9];
    // Columns are bound after execution, so the SELECT must yield rowid, time, number and six
    // values in that order. The values land in locals and are only counted.
    SQLBindCol(statement.get(), 1, SQL_C_SBIGINT, &rowid, 0, &indicators[0]);
    SQLBindCol(statement.get(), 2, SQL_C_CHAR, time, sizeof time, &indicators[1]);
    SQLBindCol(statement.get(), 3, SQL_C_SLONG, &number, 0, &indicators[2]);
    for (SQLUSMALLINT i = 0; i < 6; ++i) {
        SQLBindCol(statement.get(), i + 4, SQL_C_DOUBLE, &values[i], 0, &indicators[i + 3]);
    }
    long rows = 0;
    SQLRETURN rc;
    // SQL_SUCCEEDED also accepts SQL_SUCCESS_WITH_INFO, so a row that comes with a warning still
    // counts.
    while (SQL_SUCCEEDED(rc = SQLFetch(statement.get()))) {
        ++rows;
    }
    // The end of the rows returns SQL_NO_DATA; any other return that stopped the loop goes to
    // CheckOdbc.
    if (rc != SQL_NO_DATA) {
        CheckOdbc(rc, statement, "fetch");
    }
    return rows;
}
