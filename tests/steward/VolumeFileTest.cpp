#include "VolumeFile.h"

#include "BackupTestSupport.h"

#include <cerrno>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using namespace backup_test;
namespace fs = std::filesystem;

// A line of 18 characters: 20 bytes on disk with its CR LF.
std::string Line(int number) {
    std::string line = "line " + std::to_string(number);
    line.resize(18, '.');
    return line;
}

std::string OnDisk(const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& line : lines) {
        bytes += line + "\r\n";
    }
    return bytes;
}

class VolumeFileTest : public ::testing::Test {
protected:
    // Free space of a disk such that the budget of a part written there is `budget`.
    void SetBudget(const std::string& disk, std::uint64_t budget) { freeSpace.bytes[disk] = budget + 1; }

    bool WriteLines(CVolumeFile& file, int first, int count) {
        for (int i = first; i < first + count; ++i) {
            if (!file.WriteLine(Line(i))) {
                return false;
            }
        }
        return true;
    }

    std::vector<std::string> Messages() const {
        std::vector<std::string> messages;
        for (const ScriptedPrompts::PathRequest& request : prompts.pathRequests) {
            messages.push_back(request.message);
        }
        return messages;
    }

    TempFolder folder;
    std::string disk1 = folder.Disk("disk1");
    std::string disk2 = folder.Disk("disk2");
    std::string disk3 = folder.Disk("disk3");
    ScriptedPrompts prompts;
    FixedFreeSpace freeSpace;
    DiskSet disks{prompts, freeSpace};
};

// A line occupies its length plus CR LF. A budget equal to the line's length with its
// line end counted once is too small and takes the line to the next part on the next disk;
// one byte more holds it. A first line that does not fit leaves the first part empty.
TEST_F(VolumeFileTest, ALineThatDoesNotFitGoesToTheNextDisk) {
    struct Case {
        std::uint64_t budget;
        bool continues;
    };
    for (const Case c : {Case{19, true}, Case{20, false}}) {
        SCOPED_TRACE(c.budget);
        const TempFolder run;
        const std::string first = run.Disk("a");
        const std::string second = run.Disk("b");
        SetBudget(first, c.budget);
        prompts.pathAnswers = {first, second};
        disks.Reset();
        CVolumeFile file(disks);
        ASSERT_TRUE(file.Open("ABC.MEA", true));
        ASSERT_TRUE(file.WriteLine(Line(1)));
        EXPECT_TRUE(file.Close());

        EXPECT_EQ(ReadBytes(first + "ABC.MEA"), c.continues ? "" : OnDisk({Line(1)}));
        EXPECT_TRUE(fs::exists(first + "ABC.MEA"));
        EXPECT_EQ(ReadBytes(second + "ABC.002"), c.continues ? OnDisk({Line(1)}) : "");
        EXPECT_EQ(fs::exists(second + "ABC.002"), c.continues);
        EXPECT_FALSE(fs::exists(second + "ABC.MEA"));
        EXPECT_EQ(disks.GetDiskNumber(), c.continues ? 2 : 1);
        EXPECT_TRUE(prompts.pathAnswers.empty() == c.continues);
    }
}

// Each part has the budget of its own disk: what was left on the previous disk does
// not carry over, so no part holds more than its disk's free space.
TEST_F(VolumeFileTest, EveryPartStartsWithItsOwnBudget) {
    for (const std::string& disk : {disk1, disk2, disk3}) {
        SetBudget(disk, 59);
    }
    prompts.pathAnswers = {disk1, disk2, disk3};
    CVolumeFile file(disks);
    ASSERT_TRUE(file.Open("ABC.MEA", true));
    ASSERT_TRUE(WriteLines(file, 1, 5));
    ASSERT_TRUE(file.Close());

    EXPECT_EQ(ReadBytes(disk1 + "ABC.MEA"), OnDisk({Line(1), Line(2)}));
    EXPECT_EQ(ReadBytes(disk2 + "ABC.002"), OnDisk({Line(3), Line(4)}));
    EXPECT_EQ(ReadBytes(disk3 + "ABC.003"), OnDisk({Line(5)}));
    EXPECT_EQ(Messages(), (std::vector<std::string>{"Please insert a disk\nin the selected drive",
                                                    "Please insert disk 2\n in the selected drive",
                                                    "Please insert disk 3\n in the selected drive"}));
}

