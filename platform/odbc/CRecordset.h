#pragma once

#include "CDatabase.h"
#include "CFieldExchange.h"
#include "DbValue.h"
#include "RowCursor.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A recordset on one table in the manner of the framework's recordsets. A derived class names
// its connection, its table ("[Name]") and its columns; the recordset reads the rows that match
// m_strFilter (with m_params bound to its '?' marks) in the order of m_strSort, and moves,
// adds, edits and deletes rows. Every identifier is bracketed, so column names that are SQL
// keywords work.
//
// A recordset keeps only its current row: opening, requerying and MoveFirst run the query, and
// MoveNext reads on through the result, a block of rows at a time, so a scan over a table of
// any size holds a few rows in memory. Its own writes to the current row are seen at once; other
// writes after the next query. MovePrev, MoveLast and GetRecordCount need the whole result: the
// first of them reads it once into the recordset, which then moves in it freely (and sees its own
// added rows at once) until the next query. Callers on tables that can grow large reach a last or
// earlier row with a query of their own (a sort the other way round, a filter on the key).
// The driver reads the whole result of a statement with bound parameters when it runs it, so a
// filter that can match many rows of a large table writes the program's own numbers into its
// text; outside values are always bound.
//
// A recordset has a private connection unless it is given one to share (SetDatabase or the
// constructor): recordsets that share a connection see each other's writes at once and take
// part in the connection's transactions.
class CRecordset : private ResultReader {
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
    // The number of rows of the result; reads the whole result.
    long GetRecordCount();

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

    std::string SelectSql() const;
    std::vector<FieldKind> QueryKinds() const;
    void StartCursor();
    // Runs the query for the rows from firstRow (0 = the first row) on.
    void ExecuteCursor(long firstRow);
    // Reads row position_ of the result into current_, or notes the end.
    void ReadCursorRow();
    // Closes the result before a write on the connection.
    void SuspendCursor();
    void SuspendReading() override { DropCursor(); }
    void DropCursor();
    // Reads the whole result into rows_ once; the current row stays current.
    void ReadAllRows();
    Row* CurrentRow();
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
    // The columns in the order of the query: every text column after the others.
    std::vector<std::size_t> queryOrder_;
    // While the result is read forward: the cursor (none after its end, or after a write until
    // the next row is read), the current row.
    std::unique_ptr<RowCursor> cursor_;
    unsigned long cursorGeneration_ = 0;
    Row current_;
    bool atEnd_ = true;
    // Once the whole result was read: every row.
    bool allRead_ = false;
    std::vector<Row> rows_;
    long position_ = 0; // the current row; -1 before the first row, the row count after the last
    Mode mode_ = Mode::None;
};
