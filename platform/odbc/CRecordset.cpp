#include "CRecordset.h"

#include "DbException.h"
#include "OdbcStatement.h"

namespace {

std::string Bracketed(const std::string& name) {
    return "[" + name + "]";
}

} // namespace

CRecordset::CRecordset() : database_(std::make_shared<CDatabase>()) {}

CRecordset::CRecordset(std::shared_ptr<CDatabase> database) : CRecordset() {
    SetDatabase(std::move(database));
}

void CRecordset::SetDatabase(std::shared_ptr<CDatabase> database) {
    if (open_) {
        throw CDBException("The connection of an open recordset cannot change");
    }
    sharesDatabase_ = database != nullptr;
    database_ = database ? std::move(database) : std::make_shared<CDatabase>();
}

CRecordset::~CRecordset() = default;

void CRecordset::Open(OpenType type, const std::string& sql) {
    if (open_) {
        rows_.clear();
        open_ = false;
    }
    type_ = type;
    table_ = sql.empty() ? GetDefaultSQL() : sql;
    columns_ = Columns();
    if (!database_->IsOpen()) {
        database_->Open(GetDefaultConnect());
    }
    Query();
    open_ = true;
}

void CRecordset::Close() {
    rows_.clear();
    open_ = false;
    mode_ = Mode::None;
    if (!sharesDatabase_) {
        database_->Close();
    }
}

std::vector<CFieldExchange::Column> CRecordset::Columns() {
    std::vector<CFieldExchange::Column> columns;
    CFieldExchange fx = CFieldExchange::Describer(columns);
    DoFieldExchange(fx);
    return columns;
}

std::vector<DbValue> CRecordset::StoreMembers() {
    std::vector<DbValue> values;
    CFieldExchange fx = CFieldExchange::Storer(values);
    DoFieldExchange(fx);
    return values;
}

void CRecordset::Query() {
    std::string sql = "SELECT rowid";
    for (const auto& column : columns_) {
        sql += ", " + Bracketed(column.name);
    }
    sql += " FROM " + table_;
    if (!m_strFilter.empty()) {
        sql += " WHERE " + m_strFilter;
    }
    sql += " ORDER BY " + (m_strSort.empty() ? std::string() : m_strSort + ", ") + "rowid";

    OdbcStatement statement(database_->Handle());
    statement.Execute(sql, m_params);
    std::vector<Row> rows;
    while (statement.Fetch()) {
        Row row;
        row.rowid = statement.GetInteger(1);
        row.values.reserve(columns_.size());
        for (std::size_t i = 0; i < columns_.size(); ++i) {
            row.values.push_back(statement.Get(static_cast<SQLUSMALLINT>(i + 2), columns_[i].kind));
        }
        rows.push_back(std::move(row));
    }
    rows_ = std::move(rows);
    mode_ = Mode::None;
    position_ = 0;
    LoadCurrent();
}

void CRecordset::LoadCurrent() {
    if (position_ < 0 || position_ >= static_cast<long>(rows_.size())) {
        return;
    }
    CFieldExchange fx = CFieldExchange::Loader(rows_[position_].values);
    DoFieldExchange(fx);
}

void CRecordset::RequireOpen() const {
    if (!open_) {
        throw CDBException("The recordset is not open");
    }
}

void CRecordset::RequireCurrent() const {
    RequireOpen();
    if (IsBOF() || IsEOF()) {
        throw CDBException("No current record");
    }
}

bool CRecordset::IsBOF() const {
    return rows_.empty() || position_ < 0;
}

bool CRecordset::IsEOF() const {
    return rows_.empty() || position_ >= static_cast<long>(rows_.size());
}

void CRecordset::MoveFirst() {
    RequireOpen();
    mode_ = Mode::None;
    position_ = 0;
    LoadCurrent();
}

void CRecordset::MoveLast() {
    RequireOpen();
    mode_ = Mode::None;
    position_ = rows_.empty() ? 0 : static_cast<long>(rows_.size()) - 1;
    LoadCurrent();
}

void CRecordset::MoveNext() {
    RequireOpen();
    mode_ = Mode::None;
    if (position_ < static_cast<long>(rows_.size())) {
        ++position_;
    }
    LoadCurrent();
}

void CRecordset::MovePrev() {
    RequireOpen();
    mode_ = Mode::None;
    if (position_ >= 0) {
        --position_;
    }
    LoadCurrent();
}

void CRecordset::Requery() {
    RequireOpen();
    Query();
}

void CRecordset::AddNew() {
    RequireOpen();
    mode_ = Mode::Adding;
}

void CRecordset::Edit() {
    RequireCurrent();
    mode_ = Mode::Editing;
}

void CRecordset::CancelUpdate() {
    mode_ = Mode::None;
    LoadCurrent();
}

void CRecordset::Update() {
    RequireOpen();
    const Mode mode = mode_;
    if (mode == Mode::None) {
        throw CDBException("Update without AddNew or Edit");
    }
    std::vector<DbValue> values = StoreMembers();
    std::vector<DbValue> parameters = values;
    if (mode == Mode::Adding) {
        std::string names;
        std::string marks;
        for (const auto& column : columns_) {
            names += (names.empty() ? "" : ", ") + Bracketed(column.name);
            marks += marks.empty() ? "?" : ", ?";
        }
        database_->ExecuteSQL("INSERT INTO " + table_ + " (" + names + ") VALUES (" + marks + ")",
                              parameters);
        OdbcStatement last(database_->Handle());
        last.Execute("SELECT last_insert_rowid()");
        Row row;
        row.rowid = last.Fetch() ? last.GetInteger(1) : 0;
        row.values = std::move(values);
        const bool wasAtEnd = IsEOF();
        rows_.push_back(std::move(row));
        mode_ = Mode::None;
        if (wasAtEnd) {
            position_ = static_cast<long>(rows_.size());
        } else {
            LoadCurrent();
        }
        return;
    }
    RequireCurrent();
    std::string assignments;
    for (const auto& column : columns_) {
        assignments += (assignments.empty() ? "" : ", ") + Bracketed(column.name) + " = ?";
    }
    parameters.push_back(DbValue::Long(0));
    parameters.back().integer = rows_[position_].rowid;
    // A row deleted since it was read takes no change; that is a failed write, not a success.
    if (database_->ExecuteSQL("UPDATE " + table_ + " SET " + assignments + " WHERE rowid = ?", parameters) ==
        0) {
        throw CDBException("The row to update no longer exists");
    }
    rows_[position_].values = std::move(values);
    mode_ = Mode::None;
}

void CRecordset::Delete() {
    RequireCurrent();
    DbValue rowid = DbValue::Long(0);
    rowid.integer = rows_[position_].rowid;
    database_->ExecuteSQL("DELETE FROM " + table_ + " WHERE rowid = ?", {rowid});
    rows_.erase(rows_.begin() + position_);
    mode_ = Mode::None;
    LoadCurrent();
}
