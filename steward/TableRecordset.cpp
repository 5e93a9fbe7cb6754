#include "TableRecordset.h"

#include "DbException.h"
#include "OdbcStatement.h"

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

// The declared type without its size: VARCHAR(255) is VARCHAR of length 255.
std::string DeclaredTypeWord(const std::string& typeName) {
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
        const std::optional<ColumnKind> kind = ColumnKindOf(row);
        if (!kind) {
            continue;
        }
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
    return statement.Fetch() ? static_cast<std::uint64_t>(statement.GetInteger(1)) : 0;
}

void CTableRecordset::OpenForReading() {
    Close();
    std::string sql = "SELECT ";
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        sql += (i == 0 ? "" : ", ") + Bracketed(fields_[i]->Name());
    }
    if (fields_.empty()) {
        sql += "NULL";
    }
    sql += " FROM " + Bracketed(table_);
    statement_ = OdbcHandle(SQL_HANDLE_STMT, database_.Handle());
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        fields_[i]->BindColumn(statement_.get(), static_cast<SQLUSMALLINT>(i + 1));
    }
    CheckOdbc(SQLExecDirect(statement_.get(), reinterpret_cast<SQLCHAR*>(sql.data()), SQL_NTS), statement_,
              ("Unable to read table " + table_).c_str());
}

bool CTableRecordset::Fetch() {
    const SQLRETURN rc = SQLFetch(statement_.get());
    if (rc == SQL_NO_DATA) {
        return false;
    }
    CheckOdbc(rc, statement_, ("Unable to read a row of table " + table_).c_str());
    return true;
}

void CTableRecordset::WriteRowValues(std::string& line) const {
    for (const auto& field : fields_) {
        field->WriteValue(line);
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
        insertOrder_[i]->BindParameter(statement_.get(), static_cast<SQLUSMALLINT>(i + 1));
    }
}

void CTableRecordset::InsertRow(std::string_view line) {
    for (CColumnField* field : insertOrder_) {
        field->ReadValue(line);
    }
    if (!line.empty()) {
        throw BackupFormatError("The row holds more values than its table has columns");
    }
    CheckOdbc(SQLExecute(statement_.get()), statement_, ("Unable to add a row to table " + table_).c_str());
}

void CTableRecordset::Close() {
    statement_.reset();
}
