#include "CDatabase.h"

#include "DbException.h"
#include "OdbcStatement.h"

#include <algorithm>
#include <functional>

std::string DriverConnectString(const std::string& connect) {
    std::string text = connect;
    static constexpr std::string_view prefix = "ODBC;";
    if (text.starts_with(prefix)) {
        text.erase(0, prefix.size());
    }
    if (!text.empty() && text.back() != ';') {
        text += ';';
    }
    return text + "NoCreat=1;StepAPI=1;Timeout=" + std::to_string(CDatabase::BusyTimeoutMs) + ";";
}

CDatabase::CDatabase() = default;

CDatabase::~CDatabase() {
    Close();
}

namespace {

std::function<std::string(const std::string&)>& DataSourceRestorer() {
    static std::function<std::string(const std::string&)> restorer;
    return restorer;
}

// The data-source name of a framework connect string ("ODBC;DSN=X" gives "X").
std::string DataSourceOf(const std::string& connect) {
    static constexpr std::string_view key = "DSN=";
    const std::size_t at = connect.find(key);
    if (at == std::string::npos) {
        return {};
    }
    const std::size_t start = at + key.size();
    return connect.substr(start, connect.find(';', start) - start);
}

} // namespace

void CDatabase::SetDataSourceRestorer(std::function<std::string(const std::string& dataSource)> restorer) {
    DataSourceRestorer() = std::move(restorer);
}

void CDatabase::Open(const std::string& connect, Access access) {
    Close();
    try {
        Connect(connect, access, {});
    } catch (const CDBException& e) {
        // A data source that the data-source file lost is made again, where the program knows how.
        // The driver manager keeps for a while what it read of the file, also that the data source
        // was missing: this connection goes to the driver and the file at once.
        const auto& restorer = DataSourceRestorer();
        const std::string attributes = e.SqlState() == MissingDataSourceState && restorer
                                           ? restorer(DataSourceOf(connect))
                                           : std::string();
        if (attributes.empty()) {
            throw;
        }
        Connect(connect, access, attributes);
    }
}

void CDatabase::Connect(const std::string& connect, Access access, const std::string& driverAttributes) {
    OdbcHandle environment(SQL_HANDLE_ENV, SQL_NULL_HANDLE);
    CheckOdbc(SQLSetEnvAttr(environment.get(), SQL_ATTR_ODBC_VERSION,
                            reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0),
              environment, "Unable to set the ODBC version");
    OdbcHandle connection(SQL_HANDLE_DBC, environment.get());
    std::string text = DriverConnectString(driverAttributes.empty() ? connect : driverAttributes);
    SQLCHAR out[1024];
    SQLSMALLINT outLength = 0;
    CheckOdbc(SQLDriverConnect(connection.get(), nullptr, reinterpret_cast<SQLCHAR*>(text.data()), SQL_NTS,
                               out, sizeof out, &outLength, SQL_DRIVER_NOPROMPT),
              connection, ("Unable to connect to " + connect).c_str());
    environment_ = std::move(environment);
    connection_ = std::move(connection);
    ++generation_;
    connect_ = connect;
    if (!HasDatabaseFile()) {
        // The driver falls back to a database in memory when the data source names no file.
        Close();
        throw CDBException("The data source of " + connect + " names no database file",
                           MissingDataSourceState);
    }
    // The driver steps a statement when its first row is fetched: a pragma takes effect then.
    OdbcStatement pragma(connection_.get());
    pragma.Execute("PRAGMA busy_timeout=" + std::to_string(BusyTimeoutMs));
    pragma.Fetch();
    if (access == Access::ReadOnly) {
        return; // the file keeps its journal mode, whatever it is
    }
    try {
        pragma.Execute("PRAGMA journal_mode=WAL");
        pragma.Fetch();
    } catch (const CDBException&) {
        // A read-only file keeps its journal mode; the connection stays usable.
    }
}