// Free space counts in 64 bits: none at all gives a budget of 0, not 4 GB, and a disk
// with more than 4 GB free is not taken for a nearly full one.
TEST_F(VolumeFileTest, FreeSpaceIsClampedNotWrapped) {
    freeSpace.bytes[disk1] = 0;
    freeSpace.bytes[disk2] = (std::uint64_t{1} << 32) + 10;
    prompts.pathAnswers = {disk1, disk2};
    CVolumeFile file(disks);
    ASSERT_TRUE(file.Open("ABC.MEA", true));
    EXPECT_EQ(file.Budget(), 0u);
    ASSERT_TRUE(WriteLines(file, 1, 2));
    EXPECT_EQ(file.Budget(), (std::uint64_t{1} << 32) + 9 - 40);
    ASSERT_TRUE(file.Close());
    EXPECT_TRUE(fs::exists(disk1 + "ABC.MEA"));
    EXPECT_EQ(ReadBytes(disk1 + "ABC.MEA"), "");
    EXPECT_EQ(ReadBytes(disk2 + "ABC.002"), OnDisk({Line(1), Line(2)}));
}

// The parts of a file are numbered by the disks of the whole run: a file that starts
// on the second disk of a full backup continues as .003, and its reader finds it.
TEST_F(VolumeFileTest, PartsAreNumberedByTheDisksOfTheRun) {
    SetBudget(disk1, 40);
    SetBudget(disk2, 40);
    prompts.pathAnswers = {disk1, disk2, disk3};
    {
        CVolumeFile system(disks);
        ASSERT_TRUE(system.Open("SYSTEM.SYB", true));
        ASSERT_TRUE(WriteLines(system, 1, 3));
        ASSERT_TRUE(system.Close());
        CVolumeFile task(disks);
        ASSERT_TRUE(task.Open("ABC.MEA", true)); // same disk, no prompt
        ASSERT_TRUE(WriteLines(task, 4, 3));
        ASSERT_TRUE(task.Close());
    }
    EXPECT_EQ(ReadBytes(disk1 + "SYSTEM.SYB"), OnDisk({Line(1), Line(2)}));
    EXPECT_EQ(ReadBytes(disk2 + "SYSTEM.002"), OnDisk({Line(3)}));
    EXPECT_EQ(ReadBytes(disk2 + "ABC.MEA"), OnDisk({Line(4), Line(5)}));
    EXPECT_EQ(ReadBytes(disk3 + "ABC.003"), OnDisk({Line(6)}));
    EXPECT_EQ(prompts.pathRequests.size(), 3u);

    prompts.pathRequests.clear();
    prompts.pathAnswers = {disk3};
    CVolumeFile reader(disks);
    ASSERT_TRUE(reader.Open(disk2 + "ABC.MEA", false));
    std::vector<std::string> lines;
    for (std::string line; lines.size() < 3 && reader.ReadLine(line);) {
        lines.push_back(line);
    }
    EXPECT_EQ(lines, (std::vector<std::string>{Line(4), Line(5), Line(6)}));
    EXPECT_EQ(reader.Name(), "ABC.003");
    ASSERT_EQ(prompts.pathRequests.size(), 1u);
    EXPECT_EQ(prompts.pathRequests[0].preset, disk2);
}

// Reading goes on part by part, each prompt naming the next disk and offering the
// folder of the part just read; a wrong folder gives the file error and the prompt again.
TEST_F(VolumeFileTest, ReadsAcrossPartsWithThePromptsAnswered) {
    WriteBytes(disk1 + "ABC.MEA", OnDisk({Line(1), Line(2)}));
    WriteBytes(disk2 + "ABC.002", OnDisk({Line(3)}));
    WriteBytes(disk3 + "ABC.003", OnDisk({Line(4), Line(5)}));
    prompts.pathAnswers = {disk2, disk1, disk3, std::nullopt};
    CVolumeFile file(disks);
    ASSERT_TRUE(file.Open(disk1 + "ABC.MEA", false));
    EXPECT_EQ(file.Budget(), 40u);
    std::vector<std::string> lines;
    for (std::string line; file.ReadLine(line);) {
        lines.push_back(line);
    }
    EXPECT_EQ(lines, (std::vector<std::string>{Line(1), Line(2), Line(3), Line(4), Line(5)}));
    EXPECT_EQ(Messages(), (std::vector<std::string>{"Please insert disk 2\n in the selected drive",
                                                    "Please insert disk 3\n in the selected drive",
                                                    "Please insert disk 3\n in the selected drive",
                                                    "Please insert disk 4\n in the selected drive"}));
    EXPECT_EQ(prompts.pathRequests[1].preset, disk2);
    EXPECT_EQ(prompts.pathRequests[2].preset, disk2);
    EXPECT_EQ(prompts.pathRequests[3].preset, disk3);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].find(disk1 + "ABC.003"), 0u) << prompts.messages[0];
    EXPECT_FALSE(file.IsOpen());
}

