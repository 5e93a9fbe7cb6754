/*
 * Tests the backup line format, in which each value is one field ending in a semicolon. Text is
 * quoted with backslash escapes and its trailing blanks are dropped. Integers are checked against
 * their column's range, floats are written in a six-digit exponent form, and dates as
 * year-month-day hours:minutes:seconds. A parameterised suite writes single values with WriteValue
 * and reads them back with ReadValue. Other tests parse and format whole rows, reject corrupt
 * lines with BackupFormatError, map catalog SQL types to column kinds, and convert text between
 * CP1252 and UTF-8.
 */
#include "BackupRow.h"

#include "BackupTestSupport.h"
#include "Cp1252.h"

#include <bit>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace {

// Only the text column carries a SQL type name and a length, which Header prints after the kind,
// as "Code;VARCHAR;8" in the catalog test shows.
const ColumnDescriptor kText("Text", ColumnKind::Text, "VARCHAR", 255);
const ColumnDescriptor kLong("Value", ColumnKind::Long);
const ColumnDescriptor kInt("Type", ColumnKind::Int);
const ColumnDescriptor kByte("Flag", ColumnKind::Byte);
const ColumnDescriptor kReal("Level", ColumnKind::Real);
const ColumnDescriptor kDouble("Sum", ColumnKind::Double);
const ColumnDescriptor kDate("Time", ColumnKind::Date);

// column is a reference, so the descriptors above must outlive the cases. readBack may differ from
// value: RealSmall reads -0.00015 back as the nearest float.
struct ValueCase {
    const char* name;
    const ColumnDescriptor& column;
    BackupValue value;
    std::string field; // as written, with its separator
    BackupValue readBack;
};

// Lets a failing case show only its name instead of the whole struct.
void PrintTo(const ValueCase& c, std::ostream* os) {
    *os << c.name;
}

class ValueForms : public ::testing::TestWithParam<ValueCase> {};

TEST_P(ValueForms, AreWrittenAndReadBack) {
    const ValueCase& c = GetParam();
    std::string line;
    WriteValue(line, c.column, c.value);
    EXPECT_EQ(line, c.field);
    // ReadValue consumes the field from the view, separator included, so an empty rest proves the
    // field was read exactly to its end.
    std::string_view rest = line;
    EXPECT_EQ(ReadValue(rest, c.column), c.readBack);
    EXPECT_TRUE(rest.empty());
}

BackupValue Text(const char* text) {
    return BackupValue::Text(text);
}
BackupValue Integer(std::int64_t number) {
    return BackupValue::Integer(number);
}
BackupValue Float(double number) {
    return BackupValue::Float(number);
}

// This bit pattern is written as 3.400000e+038 yet must read back equal to itself, so reading a
// Real column has to round to float precision.
const float kNoValue = std::bit_cast<float>(std::uint32_t{0x7F7FC99E});

