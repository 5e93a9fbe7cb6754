#pragma once

#include <exception>
#include <string>

// Base of the framework-style exceptions of the database and window code. A caller shows
// GetErrorMessage() in a message box where the operation started.
class CException : public std::exception {
public:
    virtual std::string GetErrorMessage() const = 0;
    const char* what() const noexcept override;

private:
    mutable std::string whatText_;
};

// A failing database operation: the driver's diagnostic texts (or our own text) and the
// ODBC state of the first diagnostic record, when there is one.
class CDBException : public CException {
public:
    explicit CDBException(std::string text, std::string sqlState = {});

    std::string GetErrorMessage() const override { return text_; }
    const std::string& SqlState() const { return sqlState_; }

private:
    std::string text_;
    std::string sqlState_;
};
