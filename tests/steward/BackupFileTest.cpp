/*
 * Tests CBackupFile by writing a sample backup and comparing it byte for byte with a fixed image,
 * then reading that image back tag by tag and parsing its rows. Every fixture test works in its
 * own temporary folder, with scripted prompts and fixed free space behind a DiskSet, so the tests
 * can check each disk request, question and message the backup code raises. Other tests cover
 * loose line ends, missing end marks, empty first parts and rejected headers, and check that
 * backup file names replace forbidden characters.
 */
#include "BackupFile.h"

#include "BackupNames.h"
#include "BackupRow.h"
#include "BackupTestSupport.h"

#include <bit>
#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

namespace {

using namespace backup_test;

// Row 2 writes this value as 3.400000e+038, and ReadsTheFileBack parses that text and checks that
// the same 32 bits come back, so the value must survive printing and parsing exactly.
const float kNoValue = std::bit_cast<float>(std::uint32_t{0x7F7FC99E});
// Row 2 gives its date as these seconds and row 1 gives it as fields, and both must print as
// 2001-03-07 14:05:00; that depends on the ViennaTimeZone environment registered below.
const std::int64_t kMarch7At1405Vienna = 983970300; // 2001-03-07 14:05:00 CET

// Header() gives the #COLUMN value, for example "Text;VARCHAR;255"; only the text column carries
// an SQL type and size, and the other kinds print as INT, LONG, BYTE, REAL, DOUBLE and DATE.
const std::vector<ColumnDescriptor> kEventColumns = {
    {"Text", ColumnKind::Text, "VARCHAR", 255},
    {"Type", ColumnKind::Int},
    {"Value", ColumnKind::Long},
    {"Flag", ColumnKind::Byte},
    {"Level", ColumnKind::Real},
    {"Sum", ColumnKind::Double},
    {"Time", ColumnKind::Date},
};

::testing::Environment* const kTimeZone = ::testing::AddGlobalTestEnvironment(new ViennaTimeZone);

// Row 1 checks that text is quoted with the backslash and separator escaped, that the lowest
// 32-bit integer survives, and that exponents have three digits. Row 2 checks the conversion from
// UTF-8 to Windows-1252, with its two trailing spaces dropped on write. Row 3 checks CR LF written
// as \r\n escapes and null values written as empty fields.
std::vector<std::vector<BackupValue>> EventRows() {
    return {
        {BackupValue::Text("x\\y;z"), BackupValue::Integer(-5), BackupValue::Integer(-2147483647 - 1),
         BackupValue::Integer(255), BackupValue::Float(12.5), BackupValue::Float(-3e-300),
         BackupValue::Date({2001, 3, 7, 14, 5, 0})},
        {BackupValue::Text("\xC2\xB5g/m\xC2\xB3 \xE2\x82\xAC\\  "), BackupValue::Integer(32767),
         BackupValue::Integer(0), BackupValue::Integer(0), BackupValue::Float(kNoValue),
         BackupValue::Float(1e100), BackupValue::DateFromSeconds(kMarch7At1405Vienna)},
        {BackupValue::Text("first\r\nsecond"), BackupValue(), BackupValue(), BackupValue(), BackupValue(),
         BackupValue(), BackupValue()},
    };
}

// Used for the table "Empty", which has no rows and so gets no "#ROW:" line.
const ColumnDescriptor kCodeColumn{"Code", ColumnKind::Text, "CHAR", 8};

// The whole file, byte by byte: Windows-1252, CR LF, three-digit exponents.
const std::string kExpectedFile =
    "#DBNAME:STACKAAA\r\n"
    "#DBTYPE:MEAS\r\n"
    "#VERSION:1.0\r\n"
    "#REMARK:a/b:c \xB5\r\n"
    "#SERIALNR:4711\r\n"
    "#TABLE:Event\r\n"
    "#COLUMN:Text;VARCHAR;255\r\n"
    "#COLUMN:Type;INT\r\n"
    "#COLUMN:Value;LONG\r\n"
    "#COLUMN:Flag;BYTE\r\n"
    "#COLUMN:Level;REAL\r\n"
    "#COLUMN:Sum;DOUBLE\r\n"
    "#COLUMN:Time;DATE\r\n"
    "#ROW:\r\n"
    "\"x\\\\y\\;z\";-5;-2147483648;255;1.250000e+001;-3.000000e-300;2001-03-07 14:05:00;\r\n"
    "\"\xB5g/m\xB3 \x80\\\\\";32767;0;0;3.400000e+038;1.000000e+100;2001-03-07 14:05:00;\r\n"
    "\"first\\r\\nsecond\";;;;;;;\r\n"
    "#TABLE:Empty\r\n"
    "#COLUMN:Code;CHAR;8\r\n"
    "#EOB:\r\n";

// The remark is UTF-8 here but is written as Windows-1252 in "#REMARK:", and the Measurement kind
// gives "#DBTYPE:MEAS" and the ".MEA" extension.
const BackupHeader kHeader{"STACKAAA", TaskKind::Measurement, "a/b:c \xC2\xB5", "4711"};

class BackupFileTest : public ::testing::Test {
protected:
    // Queues the answer to the first disk prompt that Open raises; the reading tests replace it as
    // needed.
    BackupFileTest() { prompts.pathAnswers.push_back(disk); }

