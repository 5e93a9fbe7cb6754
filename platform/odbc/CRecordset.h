#pragma once

#include "CDatabase.h"
#include "CFieldExchange.h"
#include "DbValue.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A recordset on one table in the manner of the framework's recordsets. A derived class names
// its connection, its table ("[Name]") and its columns; the recordset reads the rows that match
// m_strFilter (with m_params bound to its '?' marks) in the order of m_strSort, and moves,
// adds, edits and deletes rows. Every identifier is bracketed, so column names that are SQL
// keywords work. The rows are read when the recordset is opened or requeried; its own writes are
// seen at once, those of others after a requery.
//
// A recordset has a private connection unless it is given one to share (SetDatabase or the
// constructor): recordsets that share a connection see each other's writes at once and take
// part in the connection's transactions.
class CRecordset {
public:
    // Both types behave alike here; the distinction is kept for the callers.
    enum OpenType { snapshot, dynaset };

    CRecordset();
    // A recordset on a connection owned elsewhere (nullptr: a private connection).
    explicit CRecordset(std::shared_ptr<CDatabase> database);
    virtual ~CRecordset();
    CRecordset(const CRecordset&) = delete;
    CRecordset& operator=(const CRecordset&) = delete;

    virtual std::string GetDefaultConnect() const = 0;
    virtual std::string GetDefaultSQL() const = 0;
    virtual void DoFieldExchange(CFieldExchange& fx) = 0;

    // Connects (when not connected), runs the query and moves to the first row. sql, when
    // given, replaces the default table. Throws CDBException.
    void Open(OpenType type = snapshot, const std::string& sql = {});
    // Closes the rows, and the connection when it is the recordset's private one.
    virtual void Close();
    bool IsOpen() const { return open_; }

    bool IsBOF() const;
    bool IsEOF() const;
    void MoveFirst();
    void MoveLast();
    void MoveNext();
    void MovePrev();
    // Runs the query again with the current filter, sort and parameters; moves to the first row.
    void Requery();
    long GetRecordCount() const { return static_cast<long>(rows_.size()); }

    // Starts a new row: the members keep their values until set.
    void AddNew();
    // Starts changing the current row.
    void Edit();
    // Writes the new or changed row. After AddNew the row that was current before stays current.
    void Update();
    void CancelUpdate();
    bool IsEditing() const { return mode_ != Mode::None; }
    // Deletes the current row; the position moves to the row after it.
    void Delete();

    CDatabase& Database() { return *database_; }
    // Uses the connection, owned elsewhere, from the next Open on (nullptr: a private connection
    // again). Throws CDBException while the recordset is open.
    void SetDatabase(std::shared_ptr<CDatabase> database);
    bool SharesDatabase() const { return sharesDatabase_; }

    std::string m_strFilter;
    std::string m_strSort;
    std::vector<DbValue> m_params;

protected:
    OpenType OpenedType() const { return type_; }

private:
    enum class Mode { None, Adding, Editing };
    struct Row {
        std::int64_t rowid = 0;
        std::vector<DbValue> values;
    };

    void Query();
    void LoadCurrent();
    std::vector<CFieldExchange::Column> Columns();
    std::vector<DbValue> StoreMembers();
    void RequireOpen() const;
    void RequireCurrent() const;

    std::shared_ptr<CDatabase> database_;
    bool sharesDatabase_ = false;
    bool open_ = false;
    OpenType type_ = snapshot;
    std::string table_;
    std::vector<CFieldExchange::Column> columns_;
    std::vector<Row> rows_;
    long position_ = 0; // -1 before the first row, rows_.size() after the last
    Mode mode_ = Mode::None;
};
