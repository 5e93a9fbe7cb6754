/*
 * Checks StringTable parsing and the program-wide table. Parse reads lines of a number and a
 * quoted, escaped text, skipping blank lines and comment lines that start with #. Malformed input
 * throws std::runtime_error naming the line. ScopedProgramStrings installs a table that nested
 * scopes hide and that is removed again when its scope ends.
 */
#include "StringTable.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

TEST(StringTable, ParsesEntriesWithEscapesAndSkipsComments) {
    const StringTable table =
        StringTable::Parse(QStringLiteral("# online texts\n"
                                          "\n"
                                          "167 \"This action will stop the measurement\"\n"
                                          "  231   \"Task stopped\\nCommunication error\"\n"
                                          "300 \"a \\\"quoted\\\" \\\\ text\\t\"\n"));
    EXPECT_EQ(table.Size(), 3u);
    EXPECT_EQ(table.Load(167), QStringLiteral("This action will stop the measurement"));
    EXPECT_EQ(table.Load(231), QStringLiteral("Task stopped\nCommunication error"));
    EXPECT_EQ(table.Load(300), QStringLiteral("a \"quoted\" \\ text\t"));
    // An id missing from the table loads as an empty string rather than throwing.
    EXPECT_TRUE(table.Load(999).isEmpty());
}

TEST(StringTable, MalformedSourceNamesTheLine) {
    // Each source breaks one rule: text without quotes, an id used twice, no closing quote, an
    // unknown escape, an id that is not a number, and text after the closing quote.
    const char* bad[] = {
        "1 \"ok\"\n2 missing quotes", "1 \"ok\"\n1 \"again\"", "1 \"no end",
        "1 \"bad \\q escape\"",       "x \"no id\"",           "1 \"text\" trailing",
    };
    for (const char* source : bad) {
        EXPECT_THROW(StringTable::Parse(QString::fromUtf8(source)), std::runtime_error) << source;
    }
    try {
        StringTable::Parse(QStringLiteral("1 \"ok\"\n\n3 oops"));
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("line 3"), std::string::npos) << e.what();
    }
}

TEST(StringTable, ProgramTableIsScopedAndFillsFormats) {
    const StringTable outer{{156, QStringLiteral("Please enter a number between %d and %d")}};
    const StringTable inner{{156, QStringLiteral("other")}};
    EXPECT_TRUE(LoadProgramString(156).isEmpty());
    {
        ScopedProgramStrings installOuter(outer);
        {
            // While the inner scope lives, its table hides the outer one; once it ends, the outer
            // table answers again and FormatText fills its two %d in turn.
            ScopedProgramStrings installInner(inner);
            EXPECT_EQ(LoadProgramString(156), QStringLiteral("other"));
        }
        EXPECT_EQ(FormatText(LoadProgramString(156), 1, 5000),
                  QStringLiteral("Please enter a number between 1 and 5000"));
    }
    // After the last scope ends, no table is installed and lookups are empty again.
    EXPECT_TRUE(LoadProgramString(156).isEmpty());
}

} // namespace