    // Writes in the order the reader expects: header, then each table tag followed by its columns
    // and rows, then "#EOB:". Close adds the "#DISKNR:" mark that WritesTheFileByteExact checks.
    void WriteSample() {
        CBackupFile file(disks);
        // The name comes out as "a_b_c µ.MEA", which is `path`.
        ASSERT_TRUE(file.Open(BackupFileName(kHeader.remark, kHeader.kind), true));
        ASSERT_TRUE(file.WriteHeader(kHeader));
        ASSERT_TRUE(file.WriteTag(BackupTag::Table, "Event"));
        for (const ColumnDescriptor& column : kEventColumns) {
            ASSERT_TRUE(file.WriteTag(BackupTag::Column, column.Header()));
        }
        for (const std::vector<BackupValue>& row : EventRows()) {
            ASSERT_TRUE(file.WriteRow(FormatRow(kEventColumns, row)));
        }
        ASSERT_TRUE(file.WriteTag(BackupTag::Table, "Empty"));
        ASSERT_TRUE(file.WriteTag(BackupTag::Column, kCodeColumn.Header()));
        ASSERT_TRUE(file.WriteTag(BackupTag::EndOfBackup, ""));
        ASSERT_TRUE(file.Close());
    }

    // Members are initialised in declaration order: disk needs folder, path needs disk, and disks
    // needs prompts and freeSpace, so this order must be kept.
    TempFolder folder;
    std::string disk = folder.Disk("disk1");
    std::string path = disk + "a_b_c \xC2\xB5.MEA";
    ScriptedPrompts prompts;
    FixedFreeSpace freeSpace;
    DiskSet disks{prompts, freeSpace};
};

// The file ends with the mark of its only part: the disk it is on and the run that wrote it.
TEST_F(BackupFileTest, WritesTheFileByteExact) {
    WriteSample();
    // kExpectedFile has no disk mark; Close appends it with disk number 1 and the run id of this
    // DiskSet.
    EXPECT_EQ(ReadBytes(path), kExpectedFile + "#DISKNR:1;" + disks.Run() + "\r\n");
    ASSERT_EQ(prompts.pathRequests.size(), 1u);
    EXPECT_EQ(prompts.pathRequests[0].message, "Please insert a disk\nin the selected drive");
    EXPECT_TRUE(prompts.messages.empty());
}

// Reads the image without a disk mark, so the file ends at "#EOB:" with no disk prompt.
TEST_F(BackupFileTest, ReadsTheFileBack) {
    WriteBytes(path, kExpectedFile);
    CBackupFile file(disks);
    // The remark comes back as UTF-8, equal to kHeader.remark.
    const std::optional<BackupHeader> header = file.OpenValidated(path);
    ASSERT_TRUE(header);
    EXPECT_EQ(header->databaseName, kHeader.databaseName);
    EXPECT_EQ(header->kind, kHeader.kind);
    EXPECT_EQ(header->remark, kHeader.remark);
    EXPECT_EQ(header->serial, kHeader.serial);

    std::string value;
    ASSERT_EQ(file.ReadTag(value), BackupTag::Table);
    EXPECT_EQ(value, "Event");
    for (const ColumnDescriptor& column : kEventColumns) {
        ASSERT_EQ(file.ReadTag(value), BackupTag::Column);
        EXPECT_EQ(value, column.Header());
    }
    // "#ROW:" itself yields Row with an empty value, and each data line after it yields Row with
    // the whole line.
    ASSERT_EQ(file.ReadTag(value), BackupTag::Row);
    EXPECT_EQ(value, "");
    for (std::vector<BackupValue> expected : EventRows()) {
        ASSERT_EQ(file.ReadTag(value), BackupTag::Row);
        const std::vector<BackupValue> values = ParseRow(kEventColumns, value);
        const std::string* text = expected[0].AsText();
        if (text != nullptr) {
            expected[0] = BackupValue::Text(std::string(TrimRight(*text)));
        }
        EXPECT_EQ(values, expected);
    }
    // Parses a literal row to check the exact float bits of 3.400000e+038 and the local-time
    // conversion of the date.
    const std::vector<BackupValue> marked =
        ParseRow(kEventColumns, "\"\";0;0;0;3.400000e+038;0;2001-03-07 14:05:00;");
    EXPECT_EQ(std::bit_cast<std::uint32_t>(static_cast<float>(*marked[4].AsFloat())), 0x7F7FC99Eu);
    EXPECT_EQ(LocalSeconds(*marked[6].AsDate()), kMarch7At1405Vienna);

    ASSERT_EQ(file.ReadTag(value), BackupTag::Table);
    EXPECT_EQ(value, "Empty");
    ASSERT_EQ(file.ReadTag(value), BackupTag::Column);
    EXPECT_EQ(value, "Code;CHAR;8");
    // After "#EOB:", AtEnd holds and each further ReadTag returns EndOfBackup again without
    // prompting.
    EXPECT_EQ(file.ReadTag(value), BackupTag::EndOfBackup);
    EXPECT_TRUE(file.AtEnd());
    EXPECT_EQ(file.ReadTag(value), BackupTag::EndOfBackup);
    EXPECT_EQ(file.ReadTag(value), BackupTag::EndOfBackup);
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_EQ(prompts.pathRequests.size(), 0u);
}

// Lines are taken as they come: blank lines skipped, LF line ends and a last line
// without a line end read like CR LF ones, and the tags outside the table sections
// give what the restore stops at.
TEST_F(BackupFileTest, ReadsTagsOfAnyLineEnds) {
    // Lines between the header and the first table come back as Data. "#DISKNR:2" gives
    // DiskNumber, and an unknown tag, a line without a colon and "#ROW" without its colon all come
    // back as Data.
    WriteBytes(path, "#DBNAME:SYSTEM\n\n#DBTYPE:SYSTEM\r\n  \r\n#VERSION:1.0\n#REMARK:SYSTEM\n#SERIALNR:1\n"
                     "5;\n#TABLE:Bank\n#ROW:\n1;\n#DISKNR:2\n#FOO:x\nno colon\n#ROW\n#EOB:");
    CBackupFile file(disks);
    ASSERT_TRUE(file.OpenValidated(path));
    struct Expected {
        BackupTag tag;
        const char* value;
    };
    const Expected expected[] = {
        {BackupTag::Data, "5;"},       {BackupTag::Table, "Bank"},   {BackupTag::Row, ""},
        {BackupTag::Row, "1;"},        {BackupTag::DiskNumber, "2"}, {BackupTag::Data, "#FOO:x"},
        {BackupTag::Data, "no colon"}, {BackupTag::Data, "#ROW"},    {BackupTag::EndOfBackup, ""},
        {BackupTag::EndOfBackup, ""},
    };
    for (const Expected& next : expected) {
        std::string value;
        EXPECT_EQ(file.ReadTag(value), next.tag) << next.value;
        EXPECT_EQ(value, next.value);
    }
    EXPECT_TRUE(prompts.pathRequests.empty());
}

// A file that stops without "#EOB:" and without a final line end: its last line is
// read, and reading on asks for the next disk instead of running past the end.
TEST_F(BackupFileTest, AsksForTheNextPartAtTheEndOfAFileWithoutEob) {
    // The data stops at "1;" with no line end and no "#EOB:".
    WriteBytes(path, "#DBNAME:ABCDEFGH\n#DBTYPE:MEASCALI\n#VERSION:1.0\n#REMARK:r\n#SERIALNR:9\n#TABLE:Meas\n"
                     "#ROW:\n1;");
    CBackupFile file(disks);
    ASSERT_TRUE(file.OpenValidated(path));
    std::string value;
    ASSERT_EQ(file.ReadTag(value), BackupTag::Table);
    ASSERT_EQ(file.ReadTag(value), BackupTag::Row);
    ASSERT_EQ(file.ReadTag(value), BackupTag::Row);
    EXPECT_EQ(value, "1;");
    // The Budget() check expects zero once the last line has been read.
    EXPECT_EQ(file.Budget(), 0u);

    // nullopt answers the prompt as cancelled. The request offers the current part's folder as its
    // preset, and ReadTag returns Data rather than an end tag.
    prompts.pathAnswers = {std::nullopt};
    EXPECT_EQ(file.ReadTag(value), BackupTag::Data);
    ASSERT_EQ(prompts.pathRequests.size(), 1u);
    EXPECT_EQ(prompts.pathRequests[0].message, "Please insert disk 2\n in the selected drive");
    EXPECT_EQ(prompts.pathRequests[0].preset, disk);
    EXPECT_EQ(file.ReadTag(value), BackupTag::Data); // no further prompt once cancelled
    EXPECT_EQ(prompts.pathRequests.size(), 1u);
}

// A first part that ends before its first line (empty, as a first line too long for the first
// disk leaves it, or blank lines only) asks for the next part: the header is read there. Cancel
// there leaves no valid backup.
TEST_F(BackupFileTest, AFirstPartWithoutLinesAsksForTheNextPart) {
    // A continuation part is named after the first part with the extension .002.
    const std::string next = folder.Disk("disk2");
    WriteBytes(next + "task.002",
               "#DBNAME:ABCDEFGH\r\n#DBTYPE:MEAS\r\n#VERSION:1.0\r\n#REMARK:r\r\n#SERIALNR:9\r\n");
    // Both kinds of first part, one empty and one with blank lines only, are tried with the prompt
    // answered and with it cancelled.
    for (const std::string& first : {std::string(), std::string("\r\n  \r\n\r\n")}) {
        for (const bool answered : {true, false}) {
            SCOPED_TRACE(testing::Message()
                         << first.size() << " bytes, " << (answered ? "answered" : "cancelled"));
            WriteBytes(disk + "task.mea", first);
            // The prompts are shared by the loop, so each pass clears what the last one recorded.
            prompts.pathRequests.clear();
            prompts.messages.clear();
            prompts.pathAnswers = {answered ? std::optional<std::string>(next) : std::nullopt};
            CBackupFile file(disks);

            // Opening asks once for the next part, offering the first part's folder. If answered,
            // the header is read from task.002; if cancelled, the message names the first file.
            const std::optional<BackupHeader> header = file.OpenValidated(disk + "task.mea");
            ASSERT_EQ(prompts.pathRequests.size(), 1u);
            EXPECT_EQ(prompts.pathRequests[0].preset, disk);
            if (answered) {
                ASSERT_TRUE(header);
                EXPECT_EQ(header->databaseName, "ABCDEFGH");
                EXPECT_EQ(header->serial, "9");
                EXPECT_TRUE(prompts.messages.empty());
            } else {
                EXPECT_FALSE(header);
                EXPECT_EQ(prompts.messages,
                          std::vector<std::string>{"task.mea is not a valid backup ver. 1.0 file"});
            }
        }
    }
}

struct HeaderCase {
    const char* name;
    const char* file;
};

// Makes gtest print the case name instead of the raw file text.
void PrintTo(const HeaderCase& c, std::ostream* os) {
    *os << c.name;
}

class InvalidHeader : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(InvalidHeader, IsRejectedWithTheMessage) {
    TempFolder folder;
    const std::string path = folder.Disk("in") + "task.mea";
    WriteBytes(path, GetParam().file);
    ScriptedPrompts prompts;
    FixedFreeSpace freeSpace;
    DiskSet disks(prompts, freeSpace);
    CBackupFile file(disks);

