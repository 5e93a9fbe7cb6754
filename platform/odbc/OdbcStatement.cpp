/*
 * Runs SQL through one ODBC statement handle with typed parameters and reads the current row's
 * columns back as DbValue. Execute prepares the text, binds each DbValue into a buffer that lasts
 * until SQLExecute has run, then drops the bindings. Fetch steps through the rows, and Get,
 * GetText and GetInteger read the current row's columns with SQLGetData. Text of any length is
 * read in pieces, and a date column comes back as its text parsed by ReadDbTime.
 */
#include "OdbcStatement.h"

#include "DbException.h"
#include "DbTime.h"

#include <deque>

namespace {

// Parameter buffers that stay in place until the statement has run.
struct ParameterBuffer {
    std::string text;
    SQLINTEGER longValue = 0;
    SQLBIGINT bigValue = 0;
    SQLSMALLINT shortValue = 0;
    SQLCHAR byteValue = 0;
    SQLDOUBLE doubleValue = 0.0;
    SQLLEN indicator = 0;
};

// Binds text and dates as character data, a date as its stored local-time text, and numbers in C
// types wide enough for their kind. Every pointer given to the driver points into buffer, which
// must stay in place until SQLExecute.
void BindParameter(const OdbcHandle& statement, SQLUSMALLINT number, const DbValue& value,
                   ParameterBuffer& buffer) {
    SQLSMALLINT cType = SQL_C_CHAR;
    SQLSMALLINT sqlType = SQL_VARCHAR;
    SQLULEN columnSize = 255;
    SQLPOINTER data = nullptr;
    SQLLEN bufferLength = 0;
    switch (value.kind) {
    case FieldKind::Text:
        buffer.text = value.text;
        break;
    case FieldKind::Date:
        buffer.text = value.isNull ? std::string() : FormatDbDate(value.time);
        break;
    case FieldKind::Long:
        // A value that survives the round trip through 32 bits binds as INTEGER; 5000000000 does
        // not, so it binds as BIGINT.
        if (value.integer == static_cast<SQLINTEGER>(value.integer)) {
            cType = SQL_C_SLONG;
            sqlType = SQL_INTEGER;
            buffer.longValue = static_cast<SQLINTEGER>(value.integer);
            data = &buffer.longValue;
        } else { // a row id beyond 32 bits
            cType = SQL_C_SBIGINT;
            sqlType = SQL_BIGINT;
            buffer.bigValue = value.integer;
            data = &buffer.bigValue;
        }
        break;
    case FieldKind::Integer:
        cType = SQL_C_SSHORT;
        sqlType = SQL_SMALLINT;
        buffer.shortValue = static_cast<SQLSMALLINT>(value.integer);
        data = &buffer.shortValue;
        break;
    case FieldKind::Byte:
        cType = SQL_C_UTINYINT;
        sqlType = SQL_TINYINT;
        buffer.byteValue = static_cast<SQLCHAR>(value.integer);
        data = &buffer.byteValue;
        break;
    case FieldKind::Single:
        cType = SQL_C_DOUBLE;
        sqlType = SQL_DOUBLE;
        buffer.doubleValue = value.real;
        data = &buffer.doubleValue;
        break;
    }
    if (cType == SQL_C_CHAR) {
        data = buffer.text.data();
        bufferLength = static_cast<SQLLEN>(buffer.text.size());
        // The length is passed through the indicator, not a terminator, and an empty text still
        // declares a column size of 1.
        columnSize = buffer.text.empty() ? 1 : buffer.text.size();
        buffer.indicator = bufferLength;
    }
    // NULL replaces the length after the buffers are set, so a NULL text or date still binds as
    // character data.
    if (value.isNull) {
        buffer.indicator = SQL_NULL_DATA;
    }
    CheckOdbc(SQLBindParameter(statement.get(), number, SQL_PARAM_INPUT, cType, sqlType, columnSize, 0, data,
                               bufferLength, &buffer.indicator),
              statement, "Unable to bind a parameter");
}

} // namespace

bool GetTextData(const OdbcHandle& statement, SQLUSMALLINT column, std::string& text) {
    text.clear();
    char chunk[512];
    for (;;) {
        SQLLEN indicator = 0;
        const SQLRETURN rc = SQLGetData(statement.get(), column, SQL_C_CHAR, chunk, sizeof chunk, &indicator);
        if (rc == SQL_NO_DATA) {
            return true; // the whole text was read by the calls before
        }
        CheckOdbc(rc, statement, "Unable to read a column");
        if (indicator == SQL_NULL_DATA) {
            return false;
        }
        // A piece that filled the buffer ends with the terminator; more follows.
        const bool truncated =
            rc == SQL_SUCCESS_WITH_INFO && (indicator == SQL_NO_TOTAL || indicator >= SQLLEN(sizeof chunk));
        // Example: a 1200-character text arrives as 511, 511 and 178 characters; the last call
        // reports 178 without truncation and ends the loop.
        text.append(chunk, truncated ? sizeof chunk - 1 : static_cast<std::size_t>(indicator));
        if (!truncated) {
            return true;
        }
    }
}