bool CDatabase::HasDatabaseFile() {
    OdbcStatement list(connection_.get());
    list.Execute("PRAGMA database_list");
    while (list.Fetch()) {
        if (list.GetText(2) == "main") {
            return !list.GetText(3).empty();
        }
    }
    return false;
}

void CDatabase::Close() {
    // A result still being read holds the connection: the driver refuses to disconnect it, and the
    // connection with its database file, write-ahead log and shared memory would stay open until the
    // process ends. The readers stop first, while their statements can still be freed.
    const std::vector<ResultReader*> readers = readers_;
    for (ResultReader* reader : readers) {
        reader->SuspendReading();
    }
    transactionDepth_ = 0;
    ++generation_;
    if (connection_) {
        SQLDisconnect(connection_.get());
    }
    connection_.reset();
    environment_.reset();
}

long CDatabase::ExecuteSQL(const std::string& sql, const std::vector<DbValue>& parameters) {
    OdbcStatement statement(Handle());
    statement.Execute(sql, parameters);
    return static_cast<long>(statement.RowCount());
}

void CDatabase::Checkpoint() {
    SuspendReaders();
    // The driver steps the pragma when its first row is fetched.
    OdbcStatement checkpoint(Handle());
    checkpoint.Execute("PRAGMA wal_checkpoint(PASSIVE)");
    checkpoint.Fetch();
}

SQLHDBC CDatabase::Handle() const {
    if (!connection_) {
        throw CDBException("The database connection is not open");
    }
    return connection_.get();
}

std::string CDatabase::SavepointName(int level) {
    return "nested" + std::to_string(level);
}

void CDatabase::AddReader(ResultReader& reader) {
    if (std::find(readers_.begin(), readers_.end(), &reader) == readers_.end()) {
        readers_.push_back(&reader);
    }
}

void CDatabase::RemoveReader(ResultReader& reader) {
    std::erase(readers_, &reader);
}

void CDatabase::SuspendReaders() {
    if (transactionDepth_ > 0) {
        return;
    }
    // Each reader leaves the list as it stops.
    const std::vector<ResultReader*> readers = readers_;
    for (ResultReader* reader : readers) {
        reader->SuspendReading();
    }
}

void CDatabase::BeginTrans() {
    SuspendReaders();
    ExecuteSQL(transactionDepth_ == 0 ? "BEGIN IMMEDIATE" : "SAVEPOINT " + SavepointName(transactionDepth_));
    ++transactionDepth_;
}

void CDatabase::CommitTrans() {
    if (transactionDepth_ == 0) {
        throw CDBException("No transaction to commit");
    }
    ExecuteSQL(transactionDepth_ == 1 ? "COMMIT" : "RELEASE " + SavepointName(transactionDepth_ - 1));
    --transactionDepth_;
}

void CDatabase::Rollback() {
    if (transactionDepth_ == 0) {
        throw CDBException("No transaction to roll back");
    }
    // The transaction counts as ended even when the statement fails: SQLite has then already
    // rolled it back or the connection is gone.
    const int level = --transactionDepth_;
    if (level == 0) {
        ExecuteSQL("ROLLBACK");
    } else {
        ExecuteSQL("ROLLBACK TO " + SavepointName(level));
        ExecuteSQL("RELEASE " + SavepointName(level));
    }
}

TransactionScope::TransactionScope(CDatabase& database) : database_(database) {
    database_.BeginTrans();
    depth_ = database_.TransactionDepth();
}

TransactionScope::~TransactionScope() {
    if (!open_) {
        return;
    }
    try {
        Rollback();
    } catch (const CDBException&) {
        // A destructor cannot report; SQLite rolls back what is left when the connection closes.
    }
}

void TransactionScope::Commit() {
    if (!open_) {
        throw CDBException("The transaction has already ended");
    }
    database_.CommitTrans();
    open_ = false;
}

void TransactionScope::Rollback() {
    if (!open_) {
        return;
    }
    open_ = false;
    // Only while this scope's transaction is still the innermost one of an open connection.
    if (database_.IsOpen() && database_.TransactionDepth() == depth_) {
        database_.Rollback();
    }
}
