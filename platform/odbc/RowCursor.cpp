/*
 * Reads query results whose first column is a key, followed by columns of the given kinds. Every
 * non-text column is bound to arrays and rows are fetched in blocks. Next walks the rows of the
 * fetched block before fetching another, and Key and Read take the current row's values from the
 * arrays. Text columns, which must come last, are left unbound and read with SQLGetData.
 */
#include "RowCursor.h"

#include "DbException.h"

#include <algorithm>
#include <cstring>

namespace {

// Room for a stored date ("YYYY-MM-DD HH:MM:SS", perhaps with fractions) and its terminator.
constexpr SQLLEN DateWidth = 32;

bool IsInteger(FieldKind kind) {
    return kind == FieldKind::Long || kind == FieldKind::Integer || kind == FieldKind::Byte;
}

} // namespace

RowCursor::RowCursor(SQLHDBC connection, std::vector<FieldKind> kinds)
    : statement_(connection), kinds_(std::move(kinds)) {
    const auto firstText = std::find(kinds_.begin(), kinds_.end(), FieldKind::Text);
    // Text columns are left unbound and read with SQLGetData, so all bound columns must come
    // before them.
    if (std::find_if(firstText, kinds_.end(), [](FieldKind k) { return k != FieldKind::Text; }) !=
        kinds_.end()) {
        throw CDBException("Text columns must follow the other columns of a cursor");
    }
    boundColumns_ = 1 + static_cast<std::size_t>(firstText - kinds_.begin());
    // With any text column the cursor fetches single rows, since SQLGetData reads from the current
    // row of the fetch.
    blockRows_ = firstText == kinds_.end() ? BlockRows : 1;
    std::size_t integers = 1; // the key
    std::size_t reals = 0;
    std::size_t dates = 0;
    slot_.push_back(0);
    // Example: kinds {Long, Date, Single, Integer, Text} give 5 bound columns with slots key 0,
    // Long 1, Date 0, Single 0 and Integer 2, so there are 3 integer, 1 real and 1 date slots.
    for (std::size_t c = 1; c < boundColumns_; ++c) {
        const FieldKind kind = kinds_[c - 1];
        slot_.push_back(IsInteger(kind) ? integers++ : kind == FieldKind::Single ? reals++ : dates++);
    }
    integers_.resize(integers * blockRows_);
    reals_.resize(reals * blockRows_);
    // Arrays are laid out by column: slot s of row r is at s * blockRows_ + r, and a date takes
    // DateWidth bytes.
    dates_.resize(dates * blockRows_ * DateWidth);
    indicators_.resize(boundColumns_ * blockRows_);
}

void RowCursor::Execute(const std::string& sql, const std::vector<DbValue>& parameters) {
    // Closed first, so a throwing Execute leaves Next returning false.
    open_ = false;
    statement_.Execute(sql, parameters);
    Bind();
    fetched_ = 0;
    row_ = 0;
    open_ = true;
}

void RowCursor::Bind() {
    const OdbcHandle& handle = statement_.Handle();
    SQLHSTMT h = handle.get();
    // The driver keeps these addresses, fetched_ included, and the arrays are sized only in the
    // constructor, so they stay valid.
    CheckOdbc(SQLSetStmtAttr(h, SQL_ATTR_ROW_BIND_TYPE, reinterpret_cast<SQLPOINTER>(SQL_BIND_BY_COLUMN), 0),
              handle, "Unable to set the column binding");
    CheckOdbc(SQLSetStmtAttr(h, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(blockRows_), 0), handle,
              "Unable to set the block size");
    CheckOdbc(SQLSetStmtAttr(h, SQL_ATTR_ROWS_FETCHED_PTR, &fetched_, 0), handle,
              "Unable to set the fetched-rows counter");
    for (std::size_t c = 0; c < boundColumns_; ++c) {
        const FieldKind kind = c == 0 ? FieldKind::Long : kinds_[c - 1];
        SQLLEN* indicator = &indicators_[c * blockRows_];
        const auto column = static_cast<SQLUSMALLINT>(c + 1);
        SQLRETURN rc = SQL_SUCCESS;
        if (IsInteger(kind)) {
            rc = SQLBindCol(h, column, SQL_C_SBIGINT, &integers_[slot_[c] * blockRows_], 0, indicator);
        } else if (kind == FieldKind::Single) {
            rc = SQLBindCol(h, column, SQL_C_DOUBLE, &reals_[slot_[c] * blockRows_], 0, indicator);
        } else {
            rc = SQLBindCol(h, column, SQL_C_CHAR, &dates_[slot_[c] * blockRows_ * DateWidth], DateWidth,
                            indicator);
        }
        CheckOdbc(rc, handle, "Unable to bind a column");
    }
}

bool RowCursor::Next() {
    if (!open_) {
        return false;
    }
    // The first call after Execute finds fetched_ at 0 and fetches; later calls step through the
    // block before fetching again.
    if (++row_ < fetched_) {
        return true;
    }
    const SQLRETURN rc = SQLFetch(statement_.Handle().get());
    if (rc != SQL_NO_DATA) {
        CheckOdbc(rc, statement_.Handle(), "Unable to fetch a row");
    }
    row_ = 0;
    // At the end the cursor is closed on the handle, and Next returns false until the next
    // Execute.
    if (rc == SQL_NO_DATA || fetched_ == 0) {
        open_ = false;
        SQLFreeStmt(statement_.Handle().get(), SQL_CLOSE);
        return false;
    }
    return true;
}

std::int64_t RowCursor::Key() const {
    // The key is bound column 0, whose indicators and integers start at index 0.
    return indicators_[row_] == SQL_NULL_DATA ? 0 : integers_[row_];
}

void RowCursor::Read(std::size_t i, DbValue& value) {
    const std::size_t c = i + 1;
    const FieldKind kind = kinds_[i];
    // An unbound text column is result column c + 1, read with SQLGetData.
    if (c >= boundColumns_) {
        value = statement_.Get(static_cast<SQLUSMALLINT>(c + 1), kind);
        return;
    }
    const SQLLEN indicator = indicators_[c * blockRows_ + row_];
    const std::size_t at = slot_[c] * blockRows_ + row_;
    value.kind = kind;
    value.isNull = indicator == SQL_NULL_DATA;
    if (IsInteger(kind)) {
        value.integer = value.isNull ? 0 : integers_[at];
    } else if (kind == FieldKind::Single) {
        value.real = value.isNull ? 0.0 : reals_[at];
    } else {
        const char* text = &dates_[at * DateWidth];
        // A longer text was cut to DateWidth - 1 characters; a negative indicator falls back to
        // the terminator.
        const std::size_t length = indicator >= 0
                                       ? static_cast<std::size_t>(std::min(indicator, DateWidth - 1))
                                       : strnlen(text, DateWidth - 1);
        const std::optional<std::time_t> time =
            value.isNull ? std::nullopt : dateParser_.Read(std::string_view(text, length));
        value.time = time.value_or(0);
        value.isNull = !time;
    }
}

void RowCursor::Abandon() {
    open_ = false;
    statement_.Abandon();
}
