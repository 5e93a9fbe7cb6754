/*
 * Runs a table's rows through a subclass's DoFieldExchange. At first a forward cursor streams the
 * result, holding only the current row in current_ and its index in position_. MoveLast, MovePrev
 * and GetRecordCount replace the cursor with the whole result in rows_ until the next Requery or
 * Open. The cursor registers as a reader of the connection and is dropped before each write; when
 * it is needed again, it is rerun from position_ with an OFFSET. Edits and deletes find their rows
 * by rowid.
 */
#include "CRecordset.h"

#include "DbException.h"
#include "OdbcStatement.h"

#include <algorithm>

namespace {

// Puts a column name in square brackets, SQLite's quoting, so a name with spaces or a keyword name
// can stand in the SQL.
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
    // Null gives the recordset a connection of its own again; sharesDatabase_ decides whether
    // Close also closes the connection.
    sharesDatabase_ = database != nullptr;
    database_ = database ? std::move(database) : std::make_shared<CDatabase>();
}

// Only the cursor is dropped here; an owned connection closes in CDatabase's destructor.
CRecordset::~CRecordset() {
    DropCursor();
}

void CRecordset::Open(OpenType type, const std::string& sql) {
    if (open_) {
        Close();
    }
    type_ = type;
    // table_ is also the target of INSERT, UPDATE and DELETE, so changing rows needs a plain table
    // name.
    table_ = sql.empty() ? GetDefaultSQL() : sql;
    columns_ = Columns();
    queryOrder_.clear();
    // Non-text columns are queried first, then text columns, each group in its declared order:
    // columns Name (text), Id, Note (text) give queryOrder_ 1, 0, 2.
    for (const bool text : {false, true}) {
        for (std::size_t i = 0; i < columns_.size(); ++i) {
            if ((columns_[i].kind == FieldKind::Text) == text) {
                queryOrder_.push_back(i);
            }
        }
    }
    if (!database_->IsOpen()) {
        database_->Open(GetDefaultConnect());
    }
    // open_ is set only after the first row is read, so a failing query leaves the recordset
    // closed.
    StartCursor();
    open_ = true;
}

