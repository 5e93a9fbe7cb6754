/*
 * Gives the database and window exceptions their std::exception text, and builds a database
 * exception from its text and ODBC state.
 */
#include "DbException.h"

#include <utility>

const char* CException::what() const noexcept {
    // The text is kept in a member so the returned pointer stays valid after return; a throwing
    // GetErrorMessage gives a fixed text instead.
    try {
        whatText_ = GetErrorMessage();
    } catch (...) {
        return "database or window error";
    }
    return whatText_.c_str();
}

CDBException::CDBException(std::string text, std::string sqlState)
    : text_(std::move(text)), sqlState_(std::move(sqlState)) {}
