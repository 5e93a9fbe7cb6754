#pragma once

#include "DbException.h"

#include <cstddef>
#include <string>

// A framework exception that carries one text of the string table, loaded at construction.
class COException : public CException {
public:
    explicit COException(int stringId);

    std::string GetErrorMessage() const override { return text_; }
    // Copies the text into the buffer when it fits with its terminating NUL and returns true;
    // otherwise the buffer gets "(Error string too long)", cut to the buffer, and false.
    bool GetErrorMessage(char* buffer, std::size_t size) const;
    int GetStringId() const { return stringId_; }

private:
    int stringId_;
    std::string text_;
};
