#pragma once

#include "DbTime.h"
#include "DbValue.h"
#include "OdbcStatement.h"

#include <cstdint>
#include <vector>

// Reads the result of a query forward, row by row, without keeping it: the columns are bound to
// buffers that the driver fills a block of rows at a time. The query's first column is an
// integer key (a row id); the further columns have the given kinds, every text column after
// all other columns (texts are read whole, one row at a time, so a block is one row then).
class RowCursor {
public:
    static constexpr SQLULEN BlockRows = 64;

    RowCursor(SQLHDBC connection, std::vector<FieldKind> kinds);

    // Runs the query; the cursor is then before its first row. Throws CDBException.
    void Execute(const std::string& sql, const std::vector<DbValue>& parameters);
    // Moves to the next row; false at the end, where the statement is closed.
    bool Next();
    std::int64_t Key() const;
    // Column i of the current row (0 = the column after the key) into value, reusing its storage.
    void Read(std::size_t i, DbValue& value);
    // The statement was freed with its connection: forget it.
    void Abandon();

private:
    void Bind();

    OdbcStatement statement_;
    std::vector<FieldKind> kinds_;
    std::size_t boundColumns_ = 0; // the key and the columns before the first text column
    SQLULEN blockRows_ = 1;
    // Column-wise buffers: keys and integers as 64-bit numbers, singles as doubles, dates as text.
    std::vector<SQLBIGINT> integers_;
    std::vector<SQLDOUBLE> reals_;
    std::vector<char> dates_;
    std::vector<SQLLEN> indicators_;
    std::vector<std::size_t> slot_; // per bound column: its place in integers_, reals_ or dates_
    SQLULEN fetched_ = 0;
    SQLULEN row_ = 0; // the current row within the block
    bool open_ = false;
    DbTimeParser dateParser_;
};
