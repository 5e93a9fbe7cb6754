/*
 * Streams the rows of one table between the database and text lines through ODBC. BuildFieldList
 * must run first: it reads the table's columns from the catalog and keeps one field object per
 * column whose kind ColumnKindOf recognises. Reading then runs OpenForReading, FetchBlock until it
 * returns 0, and WriteRowValues for each fetched slot; writing runs PrepareInsert once and
 * InsertRow per line. Reading and inserting share the one statement handle, so each step that
 * starts new work closes the previous statement first.
 */
#include "TableRecordset.h"

#include "DbException.h"
#include "OdbcStatement.h"

#include <algorithm>

// Doubling a closing bracket keeps it inside the quoted identifier: a]b becomes [a]]b].
std::string Bracketed(std::string_view name) {
    std::string text = "[";
    for (const char c : name) {
        text += c;
        if (c == ']') {
            text += ']';
        }
    }
    return text + "]";
}

namespace {

// Rows a fetch reads at once where every column is bound; a table with columns read after the
// fetch (texts, of any length) is read a row at a time.
constexpr std::size_t NumberBlockRows = 256;

// The declared type without its size: VARCHAR(255) is VARCHAR of length 255.
std::string DeclaredTypeWord(const std::string& typeName) {
    // Without a '(' find gives npos and substr keeps the whole name, so TEXT stays TEXT.
    return typeName.substr(0, typeName.find('('));
}

} // namespace

CTableRecordset::CTableRecordset(CDatabase& database) : database_(database) {}

CTableRecordset::~CTableRecordset() = default;

void CTableRecordset::BuildFieldList(const std::string& table) {
    Close();
    fields_.clear();
    table_ = table;
    CColumns columns;
    columns.Open(database_, table);
    for (const CatalogColumnRow& row : columns.Rows()) {
        // Columns of a kind with no ColumnKind are skipped, so they are neither read nor written.
        const std::optional<ColumnKind> kind = ColumnKindOf(row);
        if (!kind) {
            continue;
        }
        // Only text columns also carry the declared type word and the precision from the catalog;
        // other kinds are described by name and kind alone.
        if (*kind == ColumnKind::Text) {
            fields_.push_back(MakeColumnField(
                ColumnDescriptor(row.columnName, *kind, DeclaredTypeWord(row.typeName), row.precision)));
        } else {
            fields_.push_back(MakeColumnField(ColumnDescriptor(row.columnName, *kind)));
        }
    }
}

std::uint64_t CTableRecordset::CountRows() {
    OdbcStatement statement(database_.Handle());
    statement.Execute("SELECT COUNT(*) FROM " + Bracketed(table_));
    // An empty result gives 0 instead of throwing.
    return statement.Fetch() ? static_cast<std::uint64_t>(statement.GetInteger(1)) : 0;
}

void CTableRecordset::OpenForReading() {
    Close();
    // The bound columns come first: the others are read after them, in the query's order.
    readOrder_.clear();
    for (const bool afterFetch : {false, true}) {
        for (const auto& field : fields_) {
            if (field->ReadAfterFetch() == afterFetch) {
                readOrder_.push_back(field.get());
            }
        }
    }
    std::string sql = "SELECT ";
    for (std::size_t i = 0; i < readOrder_.size(); ++i) {
        sql += (i == 0 ? "" : ", ") + Bracketed(readOrder_[i]->Name());
    }
    // A table with no saved column still selects one constant per row, so FetchBlock still counts
    // its rows while WriteRowValues appends nothing.
    if (fields_.empty()) {
        sql += "NULL";
    }
    sql += " FROM " + Bracketed(table_);
    const bool readsAfterFetch = std::any_of(fields_.begin(), fields_.end(),
                                             [](const auto& field) { return field->ReadAfterFetch(); });
    // A single column read after the fetch forces one-row blocks, since such values can only be
    // taken from the one current row.
    blockRows_ = readsAfterFetch ? 1 : NumberBlockRows;
    for (const auto& field : fields_) {
        // Each field sizes its buffers for blockRows_ slots before binding, so the bound arrays
        // match the row array size set below.
        field->SetSlots(blockRows_);
    }
    statement_ = OdbcHandle(SQL_HANDLE_STMT, database_.Handle());
    SQLHSTMT h = statement_.get();
    CheckOdbc(SQLSetStmtAttr(h, SQL_ATTR_ROW_BIND_TYPE, reinterpret_cast<SQLPOINTER>(SQL_BIND_BY_COLUMN), 0),
              statement_, "Unable to set the column binding");
    CheckOdbc(SQLSetStmtAttr(h, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(blockRows_), 0),
              statement_, "Unable to set the block size");
    // The driver writes each fetch's row count into fetched_, which FetchBlock reads back.
    CheckOdbc(SQLSetStmtAttr(h, SQL_ATTR_ROWS_FETCHED_PTR, &fetched_, 0), statement_,
              "Unable to set the fetched-rows counter");
    for (std::size_t i = 0; i < readOrder_.size(); ++i) {
        // Column numbers are 1-based and follow readOrder_, matching the select list.
        readOrder_[i]->BindColumn(h, static_cast<SQLUSMALLINT>(i + 1));
    }
    CheckOdbc(SQLExecDirect(h, reinterpret_cast<SQLCHAR*>(sql.data()), SQL_NTS), statement_,
              ("Unable to read table " + table_).c_str());
}

