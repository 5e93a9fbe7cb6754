/*
 * Tests the installer that writes data source entries into an ODBC ini file in the fixture's
 * temporary folder, and the connections that CDatabase opens through those entries. Each test
 * starts from the fixture's VALDOR:TEST entry on an empty TEST.db. The tests check the ini file's
 * text and the database files, and expect each failure to throw CDBException. The tests cover
 * updating and removing an entry, refusing to create a missing database file, replacing the whole
 * ini file on each change, and rejecting bad names.
 */
#include "DbException.h"
#include "OdbcFixture.h"

#include <fstream>
#include <sys/stat.h>

namespace {

// Counts overlapping matches, because the search resumes one character past the start of each
// match: "aa" in "aaa" counts 2.
int Occurrences(const std::string& text, const std::string& part) {
    int count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

using DataSourceTest = OdbcFixture;

// The fixture already added VALDOR:TEST on TEST.db, so this second add must rewrite that section
// rather than append another one.
TEST_F(DataSourceTest, AddingTwiceUpdatesAndRemoveDeletes) {
    const auto moved = folder.Path() / "MOVED.db";
    TempOdbcFolder::MakeEmptyDatabase(moved);
    installer.AddOrUpdate("VALDOR:TEST", "Second description", moved.string());

    const std::string ini = folder.IniText();
    EXPECT_EQ(Occurrences(ini, "[VALDOR:TEST]"), 1) << ini;
    EXPECT_EQ(Occurrences(ini, "Database"), 1) << ini;
    EXPECT_NE(ini.find(moved.string()), std::string::npos) << ini;
    EXPECT_NE(ini.find("Second description"), std::string::npos) << ini;
    // NoCreat goes with every entry; the missing-file test below relies on the driver not creating
    // the file.
    EXPECT_NE(ini.find("NoCreat"), std::string::npos) << ini;

    CDatabase database;
    database.Open(Connect());
    database.ExecuteSQL("CREATE TABLE [T] ([A] INTEGER)");
    database.Close();
    // MOVED.db started empty, so a size above zero shows the connection followed the updated
    // Database path.
    EXPECT_GT(std::filesystem::file_size(moved), 0u);

    installer.Remove("VALDOR:TEST");
    EXPECT_EQ(folder.IniText().find("VALDOR:TEST"), std::string::npos);
    // Once the entry is removed the name is unknown, so opening throws and the database stays
    // closed.
    EXPECT_THROW(database.Open(Connect()), CDBException);
    EXPECT_FALSE(database.IsOpen());
}

TEST_F(DataSourceTest, MissingFileFailsInsteadOfBeingCreated) {
    const auto missing = folder.Path() / "data" / "MISSING.db";
    installer.AddOrUpdate("VALDOR:MISSING", "Missing", missing.string());
    CDatabase database;
    EXPECT_THROW(database.Open("ODBC;DSN=VALDOR:MISSING"), CDBException);
    EXPECT_FALSE(database.IsOpen());
    EXPECT_FALSE(std::filesystem::exists(missing));

    // With the folder now present, the open must still fail, so the refusal does not come only
    // from the missing folder.
    std::filesystem::create_directories(missing.parent_path());
    EXPECT_THROW(database.Open("ODBC;DSN=VALDOR:MISSING"), CDBException);
    EXPECT_FALSE(std::filesystem::exists(missing));
}

// The file is replaced whole by each change, and keeps what it cannot understand as comments that
// belong to no data source.
TEST_F(DataSourceTest, ChangesReplaceTheFileWholeAndReadPastWhatCannotBeUnderstood) {
    const std::string before = folder.IniText();
    // Puts an unclosed section header before the existing text and a stray line after it.
    std::ofstream(folder.IniFile()) << "[VALDOR:SYSTEM\nDriver=Other\n" << before << "stray\n";
    const auto inode = [&] {
        struct stat info {};
        ::stat(folder.IniFile().c_str(), &info);
        return info.st_ino;
    };
    const auto inodeBefore = inode();
    installer.AddOrUpdate("VALDOR:SECOND", "Second", (folder.Path() / "SECOND.db").string());
    // A new inode shows the file was replaced, not rewritten in place.
    EXPECT_NE(inode(), inodeBefore);
    // Each line that cannot be read comes back prefixed with "# ", and the new section is appended
    // after a blank line with its keys in a fixed order.
    EXPECT_EQ(folder.IniText(), "# [VALDOR:SYSTEM\n# Driver=Other\n" + before +
                                    "# stray\n\n[VALDOR:SECOND]\n"
                                    "Driver=SQLite3\nDescription=Second\nDatabase=" +
                                    (folder.Path() / "SECOND.db").string() + "\nNoCreat=1\n\n");
    // No temporary ".new" file may be left beside the ini file.
    EXPECT_FALSE(std::filesystem::exists(folder.IniFile().string() + ".new"));
    EXPECT_TRUE(installer.Remove("VALDOR:SECOND"));
    EXPECT_FALSE(installer.Remove("VALDOR:SECOND"));
    // The commented-out [VALDOR:SYSTEM line is not counted as a data source.
    EXPECT_EQ(installer.Names(), std::vector<std::string>{"VALDOR:TEST"});
    CDatabase database;
    EXPECT_NO_THROW(database.Open(Connect()));
}

TEST_F(DataSourceTest, UnknownDataSourceAndMissingInstallerFailCleanly) {
    CDatabase database;
    EXPECT_THROW(database.Open("ODBC;DSN=VALDOR:NOSUCH"), CDBException);
    EXPECT_THROW(DataSourceInstaller("libno-such-odbc-installer.so"), CDBException);
    // A name holding "]" and a newline would break the section layout, so it is refused.
    EXPECT_THROW(installer.AddOrUpdate("VALDOR:X]\n[Y", "x", "x.db"), CDBException);
}

} // namespace
