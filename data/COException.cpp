/*
 * Loads the string-table text once at construction and copies it, or a fixed notice, into a
 * caller's NUL-terminated buffer.
 */
#include "COException.h"

#include "TextTable.h"

#include <cstring>

COException::COException(int stringId) : stringId_(stringId), text_(LoadStringText(stringId)) {}

bool COException::GetErrorMessage(char* buffer, std::size_t size) const {
    if (size == 0) {
        return false;
    }
    // A size of 5 holds a text of 4 characters plus the NUL.
    const bool fits = text_.size() + 1 <= size;
    const std::string& text = fits ? text_ : std::string("(Error string too long)");
    const std::size_t length = std::min(text.size(), size - 1);
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
    return fits;
}
