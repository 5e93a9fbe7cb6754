/*
 * Checks the text that each exception type gives from Description(). Also checks that Win32Error
 * takes its code from errno when it is constructed, and that an Rs232Exception is caught as a
 * CommException with its operation kept. The description strings are produced when the suite is
 * instantiated, so each parameterised test only compares two strings.
 */
#include "Exceptions.h"

#include <cerrno>
#include <gtest/gtest.h>

namespace {

// name labels the case, description is the produced text and expected is the text it must equal.
struct DescriptionCase {
    const char* name;
    std::string description;
    std::string expected;
};

// googletest prints the parameter through this overload in failure messages, so only the case name
// is shown instead of the structure's raw bytes.
void PrintTo(const DescriptionCase& c, std::ostream* os) {
    *os << c.name;
}

class ExceptionDescription : public ::testing::TestWithParam<DescriptionCase> {};

TEST_P(ExceptionDescription, MatchesText) {
    EXPECT_EQ(GetParam().description, GetParam().expected);
}

// Also covers ids outside the named ones. CommException(7) falls back to "Unknown communication
// error", and an RS232 kind of 5 prints UNKNOWN while the operation text is kept.
INSTANTIATE_TEST_SUITE_P(
    Texts, ExceptionDescription,
    ::testing::Values(
        DescriptionCase{"Error", Error("link.cpp", 12, "Bad thing").Description(),
                        "System error. File: link.cpp, line 12: Bad thing."},
        DescriptionCase{"Win32Error",
                        Win32Error("link.cpp", 40, "Error on communication port close", 5).Description(),
                        "Win32Error 5. File: link.cpp, line 40: Error on communication port close."},
        DescriptionCase{"CommOpen", CommException(CommException::Open).Description(),
                        "Open communication error"},
        DescriptionCase{"CommRead", CommException(CommException::Read).Description(),
                        "Read communication error"},
        DescriptionCase{"CommWrite", CommException(CommException::Write).Description(),
                        "Write communication error"},
        DescriptionCase{"CommUnknown", CommException(7).Description(), "Unknown communication error"},
        DescriptionCase{"Rs232ReadTimeout",
                        Rs232Exception(CommException::Read, nullptr, Rs232Exception::TIMEOUT).Description(),
                        "RS232 Error: TIMEOUT. Read communication error"},
        DescriptionCase{"Rs232WriteTimeout",
                        Rs232Exception(CommException::Write, nullptr, Rs232Exception::TIMEOUT).Description(),
                        "RS232 Error: TIMEOUT. Write communication error"},
        DescriptionCase{"Rs232OpenError",
                        Rs232Exception(CommException::Open, nullptr, Rs232Exception::ERROR).Description(),
                        "RS232 Error: ERROR. Open communication error"},
        DescriptionCase{"Rs232UnknownKind", Rs232Exception(CommException::Write, nullptr, 5).Description(),
                        "RS232 Error: UNKNOWN. Write communication error"},
        DescriptionCase{"TryAgain", TryAgainException().Description(), "Try again"},
        DescriptionCase{"DeviceTarn", DeviceTarnException().Description(), "DeviceTarnException"}),
    [](const auto& info) { return std::string(info.param.name); });

// errno is set before construction and cleared right after. Code() still returning ENOENT shows
// the value was captured when the error was built, not when it is read.
TEST(Win32ErrorTest, TakesLastErrorAtConstruction) {
    errno = ENOENT;
    const Win32Error error("port.cpp", 3, "Unable to get modem status");
    errno = 0;
    EXPECT_EQ(error.Code(), static_cast<std::uint32_t>(ENOENT));
}

// Thrown as Rs232Exception and caught through a CommException reference; the Read operation must
// survive the conversion.
TEST(Rs232ExceptionTest, IsCaughtAsCommException) {
    try {
        throw Rs232Exception(CommException::Read, nullptr, Rs232Exception::ERROR);
    } catch (const CommException& caught) {
        EXPECT_EQ(caught.GetOperation(), CommException::Read);
        return;
    }
    // Reached only when the catch clause did not take the exception.
    FAIL() << "not caught as CommException";
}

} // namespace