// The prompt for the next disk offers the folder of the disk before (the next disk goes into
// the same drive); the first prompt of a run, also of a later run, and the prompt after No to
// the overwrite question (another folder is wanted) offer none.
TEST_F(VolumeFileTest, OnlyThePromptForTheNextDiskOffersTheFolderOfTheDiskBefore) {
    SetBudget(disk1, 20);
    prompts.pathAnswers = {disk1, disk2};
    {
        CVolumeFile file(disks);
        ASSERT_TRUE(file.Open("ABC.MEA", true));
        ASSERT_TRUE(WriteLines(file, 1, 2));
        ASSERT_TRUE(file.Close());
    }
    disks.Reset();
    prompts.pathAnswers = {disk1, disk3};
    prompts.yesNoAnswers = {false};
    {
        CVolumeFile file(disks);
        ASSERT_TRUE(file.Open("ABC.MEA", true));
        ASSERT_TRUE(file.WriteLine(Line(3)));
        ASSERT_TRUE(file.Close());
    }
    EXPECT_EQ(ReadBytes(disk3 + "ABC.MEA"), OnDisk({Line(3)}));
    std::vector<std::string> offered;
    for (const ScriptedPrompts::PathRequest& request : prompts.pathRequests) {
        offered.push_back(request.preset);
    }
    EXPECT_EQ(offered, (std::vector<std::string>{"", disk1, "", ""}));
    EXPECT_EQ(Messages(), (std::vector<std::string>{"Please insert a disk\nin the selected drive",
                                                    "Please insert disk 2\n in the selected drive",
                                                    "Please insert a disk\nin the selected drive",
                                                    "Please insert a disk\nin the selected drive"}));
}

// An existing file is replaced only after Yes, and then its size counts as free; No
// asks for another disk; Cancel there writes nothing.
TEST_F(VolumeFileTest, AnExistingFileIsReplacedOnlyAfterYes) {
    WriteBytes(disk1 + "ABC.MEA", std::string(100, 'x'));
    SetBudget(disk1, 10);
    const std::string question = disk1 + "ABC.MEA does allready exist!\n Do you wish to overwrite";

    prompts.pathAnswers = {disk1};
    prompts.yesNoAnswers = {true};
    CVolumeFile replaced(disks);
    ASSERT_TRUE(replaced.Open("ABC.MEA", true));
    EXPECT_EQ(replaced.Budget(), 110u);
    ASSERT_TRUE(replaced.WriteLine(Line(1)));
    ASSERT_TRUE(replaced.Close());
    EXPECT_EQ(ReadBytes(disk1 + "ABC.MEA"), OnDisk({Line(1)}));

    disks.Reset();
    prompts.pathAnswers = {disk1, disk2};
    prompts.yesNoAnswers = {false};
    CVolumeFile elsewhere(disks);
    ASSERT_TRUE(elsewhere.Open("ABC.MEA", true));
    ASSERT_TRUE(elsewhere.WriteLine(Line(2)));
    ASSERT_TRUE(elsewhere.Close());
    EXPECT_EQ(ReadBytes(disk1 + "ABC.MEA"), OnDisk({Line(1)}));
    EXPECT_EQ(ReadBytes(disk2 + "ABC.MEA"), OnDisk({Line(2)}));
    EXPECT_EQ(prompts.questions, (std::vector<std::string>{question, question}));
    EXPECT_EQ(prompts.pathRequests.back().message, "Please insert a disk\nin the selected drive");

    disks.Reset();
    prompts.pathAnswers = {disk1, std::nullopt};
    prompts.yesNoAnswers = {false};
    CVolumeFile cancelled(disks);
    EXPECT_FALSE(cancelled.Open("ABC.MEA", true));
    EXPECT_EQ(ReadBytes(disk1 + "ABC.MEA"), OnDisk({Line(1)}));
}

