#pragma once

#include "DbValue.h"
#include "OdbcHandle.h"

#include <functional>
#include <string>
#include <vector>

// A reader of a result on a connection that can stop reading at any time and take up the rest of
// the result later with a new query (a recordset reading its rows forward).
class ResultReader {
public:
    virtual void SuspendReading() = 0;

protected:
    ~ResultReader() = default;
};

// A connection to an ODBC data source, opened with a connect string of the form
// "ODBC;DSN=<name>". The data source's file must exist: it is never created empty. SQLite files
// are used in WAL mode with a busy time-out, since many recordsets of one file are open at once.
// One connection may serve many recordsets; they then see and take part in its transactions.
class CDatabase {
public:
    // How long a statement waits for a lock held by another connection.
    static constexpr int BusyTimeoutMs = 10000;

    CDatabase();
    ~CDatabase();
    CDatabase(const CDatabase&) = delete;
    CDatabase& operator=(const CDatabase&) = delete;

    // What a connection is opened for. A connection that only reads leaves the file's journal
    // mode as it is, so that opening it changes nothing in the file (an empty file stays empty).
    enum class Access { ReadWrite, ReadOnly };

    // Connects; throws CDBException on failure. An open connection is closed first. A data source
    // that is missing, or names no file, is given once to the data-source restorer: when it made
    // the data source again, the connection is made with the driver attributes it gave.
    void Open(const std::string& connect, Access access = Access::ReadWrite);
    // Disconnects, also while recordsets on it are reading a result (they stop reading, and read
    // on with a query of their own when the connection is opened again): the file and its
    // write-ahead log are closed, and the log is written into the file by the last connection.
    void Close();
    bool IsOpen() const { return static_cast<bool>(connection_); }
    const std::string& GetConnect() const { return connect_; }
    // Changes with every Open and Close: statements made before a change are gone with the
    // connection they were made on.
    unsigned long Generation() const { return generation_; }

    // Runs one statement without a result; returns the number of rows it changed.
    long ExecuteSQL(const std::string& sql, const std::vector<DbValue>& parameters = {});
    // Writes the write-ahead log into the database file as far as no reader still needs it, without
    // waiting for one. Throws CDBException.
    void Checkpoint();

    // Transactions of this connection. BeginTrans takes the file's write lock at once (waiting
    // up to the busy time-out), so the changes of a transaction cannot fail half-way for a lock.
    // A transaction begun inside another one is a nested part of it: its rollback undoes only its
    // own changes, its commit hands them to the enclosing transaction. Closing the connection
    // rolls back what is open. Rollback also ends the reading of any result still being read on
    // this connection. Each throws CDBException on failure.
    void BeginTrans();
    void CommitTrans();
    void Rollback();
    // How many transactions are open (0 when none).
    int TransactionDepth() const { return transactionDepth_; }
    bool InTransaction() const { return transactionDepth_ > 0; }

    // What makes a data source again that the data-source file lost (removed by hand, or by a
    // program of an older version): it gets the data source's name and gives the driver
    // attributes of a connection to its database ("DRIVER=...;Database=..."), empty when it could
    // not make it. One for the process, set by the program's data layer; none makes nothing.
    static void SetDataSourceRestorer(std::function<std::string(const std::string& dataSource)> restorer);
    // The ODBC state of a data source that is missing ("data source not found"), also given to a
    // data source that names no database file.
    static constexpr const char* MissingDataSourceState = "IM002";

    // The connection handle; throws CDBException when closed.
    SQLHDBC Handle() const;

    // A result still being read keeps the connection on the file's state of when it was run:
    // SQLite refuses such a connection every write once another connection has written since,
    // however long it waits. So the readers registered here stop reading before this connection
    // writes outside a transaction or begins one (SuspendReaders), and read on later with a query
    // of their own. A reader registers while its result is open and leaves before it is gone.
    void AddReader(ResultReader& reader);
    void RemoveReader(ResultReader& reader);
    // Stops every registered reader unless a transaction is open (its reads already see the
    // file as the writes will).
    void SuspendReaders();

private:
    // Connects with the data source of connect, or with the driver attributes when given.
    void Connect(const std::string& connect, Access access, const std::string& driverAttributes);
    bool HasDatabaseFile();
    static std::string SavepointName(int level);

    OdbcHandle environment_;
    OdbcHandle connection_;
    std::string connect_;
    int transactionDepth_ = 0;
    unsigned long generation_ = 0;
    std::vector<ResultReader*> readers_;
};

// A transaction of a connection for the lifetime of the object: begun on construction and rolled
// back on destruction unless Commit was called.
class TransactionScope {
public:
    explicit TransactionScope(CDatabase& database);
    ~TransactionScope();
    TransactionScope(const TransactionScope&) = delete;
    TransactionScope& operator=(const TransactionScope&) = delete;

    void Commit();
    // Rolls back now; the scope is then finished.
    void Rollback();

private:
    CDatabase& database_;
    int depth_;
    bool open_ = true;
};

// The driver connect string of a framework connect string ("ODBC;DSN=X" gives "DSN=X;..."). The
// driver is asked to step through results instead of reading each one whole when it is run.
std::string DriverConnectString(const std::string& connect);