    // A rejected header leaves the file closed and shows exactly one message.
    EXPECT_FALSE(file.OpenValidated(path));
    EXPECT_FALSE(file.IsOpen());
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0], "task.mea is not a valid backup ver. 1.0 file");
}

// The cases cover the wrong version, an unknown type, a lower-case type, tags out of order, a text
// that is not a backup, and a name holding a separator; the lambda names each test after its case.
INSTANTIATE_TEST_SUITE_P(
    Backup, InvalidHeader,
    ::testing::Values(
        HeaderCase{"Version11",
                   "#DBNAME:SYSTEM\r\n#DBTYPE:SYSTEM\r\n#VERSION:1.1\r\n#REMARK:SYSTEM\r\n#SERIALNR:1\r\n"},
        HeaderCase{"OtherType",
                   "#DBNAME:SYSTEM\r\n#DBTYPE:ACCESS\r\n#VERSION:1.0\r\n#REMARK:SYSTEM\r\n#SERIALNR:1\r\n"},
        HeaderCase{"LowerCaseType",
                   "#DBNAME:ABCDEFGH\r\n#DBTYPE:meas\r\n#VERSION:1.0\r\n#REMARK:x\r\n#SERIALNR:1\r\n"},
        HeaderCase{"OtherOrder",
                   "#DBTYPE:MEAS\r\n#DBNAME:ABCDEFGH\r\n#VERSION:1.0\r\n#REMARK:x\r\n#SERIALNR:1\r\n"},
        HeaderCase{"RemarkAfterSerial",
                   "#DBNAME:ABCDEFGH\r\n#DBTYPE:MEAS\r\n#VERSION:1.0\r\n#SERIALNR:1\r\n#REMARK:x\r\n"},
        HeaderCase{"NotABackup", "Dear diary,\r\ntoday\r\n"},
        HeaderCase{"NameThatIsNoTaskName",
                   "#DBNAME:X;DRIVER=Other\r\n#DBTYPE:MEAS\r\n#VERSION:1.0\r\n#REMARK:x\r\n#SERIALNR:1\r\n"}),
    [](const ::testing::TestParamInfo<HeaderCase>& info) { return info.param.name; });

TEST(BackupNames, FileNamesReplaceTheForbiddenCharacters) {
    EXPECT_EQ(BackupFileName("a/b:c", TaskKind::Measurement), "a_b_c.MEA");
    EXPECT_EQ(BackupFileName("\"*/:<>?\\|x", TaskKind::Calibration), "_________x.CAL");
    EXPECT_EQ(BackupFileName("SYSTEM", TaskKind::FilterInfo), "SYSTEM.SYB");
    EXPECT_EQ(NotValidBackupMessage("/some/where/notes.txt"),
              "notes.txt is not a valid backup ver. 1.0 file");
}

} // namespace