// Cancel at the first prompt creates nothing; Cancel at a later one keeps writing on
// the same disk, whose free space is measured again.
TEST_F(VolumeFileTest, CancelledDiskPrompts) {
    prompts.pathAnswers = {std::nullopt};
    CVolumeFile none(disks);
    EXPECT_FALSE(none.Open("ABC.MEA", true));
    EXPECT_FALSE(none.WriteLine(Line(1)));
    EXPECT_TRUE(fs::is_empty(disk1));

    disks.Reset();
    SetBudget(disk1, 20);
    prompts.pathAnswers = {disk1, std::nullopt};
    CVolumeFile same(disks);
    ASSERT_TRUE(same.Open("ABC.MEA", true));
    ASSERT_TRUE(WriteLines(same, 1, 2));
    ASSERT_TRUE(same.Close());
    EXPECT_EQ(ReadBytes(disk1 + "ABC.MEA"), OnDisk({Line(1)}));
    EXPECT_EQ(ReadBytes(disk1 + "ABC.002"), OnDisk({Line(2)}));
}

TEST_F(VolumeFileTest, AFileThatCannotBeOpenedGivesItsFileError) {
    CVolumeFile file(disks);
    EXPECT_FALSE(file.Open(disk1 + "missing.MEA", false));
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0], disk1 + "missing.MEA: No such file or directory");
    EXPECT_EQ(file.LastError().code, ENOENT);
}

TEST(StatvfsFreeSpace, MeasuresTheDiskOfAFolder) {
    const TempFolder folder;
    StatvfsFreeSpace freeSpace;
    EXPECT_GT(freeSpace.FreeBytes(folder.Path().string()), 0u);
    EXPECT_EQ(freeSpace.FreeBytes((folder.Path() / "none").string()), 0u);
}

// Writes into a file that refuses them (the full device), so that failed writes,
// flushes and closes can be seen.
class FailingDiskTest : public VolumeFileTest {
protected:
    void SetUp() override {
        if (!fs::exists("/dev/full")) {
            GTEST_SKIP() << "no /dev/full";
        }
        fs::create_symlink("/dev/full", disk1 + "ABC.MEA");
        prompts.pathAnswers = {disk1};
        prompts.yesNoAnswers = {true};
    }

    void ExpectOneErrorMessage() {
        ASSERT_EQ(prompts.messages.size(), 1u);
        EXPECT_NE(prompts.messages[0].find("No space left on device"), std::string::npos)
            << prompts.messages[0];
        EXPECT_LE(prompts.messages[0].size(), 99u);
    }

    CVolumeFile file{disks};
};

TEST_F(FailingDiskTest, AFailedWriteStopsTheBackupWithoutFurtherPrompts) {
    ASSERT_TRUE(file.Open("ABC.MEA", true));
    EXPECT_FALSE(file.WriteLine(std::string(1 << 17, 'x')));
    EXPECT_FALSE(WriteLines(file, 1, 3));
    EXPECT_FALSE(file.Close());
    ExpectOneErrorMessage();
    EXPECT_EQ(prompts.pathRequests.size(), 1u);
}

TEST_F(FailingDiskTest, AFailedCloseIsReported) {
    ASSERT_TRUE(file.Open("ABC.MEA", true));
    EXPECT_TRUE(WriteLines(file, 1, 3)); // still in the buffer
    EXPECT_FALSE(file.Close());
    ExpectOneErrorMessage();
}

TEST_F(FailingDiskTest, AFailedFlushAtTheEndOfAPartAsksForNoFurtherDisk) {
    SetBudget(disk1, 30);
    ASSERT_TRUE(file.Open("ABC.MEA", true));
    EXPECT_TRUE(file.WriteLine(Line(1)));
    EXPECT_FALSE(file.WriteLine(Line(2)));
    EXPECT_FALSE(WriteLines(file, 3, 3));
    EXPECT_FALSE(file.Close());
    ExpectOneErrorMessage();
    EXPECT_EQ(prompts.pathRequests.size(), 1u);
    EXPECT_FALSE(fs::exists(disk2 + "ABC.002"));
}

} // namespace
