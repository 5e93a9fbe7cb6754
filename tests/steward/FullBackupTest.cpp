#include "SmallTmpfs.h"
#include "StewardFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace steward_test;
namespace fs = std::filesystem;

// A full backup onto a small disk: a real tmpfs where the test may mount one, else a folder whose
// free space is its capacity less the files on it.
enum class SmallDiskKind { Tmpfs, Folder };

class FullDiskTest : public StewardFixture, public ::testing::WithParamInterface<SmallDiskKind> {
protected:
    static constexpr std::uint64_t Capacity = 64 * 1024;

    void SetUp() override {
        StewardFixture::SetUp();
        disk = folder.Disk("small");
        if (GetParam() == SmallDiskKind::Tmpfs) {
            tmpfs = std::make_unique<SmallTmpfs>(disk, "size=" + std::to_string(Capacity));
            if (!tmpfs->Mounted()) {
                GTEST_SKIP() << "no tmpfs can be mounted here: the folder form of the test runs instead";
            }
        } else {
            filling.capacity[disk] = Capacity;
        }
        // A calibration task and a measurement task that fit, and a measurement task that does
        // not, between them in the list.
        databases().CreateTaskDatabase("Bay", "1", 1);
        harbour = databases().CreateTaskDatabase("Harbour", "1", 0);
        Execute(harbour, "INSERT INTO [Meas] ([MeasTime], [MeasNo], [FilterValues1]) "
                         "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 4000) "
                         "SELECT '2026-01-01 12:00:00', i, CAST(i AS REAL) / 8 FROM n");
        databases().CreateTaskDatabase("Zenith", "1", 0);
    }

    void TearDown() override {
        tmpfs.reset();
        StewardFixture::TearDown();
    }

    // Filter information larger than the disk.
    static void FillBanks() {
        Execute("SYSTEM", "INSERT INTO [Bank] ([ID], [Filter], [Bank], [GasName], [MW]) "
                          "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
                          "SELECT i, i % 6, i % 5, 'Gas ' || i, 44.01 FROM n");
    }

    FullBackupResult RunFullBackup() {
        FreeSpaceSource& space = tmpfs ? static_cast<FreeSpaceSource&>(statvfs) : filling;
        DiskSet smallDisks(prompts, space);
        StewardOperations smallOperations(databases(), smallDisks);
        CountingMonitor monitor;
        return smallOperations.FullBackup(monitor);
    }

    std::vector<std::string> FilesOnDisk() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(disk)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    std::vector<std::string> PromptMessages() const {
        std::vector<std::string> messages;
        for (const auto& request : prompts.pathRequests) {
            messages.push_back(request.message);
        }
        return messages;
    }

    std::string disk;
    std::string harbour;
    std::unique_ptr<SmallTmpfs> tmpfs;
    StatvfsFreeSpace statvfs;
    backup_test::FillingDisks filling;
};

const std::string FirstDisk = "Please insert a disk\nin the selected drive";
const std::string SecondDisk = "Please insert disk 2\n in the selected drive";

// The disk fills while the filter information is written; the user has no second disk and
// cancels once: the full backup ends there, nothing of it stays on the disk and every file is
// listed as not written.
TEST_P(FullDiskTest, OneCancelEndsTheFullBackupAndLeavesNoPartialFile) {
    FillBanks();
    prompts.pathAnswers = {disk, std::nullopt};
    const FullBackupResult result = RunFullBackup();
    EXPECT_TRUE(result.cancelled);
    EXPECT_EQ(result.failed,
              (std::vector<std::string>{"SYSTEM.SYB", "Bay.CAL", "Harbour.MEA", "Zenith.MEA"}));
    EXPECT_EQ(FilesOnDisk(), std::vector<std::string>{});
    EXPECT_EQ(PromptMessages(), (std::vector<std::string>{FirstDisk, SecondDisk}));
    EXPECT_TRUE(prompts.questions.empty());
    EXPECT_EQ(sink->shown,
              std::vector<std::string>{"The full backup is not complete. These files were not "
                                       "written:\nSYSTEM.SYB\nBay.CAL\nHarbour.MEA\nZenith.MEA"});
}

// The files written before the disk filled stay whole; the one being written goes, and the ones
// after it are listed as well.
TEST_P(FullDiskTest, TheFilesWrittenBeforeTheDiskFilledStayWhole) {
    prompts.pathAnswers = {disk, std::nullopt};
    const FullBackupResult result = RunFullBackup();
    EXPECT_EQ(result.failed, (std::vector<std::string>{"Harbour.MEA", "Zenith.MEA"}));
    EXPECT_EQ(FilesOnDisk(), (std::vector<std::string>{"Bay.CAL", "SYSTEM.SYB"}));
    for (const char* file : {"Bay.CAL", "SYSTEM.SYB"}) {
        EXPECT_TRUE(backup_test::EndsWhole(backup_test::ReadBytes(disk + file))) << file;
    }
    EXPECT_EQ(PromptMessages(), (std::vector<std::string>{FirstDisk, SecondDisk}));
    EXPECT_TRUE(prompts.questions.empty());
    ASSERT_EQ(sink->shown.size(), 1u);
    EXPECT_EQ(sink->shown[0],
              "The full backup is not complete. These files were not written:\nHarbour.MEA\nZenith.MEA");
}

INSTANTIATE_TEST_SUITE_P(SmallDisks, FullDiskTest,
                         ::testing::Values(SmallDiskKind::Tmpfs, SmallDiskKind::Folder),
                         [](const auto& info) {
                             return std::string(info.param == SmallDiskKind::Tmpfs ? "Tmpfs" : "Folder");
                         });

class FullBackupTest : public StewardFixture {};

// Cancel at the first disk prompt: nothing was written, nothing is said.
TEST_F(FullBackupTest, ACancelAtTheFirstDiskPromptEndsItQuietly) {
    databases().CreateTaskDatabase("Harbour", "1", 0);
    prompts.pathAnswers = {std::nullopt};
    CountingMonitor monitor;
    const FullBackupResult result = operations.FullBackup(monitor);
    EXPECT_TRUE(result.cancelled);
    EXPECT_TRUE(result.failed.empty());
    EXPECT_EQ(prompts.pathRequests.size(), 1u);
    EXPECT_TRUE(sink->shown.empty()) << sink->All();
    EXPECT_TRUE(fs::is_empty(disk1));
}

// Cancel in the Progress dialog takes effect between files: the files written stay, the rest
// are listed as not written.
TEST_F(FullBackupTest, CancelBetweenFilesListsTheFilesNotWritten) {
    databases().CreateTaskDatabase("Bay", "1", 1);
    databases().CreateTaskDatabase("Harbour", "1", 0);
    prompts.pathAnswers = {disk1};
    CountingMonitor monitor;
    monitor.cancelAfter = 2;
    const FullBackupResult result = operations.FullBackup(monitor);
    EXPECT_TRUE(result.cancelled);
    EXPECT_EQ(result.failed, std::vector<std::string>{"Harbour.MEA"});
    EXPECT_TRUE(fs::exists(disk1 + "Bay.CAL"));
    EXPECT_FALSE(fs::exists(disk1 + "Harbour.MEA"));
    EXPECT_EQ(sink->shown,
              std::vector<std::string>{
                  "The full backup is not complete. These files were not written:\nHarbour.MEA"});
}

} // namespace