// Each case's name also becomes its test name through the lambda at the end.
INSTANTIATE_TEST_SUITE_P(
    Backup, ValueForms,
    ::testing::Values(
        ValueCase{"TextWithSeparatorAndBackslash", kText, Text("x\\y;z"), "\"x\\\\y\\;z\";", Text("x\\y;z")},
        ValueCase{"TextEndingInBackslash", kText, Text("dir\\"), "\"dir\\\\\";", Text("dir\\")},
        ValueCase{"TextWithTrailingBlanks", kText, Text("abc \t "), "\"abc\";", Text("abc")},
        ValueCase{"TextWithQuotes", kText, Text("say \"hi\""), "\"say \"hi\"\";", Text("say \"hi\"")},
        ValueCase{"TextWithLineBreaks", kText, Text("one\r\ntwo\nthree"), "\"one\\r\\ntwo\\nthree\";",
                  Text("one\r\ntwo\nthree")},
        ValueCase{"EmptyText", kText, Text(""), "\"\";", Text("")},
        ValueCase{"NullText", kText, BackupValue(), ";", BackupValue()},
        ValueCase{"LongLowest", kLong, Integer(std::numeric_limits<std::int32_t>::min()), "-2147483648;",
                  Integer(std::numeric_limits<std::int32_t>::min())},
        ValueCase{"IntHighest", kInt, Integer(32767), "32767;", Integer(32767)},
        ValueCase{"ByteHighest", kByte, Integer(255), "255;", Integer(255)},
        ValueCase{"NullLong", kLong, BackupValue(), ";", BackupValue()},
        ValueCase{"Real", kReal, Float(12.5), "1.250000e+001;", Float(12.5)},
        ValueCase{"RealSmall", kReal, Float(-0.00015), "-1.500000e-004;", Float(-0.00015f)},
        ValueCase{"RealNoValueMarker", kReal, Float(kNoValue), "3.400000e+038;", Float(kNoValue)},
        ValueCase{"RealZero", kReal, Float(0), "0.000000e+000;", Float(0)},
        ValueCase{"DoubleHugeExponent", kDouble, Float(-2.5e-300), "-2.500000e-300;", Float(-2.5e-300)},
        ValueCase{"NullReal", kReal, BackupValue(), ";", BackupValue()},
        ValueCase{"Date", kDate, BackupValue::Date({2001, 3, 7, 14, 5, 0}), "2001-03-07 14:05:00;",
                  BackupValue::Date({2001, 3, 7, 14, 5, 0})},
        ValueCase{"DateOnALeapDay", kDate, BackupValue::Date({2024, 2, 29, 23, 59, 59}),
                  "2024-02-29 23:59:59;", BackupValue::Date({2024, 2, 29, 23, 59, 59})},
        ValueCase{"NullDate", kDate, BackupValue(), ";", BackupValue()}),
    [](const ::testing::TestParamInfo<ValueCase>& info) { return info.param.name; });

// Files from other writers: exponents of any length, escapes of any character, and a
// backslash before r or n that is itself escaped reads as before.
TEST(RowLines, ReadWhatOtherWritersWrite) {
    const std::vector<ColumnDescriptor> columns = {kReal, kDouble, kText, kText, kLong};
    // On disk the third field is a\\r\\n\x: each doubled backslash gives one backslash, so r and n
    // stay letters, and \x gives x, which yields the text a\r\nx.
    const std::vector<BackupValue> values =
        ParseRow(columns, "1.25e+01;3.5E2;\"a\\\\r\\\\n\\x\";\"last\";-7;");
    EXPECT_EQ(values, (std::vector<BackupValue>{Float(12.5), Float(350), Text("a\\r\\nx"), Text("last"),
                                                Integer(-7)}));
}

TEST(RowLines, RoundTripAllColumnKinds) {
    const std::vector<ColumnDescriptor> columns = {kText, kLong, kInt, kByte, kReal, kDouble, kDate};
    const std::vector<BackupValue> values = {Text("a;b"),
                                             Integer(-1),
                                             Integer(-32768),
                                             Integer(0),
                                             Float(kNoValue),
                                             Float(1e-5),
                                             BackupValue::DateFromSeconds(993981600)};
    // 993981600 seconds is 10:00 UTC on 2001-07-01. It shows as 12:00 only under Central European
    // summer time, so the expected line depends on the process time zone.
    const std::string line = FormatRow(columns, values);
    EXPECT_EQ(line, "\"a\\;b\";-1;-32768;0;3.400000e+038;1.000000e-005;2001-07-01 12:00:00;");
    EXPECT_EQ(ParseRow(columns, line), values);
    // LocalSeconds must undo DateFromSeconds for this value under the same zone.
    EXPECT_EQ(LocalSeconds(*values[6].AsDate()), 993981600);
}

