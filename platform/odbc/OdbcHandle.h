#pragma once

#include <sql.h>
#include <sqlext.h>
#include <string>

// Owns one ODBC handle and frees it on destruction.
class OdbcHandle {
public:
    OdbcHandle() = default;
    // Allocates a handle of the type under the parent; throws CDBException on failure.
    OdbcHandle(SQLSMALLINT type, SQLHANDLE parent);
    ~OdbcHandle();

    OdbcHandle(OdbcHandle&& other) noexcept;
    OdbcHandle& operator=(OdbcHandle&& other) noexcept;
    OdbcHandle(const OdbcHandle&) = delete;
    OdbcHandle& operator=(const OdbcHandle&) = delete;

    SQLHANDLE get() const { return handle_; }
    SQLSMALLINT type() const { return type_; }
    explicit operator bool() const { return handle_ != SQL_NULL_HANDLE; }
    void reset();
    // Forgets the handle without freeing it: for a statement that the driver manager freed with
    // its connection.
    void abandon() { handle_ = SQL_NULL_HANDLE; }

private:
    SQLSMALLINT type_ = 0;
    SQLHANDLE handle_ = SQL_NULL_HANDLE;
};

// The diagnostic records of a handle as one text ("state: message" per record).
std::string OdbcDiagnostics(SQLSMALLINT type, SQLHANDLE handle, std::string* firstState = nullptr);

// Throws CDBException with the handle's diagnostics (prefixed by what) unless rc succeeded.
void CheckOdbc(SQLRETURN rc, const OdbcHandle& handle, const char* what);
