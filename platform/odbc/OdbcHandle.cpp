/*
 * Owns ODBC handles for their lifetime and turns failed ODBC return codes into CDBException,
 * carrying the driver's diagnostic records and the first record's state.
 */
#include "OdbcHandle.h"

#include "DbException.h"

#include <utility>

OdbcHandle::OdbcHandle(SQLSMALLINT type, SQLHANDLE parent) : type_(type) {
    const SQLRETURN rc = SQLAllocHandle(type, parent, &handle_);
    if (!SQL_SUCCEEDED(rc)) {
        // Leaves the object holding no handle before throwing.
        handle_ = SQL_NULL_HANDLE;
        throw CDBException("Unable to allocate an ODBC handle");
    }
}

OdbcHandle::~OdbcHandle() {
    reset();
}

OdbcHandle::OdbcHandle(OdbcHandle&& other) noexcept
    : type_(other.type_), handle_(std::exchange(other.handle_, SQLHANDLE{})) {}

OdbcHandle& OdbcHandle::operator=(OdbcHandle&& other) noexcept {
    if (this != &other) {
        // The handle held before is freed first; the self check keeps a self-move from freeing the
        // handle it would keep.
        reset();
        type_ = other.type_;
        handle_ = std::exchange(other.handle_, SQLHANDLE{});
    }
    return *this;
}

void OdbcHandle::reset() {
    if (handle_ != SQL_NULL_HANDLE) {
        SQLFreeHandle(type_, handle_);
        handle_ = SQL_NULL_HANDLE;
    }
}

std::string OdbcDiagnostics(SQLSMALLINT type, SQLHANDLE handle, std::string* firstState) {
    std::string text;
    // Records are numbered from 1, and the loop stops at the first one SQLGetDiagRec cannot
    // return. For example, two records give "state1: message1" and "state2: message2" joined by a
    // newline.
    for (SQLSMALLINT record = 1;; ++record) {
        SQLCHAR state[6] = {};
        SQLINTEGER nativeError = 0;
        SQLCHAR message[SQL_MAX_MESSAGE_LENGTH] = {};
        SQLSMALLINT length = 0;
        const SQLRETURN rc =
            SQLGetDiagRec(type, handle, record, state, &nativeError, message, sizeof message, &length);
        if (!SQL_SUCCEEDED(rc)) {
            break;
        }
        if (record == 1 && firstState) {
            *firstState = reinterpret_cast<const char*>(state);
        }
        if (!text.empty()) {
            text += '\n';
        }
        text += reinterpret_cast<const char*>(state);
        text += ": ";
        text += reinterpret_cast<const char*>(message);
    }
    return text;
}

void CheckOdbc(SQLRETURN rc, const OdbcHandle& handle, const char* what) {
    // SQL_SUCCESS_WITH_INFO and SQL_NO_DATA also pass. Without diagnostics the text is just what,
    // and the state stays empty.
    if (SQL_SUCCEEDED(rc) || rc == SQL_NO_DATA) {
        return;
    }
    std::string state;
    std::string diagnostics = OdbcDiagnostics(handle.type(), handle.get(), &state);
    std::string text = what;
    if (!diagnostics.empty()) {
        text += ": " + diagnostics;
    }
    throw CDBException(std::move(text), std::move(state));
}