// A corrupt row gives a clear error instead of a made-up value.
TEST(RowLines, RejectWhatTheyCannotHold) {
    const std::vector<ColumnDescriptor> two = {kLong, kText};
    struct Bad {
        std::vector<ColumnDescriptor> columns;
        const char* line;
    };
    // The range cases show the limits: Long takes 32-bit signed values, Int 16-bit signed ones,
    // and Byte 0 to 255.
    const Bad bad[] = {
        {two, "1;"},                        // too few values
        {two, "1;\"a\";2;"},                // too many
        {{kLong}, "abc;"},                  // not a number
        {{kLong}, "2147483648;"},           // out of range
        {{kInt}, "32768;"},                 //
        {{kByte}, "256;"},                  //
        {{kByte}, "-1;"},                   //
        {{kReal}, "1.5x;"},                 //
        {{kDate}, "2001-13-07 14:05:00;"},  // no such month
        {{kDate}, "2001-03-07T14:05:00;"},  // other separators
        {{kDate}, "2001-03-07 14:05;"},     // seconds missing
        {{kDate}, "2026-02-03 17:29:4;"},   // a digit missing
        {{kDate}, "2026-2-03 17:29:46;"},   //
        {{kDate}, "2026-02-30 17:29:46;"},  // no such day
        {{kDate}, "2023-02-29 00:00:00;"},  //
        {{kDate}, "2026-04-31 00:00:00;"},  //
        {{kText}, "\"abc;"},                // no closing quote
        {{kText}, "abc\";"},                // no opening quote
        {{kText}, "\";"},                   //
        {{kLong, kReal}, "1;3.400000e+03"}, // the line ends without the last separator
        {{kLong}, "7"},                     //
        {{kText}, "\"abc\""},               //
    };
    // The line is streamed with each failure, so the case that did not throw is named.
    for (const Bad& b : bad) {
        EXPECT_THROW(ParseRow(b.columns, b.line), BackupFormatError) << b.line;
    }

    std::string line;
    // A write that fails throws before appending anything, so line stays empty across all three
    // calls. The calls cover a Byte out of range, text into a Long column, and an integer into a
    // Date column.
    EXPECT_THROW(WriteValue(line, kByte, Integer(300)), BackupFormatError);
    EXPECT_THROW(WriteValue(line, kLong, Text("7")), BackupFormatError);
    EXPECT_THROW(WriteValue(line, kDate, Integer(0)), BackupFormatError);
    EXPECT_EQ(line, "");
}

TEST(ColumnDescriptors, FollowTheCatalogTypes) {
    struct Case {
        int sqlType;
        const char* header; // nullptr: not saved
    };
    // Types 1 and 12 keep their length in the header, 11 and 93 both map to DATE, and -7, -1 and 2
    // have no kind, so such columns are not saved.
    const Case cases[] = {{1, "Code;CHAR;8"}, {12, "Code;VARCHAR;8"}, {4, "Code;LONG"},  {5, "Code;INT"},
                          {7, "Code;REAL"},   {8, "Code;DOUBLE"},     {11, "Code;DATE"}, {93, "Code;DATE"},
                          {-6, "Code;BYTE"},  {-7, nullptr},          {-1, nullptr},     {2, nullptr}};
    for (const Case& c : cases) {
        const std::optional<ColumnKind> kind = ColumnKindOfSqlType(c.sqlType);
        ASSERT_EQ(kind.has_value(), c.header != nullptr) << c.sqlType;
        if (kind) {
            // Kinds other than text ignore the type name and length here, as "Code;LONG" shows.
            const ColumnDescriptor column("Code", *kind, c.sqlType == 1 ? "CHAR" : "VARCHAR", 8);
            EXPECT_EQ(column.Header(), c.header);
        }
    }
}

TEST(Cp1252, EveryByteSurvivesTheRoundTrip) {
    std::string all;
    for (int byte = 0; byte < 256; ++byte) {
        all += static_cast<char>(byte);
    }
    // All 256 byte values must come back unchanged after going to UTF-8 and back.
    EXPECT_EQ(ToCp1252(FromCp1252(all)), all);
    // Byte 0x80 becomes three UTF-8 bytes, and 0xB5, 0xE4 and 0x9F become two bytes each.
    EXPECT_EQ(FromCp1252("\x80\xB5\xE4\x9F"), "\xE2\x82\xAC\xC2\xB5\xC3\xA4\xC5\xB8");
}

TEST(Cp1252, CharactersOutsideTheCodePageBecomeQuestionMarks) {
    // Each character the code page lacks becomes one question mark, whether it takes two UTF-8
    // bytes or four.
    EXPECT_EQ(ToCp1252("\xCE\xA9 \xF0\x9F\x98\x80 ok"), "? ? ok"); // Greek Omega, an emoji
    // Each byte that does not start valid UTF-8 becomes a question mark of its own.
    EXPECT_EQ(ToCp1252("a\xFF"
                       "b\xC3"),
              "a?b?");                     // not UTF-8
    // An overlong two-byte form is not accepted as a character: each of its bytes gives one
    // question mark.
    EXPECT_EQ(ToCp1252("\xC0\xB5"), "??"); // overlong form
}

} // namespace