void CRecordset::Close() {
    DropCursor();
    rows_.clear();
    allRead_ = false;
    atEnd_ = true;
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

// Filter "x > 1" and sort "name" give "SELECT rowid, [a] FROM t WHERE x > 1 ORDER BY name, rowid";
// the trailing rowid fixes the order, so a rerun with OFFSET and a full reread meet the rows in
// the same order.
std::string CRecordset::SelectSql() const {
    std::string sql = "SELECT rowid";
    for (const std::size_t i : queryOrder_) {
        sql += ", " + Bracketed(columns_[i].name);
    }
    sql += " FROM " + table_;
    if (!m_strFilter.empty()) {
        sql += " WHERE " + m_strFilter;
    }
    sql += " ORDER BY " + (m_strSort.empty() ? std::string() : m_strSort + ", ") + "rowid";
    return sql;
}

void CRecordset::StartCursor() {
    DropCursor();
    rows_.clear();
    allRead_ = false;
    atEnd_ = false;
    mode_ = Mode::None;
    position_ = 0;
    current_.values.resize(columns_.size());
    ReadCursorRow();
}

std::vector<FieldKind> CRecordset::QueryKinds() const {
    std::vector<FieldKind> kinds;
    for (const std::size_t i : queryOrder_) {
        kinds.push_back(columns_[i].kind);
    }
    return kinds;
}

// SQLite takes OFFSET only after a LIMIT, and LIMIT -1 means no limit: at position_ 3 the first
// three rows are skipped. The cursor is kept and registered only once Execute succeeds.
void CRecordset::ExecuteCursor(long firstRow) {
    auto cursor = std::make_unique<RowCursor>(database_->Handle(), QueryKinds());
    cursor->Execute(SelectSql() + (firstRow > 0 ? " LIMIT -1 OFFSET " + std::to_string(firstRow) : ""),
                    m_params);
    cursor_ = std::move(cursor);
    cursorGeneration_ = database_->Generation();
    database_->AddReader(*this);
}

void CRecordset::ReadCursorRow() {
    // A cursor that was dropped before reaching the end is rerun from the current position.
    if (!cursor_ && !atEnd_) {
        ExecuteCursor(position_);
    }
    // At the end the members keep the last row's values.
    if (!cursor_->Next()) {
        atEnd_ = true;
        DropCursor();
        return;
    }
    current_.rowid = cursor_->Key();
    // Each queried value goes back to its column's place before the members are loaded.
    for (std::size_t i = 0; i < queryOrder_.size(); ++i) {
        cursor_->Read(i, current_.values[queryOrder_[i]]);
    }
    LoadCurrent();
}

void CRecordset::SuspendCursor() {
    // The driver finishes a result that is still being read before it runs another statement on
    // the connection, keeping the rest of the rows in memory. So the result is closed before a
    // write, and the rows after the current one are read by a new query when they are needed.
    // The results other recordsets on the connection are reading are closed too: a write outside
    // a transaction fails for good while any of them holds an older state of the file.
    DropCursor();
    if (database_->IsOpen()) {
        database_->SuspendReaders();
    }
}

void CRecordset::DropCursor() {
    if (!cursor_) {
        return;
    }
    // A cursor from a closed or reopened connection is abandoned rather than freed, because its
    // statement went with that connection.
    database_->RemoveReader(*this);
    if (!database_->IsOpen() || database_->Generation() != cursorGeneration_) {
        cursor_->Abandon();
    }
    cursor_.reset();
}

// Rereads the whole result, then keeps the same record current by its rowid: if rowid 17 is
// current and is found at index 3, position_ becomes 3. If that row has vanished, the old position
// is kept, capped at the row count; a cursor at its end gives the count.
void CRecordset::ReadAllRows() {
    if (allRead_) {
        return;
    }
    DropCursor();
    RowCursor cursor(database_->Handle(), QueryKinds());
    cursor.Execute(SelectSql(), m_params);
    std::vector<Row> rows;
    while (cursor.Next()) {
        Row& row = rows.emplace_back();
        row.rowid = cursor.Key();
        row.values.resize(columns_.size());
        for (std::size_t i = 0; i < queryOrder_.size(); ++i) {
            cursor.Read(i, row.values[queryOrder_[i]]);
        }
    }
    long position = static_cast<long>(rows.size());
    if (!atEnd_) {
        const auto found = std::find_if(rows.begin(), rows.end(),
                                        [this](const Row& row) { return row.rowid == current_.rowid; });
        position =
            found != rows.end() ? static_cast<long>(found - rows.begin()) : std::min(position_, position);
    }
    rows_ = std::move(rows);
    allRead_ = true;
    position_ = position;
}

CRecordset::Row* CRecordset::CurrentRow() {
    if (allRead_) {
        return position_ >= 0 && position_ < static_cast<long>(rows_.size()) ? &rows_[position_] : nullptr;
    }
    return atEnd_ ? nullptr : &current_;
}

void CRecordset::LoadCurrent() {
    if (const Row* row = CurrentRow()) {
        CFieldExchange fx = CFieldExchange::Loader(row->values);
        DoFieldExchange(fx);
    }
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
    if (!allRead_) {
        return atEnd_ && position_ == 0;
    }
    return rows_.empty() || position_ < 0;
}

bool CRecordset::IsEOF() const {
    if (!allRead_) {
        return atEnd_;
    }
    return rows_.empty() || position_ >= static_cast<long>(rows_.size());
}

// A forward cursor cannot go back, so the query runs again unless the cursor is on the first row.
void CRecordset::MoveFirst() {
    RequireOpen();
    mode_ = Mode::None;
    if (!allRead_ && position_ != 0) {
        StartCursor();
        return;
    }
    position_ = 0;
    LoadCurrent();
}

void CRecordset::MoveLast() {
    RequireOpen();
    ReadAllRows();
    mode_ = Mode::None;
    position_ = rows_.empty() ? 0 : static_cast<long>(rows_.size()) - 1;
    LoadCurrent();
}

void CRecordset::MoveNext() {
    RequireOpen();
    mode_ = Mode::None;
    if (!allRead_) {
        if (!atEnd_) {
            ++position_;
            ReadCursorRow();
        }
        return;
    }
    if (position_ < static_cast<long>(rows_.size())) {
        ++position_;
    }
    LoadCurrent();
}

void CRecordset::MovePrev() {
    RequireOpen();
    // Going back needs every row in memory; moving back stops at -1, which is BOF.
    ReadAllRows();
    mode_ = Mode::None;
    if (position_ >= 0) {
        --position_;
    }
    LoadCurrent();
}

void CRecordset::Requery() {
    RequireOpen();
    StartCursor();
}

long CRecordset::GetRecordCount() {
    if (!open_) {
        return 0;
    }
    ReadAllRows();
    return static_cast<long>(rows_.size());
}

void CRecordset::AddNew() {
    RequireOpen();
    // The members are not cleared, so Update stores whatever they hold.
    mode_ = Mode::Adding;
}

void CRecordset::Edit() {
    RequireCurrent();
    mode_ = Mode::Editing;
}

void CRecordset::CancelUpdate() {
    mode_ = Mode::None;
    // Edits are undone by reloading the current row; when there is no current row, the members
    // keep the edits.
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
        SuspendCursor();
        database_->ExecuteSQL("INSERT INTO " + table_ + " (" + names + ") VALUES (" + marks + ")",
                              parameters);
        const bool wasAtEnd = IsEOF();
        // Only the list read whole gains the new row, at its end whatever the sort order; a cursor
        // meets the row only if its query reaches it.
        if (allRead_) {
            OdbcStatement last(database_->Handle());
            last.Execute("SELECT last_insert_rowid()");
            Row& row = rows_.emplace_back();
            // last_insert_rowid belongs to the connection, so it gives this INSERT's rowid, or 0
            // when no row comes back.
            row.rowid = last.Fetch() ? last.GetInteger(1) : 0;
            row.values = std::move(values);
        }
        mode_ = Mode::None;
        if (wasAtEnd) {
            // The new row counts as read: the end stays the end, past the new row.
            position_ = allRead_ ? static_cast<long>(rows_.size()) : position_ + 1;
        } else {
            // The members reload the current row, so the added values leave them.
            LoadCurrent();
        }
        return;
    }
    RequireCurrent();
    Row& current = *CurrentRow();
    std::string assignments;
    for (const auto& column : columns_) {
        assignments += (assignments.empty() ? "" : ", ") + Bracketed(column.name) + " = ?";
    }
    // The rowid goes last, for WHERE rowid = ?; its integer is set directly to the whole rowid.
    parameters.push_back(DbValue::Long(0));
    parameters.back().integer = current.rowid;
    SuspendCursor();
    // A row deleted since it was read takes no change; that is a failed write, not a success.
    if (database_->ExecuteSQL("UPDATE " + table_ + " SET " + assignments + " WHERE rowid = ?", parameters) ==
        0) {
        throw CDBException("The row to update no longer exists");
    }
    current.values = std::move(values);
    mode_ = Mode::None;
}

void CRecordset::Delete() {
    RequireCurrent();
    DbValue rowid = DbValue::Long(0);
    rowid.integer = CurrentRow()->rowid;
    SuspendCursor();
    database_->ExecuteSQL("DELETE FROM " + table_ + " WHERE rowid = ?", {rowid});
    mode_ = Mode::None;
    // SuspendCursor dropped the cursor, so ReadCursorRow reruns the query with OFFSET position_:
    // after deleting the row at 2, the former row 3 becomes the new row 2.
    if (!allRead_) {
        // The row after the deleted one takes its place.
        ReadCursorRow();
        return;
    }
    // The next row moves into the erased row's index; erasing the last row leaves EOF.
    rows_.erase(rows_.begin() + position_);
    LoadCurrent();
}