OdbcStatement::OdbcStatement(SQLHDBC connection) : statement_(SQL_HANDLE_STMT, connection) {}

void OdbcStatement::Execute(const std::string& sql, const std::vector<DbValue>& parameters) {
    // Closing any cursor left from the last execution and clearing its parameter bindings lets the
    // same handle be prepared again.
    SQLFreeStmt(statement_.get(), SQL_CLOSE);
    SQLFreeStmt(statement_.get(), SQL_RESET_PARAMS);
    auto* text = reinterpret_cast<SQLCHAR*>(const_cast<char*>(sql.c_str()));
    CheckOdbc(SQLPrepare(statement_.get(), text, SQL_NTS), statement_, "Unable to prepare the statement");
    // A deque keeps each buffer at its address as more are added, so the pointers bound for
    // earlier parameters stay valid; a vector could move them.
    std::deque<ParameterBuffer> buffers;
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        BindParameter(statement_, static_cast<SQLUSMALLINT>(i + 1), parameters[i], buffers.emplace_back());
    }
    CheckOdbc(SQLExecute(statement_.get()), statement_, "Unable to execute the statement");
    // The bindings point into buffers that die with this call, so they are dropped before
    // returning.
    SQLFreeStmt(statement_.get(), SQL_RESET_PARAMS);
}

bool OdbcStatement::Fetch() {
    const SQLRETURN rc = SQLFetch(statement_.get());
    if (rc == SQL_NO_DATA) {
        return false;
    }
    CheckOdbc(rc, statement_, "Unable to fetch a row");
    return true;
}

// NULL reads as an empty text, since GetTextData clears the text first.
std::string OdbcStatement::GetText(SQLUSMALLINT column) {
    return Get(column, FieldKind::Text).text;
}

std::int64_t OdbcStatement::GetInteger(SQLUSMALLINT column) {
    SQLBIGINT value = 0;
    SQLLEN indicator = 0;
    CheckOdbc(SQLGetData(statement_.get(), column, SQL_C_SBIGINT, &value, 0, &indicator), statement_,
              "Unable to read a column");
    return indicator == SQL_NULL_DATA ? 0 : value;
}

DbValue OdbcStatement::Get(SQLUSMALLINT column, FieldKind kind) {
    // Starting from NULL of the kind keeps every member the kind does not use at its default.
    DbValue value = DbValue::Null(kind);
    SQLLEN indicator = 0;
    switch (kind) {
    case FieldKind::Text:
    case FieldKind::Date: {
        std::string text;
        value.isNull = !GetTextData(statement_, column, text);
        if (kind == FieldKind::Text) {
            value.text = std::move(text);
        } else if (!value.isNull) {
            // A date text that ReadDbTime cannot read comes back NULL, with time 0.
            const std::optional<std::time_t> time = ReadDbTime(text);
            value.time = time.value_or(0);
            value.isNull = !time;
        }
        break;
    }
    case FieldKind::Long:
    case FieldKind::Integer:
    case FieldKind::Byte: {
        // All three integer kinds are read as 64-bit values, with no check against the kind's
        // range.
        SQLBIGINT number = 0;
        CheckOdbc(SQLGetData(statement_.get(), column, SQL_C_SBIGINT, &number, 0, &indicator), statement_,
                  "Unable to read a column");
        value.isNull = indicator == SQL_NULL_DATA;
        value.integer = value.isNull ? 0 : number;
        break;
    }
    case FieldKind::Single: {
        SQLDOUBLE number = 0.0;
        CheckOdbc(SQLGetData(statement_.get(), column, SQL_C_DOUBLE, &number, 0, &indicator), statement_,
                  "Unable to read a column");
        value.isNull = indicator == SQL_NULL_DATA;
        value.real = value.isNull ? 0.0 : number;
        break;
    }
    }
    return value;
}

SQLLEN OdbcStatement::RowCount() {
    SQLLEN count = 0;
    CheckOdbc(SQLRowCount(statement_.get(), &count), statement_, "Unable to count rows");
    return count;
}