std::size_t CTableRecordset::FetchBlock() {
    // Cleared before each fetch so a count from the previous block is never returned.
    fetched_ = 0;
    const SQLRETURN rc = SQLFetch(statement_.get());
    if (rc == SQL_NO_DATA) {
        return 0;
    }
    CheckOdbc(rc, statement_, ("Unable to read a row of table " + table_).c_str());
    // Fields see the fetch in select-list order, which puts every column read after the fetch
    // behind the bound ones.
    for (CColumnField* field : readOrder_) {
        field->AfterFetch(statement_);
    }
    // Clamped to blockRows_ so callers never pass a slot beyond the fields' buffers.
    return static_cast<std::size_t>(std::min<SQLULEN>(fetched_, blockRows_));
}

void CTableRecordset::WriteRowValues(std::string& line, std::size_t slot) const {
    for (const auto& field : fields_) {
        // Values are appended in the catalog order of fields_, not in the select order.
        field->WriteValue(line, slot);
    }
}

void CTableRecordset::DeleteAllRows() {
    Close();
    database_.ExecuteSQL("DELETE FROM " + Bracketed(table_));
}

void CTableRecordset::PrepareInsert(const std::vector<std::size_t>& columns) {
    Close();
    insertOrder_.clear();
    std::string names;
    std::string marks;
    // fields_.at throws for an index past the fields; for columns {2, 0} the statement becomes
    // INSERT INTO [t] ([c], [a]) VALUES (?, ?).
    for (const std::size_t index : columns) {
        CColumnField* field = fields_.at(index).get();
        names += (names.empty() ? "" : ", ") + Bracketed(field->Name());
        marks += marks.empty() ? "?" : ", ?";
        insertOrder_.push_back(field);
    }
    std::string sql = "INSERT INTO " + Bracketed(table_) +
                      (columns.empty() ? " DEFAULT VALUES" : " (" + names + ") VALUES (" + marks + ")");
    statement_ = OdbcHandle(SQL_HANDLE_STMT, database_.Handle());
    CheckOdbc(SQLPrepare(statement_.get(), reinterpret_cast<SQLCHAR*>(sql.data()), SQL_NTS), statement_,
              ("Unable to prepare the rows of table " + table_).c_str());
    for (std::size_t i = 0; i < insertOrder_.size(); ++i) {
        // Parameter numbers follow insertOrder_, which is the order of the values in a row line.
        insertOrder_[i]->BindParameter(statement_.get(), static_cast<SQLUSMALLINT>(i + 1));
    }
}

void CTableRecordset::InsertRow(std::string_view line) {
    for (CColumnField* field : insertOrder_) {
        // Each field takes its value off the front of line, so whatever is left after the loop is
        // an extra value.
        field->ReadValue(line);
    }
    if (!line.empty()) {
        throw BackupFormatError("The row holds more values than its table has columns");
    }
    CheckOdbc(SQLExecute(statement_.get()), statement_, ("Unable to add a row to table " + table_).c_str());
}

void CTableRecordset::Close() {
    // Resetting the handle frees the statement, so no earlier query or prepared insert stays open.
    statement_.reset();
}
