#pragma once

#include <cstdint>
#include <string>

// Failures of the communication code. Every class describes itself as a text;
// the objects are thrown by value and caught by reference.

class DataLinkRs232;

class Exception {
public:
    virtual std::string Description() const = 0;

protected:
    Exception() = default;
    Exception(const Exception&) = default;
    Exception& operator=(const Exception&) = default;
    ~Exception() = default;
};

// A failing system facility, with the throw site's source file and line.
class Error : public Exception {
public:
    Error(std::string file, int line, std::string text);
    std::string Description() const override;

    const std::string& File() const { return file_; }
    int Line() const { return line_; }
    const std::string& Text() const { return text_; }

private:
    std::string file_;
    int line_;
    std::string text_;
};

// A failing system call; the code is the system's error number.
class Win32Error : public Error {
public:
    // Takes the code from the system's last-error value (errno) at construction.
    Win32Error(std::string file, int line, std::string text);
    Win32Error(std::string file, int line, std::string text, std::uint32_t code);
    std::string Description() const override;

    std::uint32_t Code() const { return code_; }

private:
    std::uint32_t code_;
};

class CommException : public Exception {
public:
    enum Operation { Open = 0, Read = 1, Write = 2 };

    explicit CommException(int operation);
    std::string Description() const override;

    int GetOperation() const { return operation_; }

private:
    int operation_;
};

class Rs232Exception : public CommException {
public:
    enum Kind { ERROR = 0, TIMEOUT = 1 };

    Rs232Exception(int operation, const DataLinkRs232* link, int kind);
    std::string Description() const override;

    const DataLinkRs232* Link() const { return link_; }
    int GetKind() const { return kind_; }

private:
    const DataLinkRs232* link_; // not owned
    int kind_;
};

// Asks the command runner to repeat the commands of the current list.
class TryAgainException : public Exception {
public:
    std::string Description() const override;
};

// A command failed for good; the transaction must be aborted.
class DeviceTarnException : public Exception {
public:
    std::string Description() const override;
};

namespace Scans {
// Thrown by the integer reply token when no digit stands where an integer is expected.
enum ScanErr { ScanError = 0 };
} // namespace Scans

// Throws a Win32Error carrying this source file and line.
#define TARN_THROW_SYSTEM_ERROR(text) throw Win32Error(__FILE__, __LINE__, (text))
