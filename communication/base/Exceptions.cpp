/*
 * Builds the description texts of the communication exceptions, each formatted through one
 * printf-style helper. Derived descriptions reuse their base's parts: the Win32 text repeats the
 * error's file, line and text, and the RS232 text embeds the general communication text.
 */
#include "Exceptions.h"

#include <cerrno>
#include <cstdio>

namespace {

template <typename... Args> std::string Printf(const char* format, Args... args) {
    // Measures the formatted length with a null buffer first, then writes into a string of that
    // size; the extra byte given to the second call is the NUL that std::string keeps past its
    // size.
    const int length = std::snprintf(nullptr, 0, format, args...);
    std::string text(static_cast<std::size_t>(length), '\0');
    std::snprintf(text.data(), text.size() + 1, format, args...);
    return text;
}

} // namespace

Error::Error(std::string file, int line, std::string text)
    : file_(std::move(file)), line_(line), text_(std::move(text)) {}

std::string Error::Description() const {
    return Printf("System error. File: %s, line %d: %s.", file_.c_str(), line_, text_.c_str());
}

// errno is read when this delegating constructor runs, so the code is whatever the last failing
// call left there.
Win32Error::Win32Error(std::string file, int line, std::string text)
    : Win32Error(std::move(file), line, std::move(text), static_cast<std::uint32_t>(errno)) {}

Win32Error::Win32Error(std::string file, int line, std::string text, std::uint32_t code)
    : Error(std::move(file), line, std::move(text)), code_(code) {}

std::string Win32Error::Description() const {
    return Printf("Win32Error %d. File: %s, line %d: %s.", static_cast<int>(code_), File().c_str(), Line(),
                  Text().c_str());
}

CommException::CommException(int operation) : operation_(operation) {}

std::string CommException::Description() const {
    // Operations outside 0-2 keep the name Unknown.
    const char* name = "Unknown";
    switch (operation_) {
    case Open:
        name = "Open";
        break;
    case Read:
        name = "Read";
        break;
    case Write:
        name = "Write";
        break;
    default:
        break;
    }
    return Printf("%s communication error", name);
}

Rs232Exception::Rs232Exception(int operation, const DataLinkRs232* link, int kind)
    : CommException(operation), link_(link), kind_(kind) {}

std::string Rs232Exception::Description() const {
    // Kinds other than ERROR and TIMEOUT print UNKNOWN; e.g. operation Read with kind TIMEOUT
    // gives "RS232 Error: TIMEOUT. Read communication error".
    const char* kind = kind_ == ERROR ? "ERROR" : kind_ == TIMEOUT ? "TIMEOUT" : "UNKNOWN";
    return Printf("RS232 Error: %s. %s", kind, CommException::Description().c_str());
}

std::string TryAgainException::Description() const {
    return "Try again";
}

std::string DeviceTarnException::Description() const {
    return "DeviceTarnException";
}
