/*
 * Tests how task database names are derived from a task's description and checked. DeriveTaskName
 * asks a caller-supplied predicate whether each candidate is taken. The test cases expect
 * upper-cased letters, an 'A' for other characters and 'A' padding up to eight letters. A taken
 * name is counted on like a number whose first letter is the lowest digit: ZB becomes AC, and
 * ZZZZZZZZ wraps to AAAAAAAA. RequireTaskName throws where IsTaskDatabaseName says false.
 */
#include "TaskNames.h"

#include "DataFixture.h"
#include "DbException.h"

#include <fstream>
#include <set>

namespace {

struct NameCase {
    const char* description;
    std::set<std::string> existing;
    const char* expected;
};

TEST(TaskNames, DerivedFromTheDescriptionAndCountedOnWhenTaken) {
    const NameCase cases[] = {
        {"NOX TEST", {}, "NOXATEST"},
        {"NOX TEST", {"NOXATEST"}, "OOXATEST"},
        {"ab", {}, "ABAAAAAA"},
        {"ab", {"ABAAAAAA"}, "BBAAAAAA"},
        {"zb", {"ZBAAAAAA"}, "ACAAAAAA"},
        {"zzxatest", {"ZZXATEST"}, "AAYATEST"},
        {"zzzzzzzz", {"ZZZZZZZZ"}, "AAAAAAAA"},
        {"12 34", {}, "AAAAAAAA"},
        {"", {}, "AAAAAAAA"},
        {"Öl-Test 2024", {}, "ALATESTA"},
        {"Stack of a long text", {}, "STACKAOF"},
    };
    for (const NameCase& c : cases) {
        const auto exists = [&](const std::string& name) { return c.existing.contains(name); };
        EXPECT_EQ(DeriveTaskName(c.description, exists), c.expected) << c.description;
    }
}

TEST(TaskNames, OnlyEightCapitalLettersAreTaskNames) {
    for (const char* name : {"NOXATEST", "AAAAAAAA"}) {
        EXPECT_TRUE(IsTaskDatabaseName(name)) << name;
        EXPECT_NO_THROW(RequireTaskName(name));
    }
    for (const char* name :
         {"../x", "ABC;DEFG", "ABCDEFG", "ABCDEFGHI", "abcdefgh", "SYSTEM", "ABCD/EFG", ""}) {
        EXPECT_FALSE(IsTaskDatabaseName(name)) << name;
        EXPECT_THROW(RequireTaskName(name), CDBException) << name;
    }
}

using TaskNameFiles = DataFixture;

TEST_F(TaskNameFiles, ExistingFilesInTheDataFolderAreSkipped) {
    for (const char* name : {"ABAAAAAA", "ZBAAAAAA", "BBAAAAAA"}) {
        std::ofstream(Base() / "data" / (std::string(name) + ".db")).flush();
    }
    // Here the predicate is the system database's file check, so existing .db files count as
    // taken. For "ab": ABAAAAAA and BBAAAAAA exist, giving CBAAAAAA.
    const auto exists = [](const std::string& name) { return GetSystemDatabase().TaskDatabaseExists(name); };
    EXPECT_EQ(DeriveTaskName("ab", exists), "CBAAAAAA");
    EXPECT_EQ(DeriveTaskName("zb", exists), "ACAAAAAA");
}

} // namespace
