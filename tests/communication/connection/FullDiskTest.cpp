#include "ConnectionFixture.h"
#include "Recorders.h"
#include "SmallTmpfs.h"
#include "StoredMeasNumbers.h"
#include "TaskOpening.h"

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr const char* MonitorSerial = "T0001234";

// The program folder on a small file system of its own, which the test fills up and frees: a
// size-limited tmpfs (needs the right to mount; skipped without it).
class FullDiskTest : public ConnectionFixture {
protected:
    void PrepareProgramFolder() override {
        disk_ = folder.Path() / "disk";
        tmpfs_ = std::make_unique<SmallTmpfs>(disk_, "size=8m");
        mounted_ = tmpfs_->Mounted();
        if (!mounted_) {
            return;
        }
        std::filesystem::copy(Base(), disk_ / "program", std::filesystem::copy_options::recursive);
        system().SetBaseDirectory(disk_ / "program");
    }

    void TearDown() override {
        ConnectionFixture::TearDown();
        tmpfs_.reset();
    }

    // Takes every free block of the disk.
    void FillDisk() {
        const int fd = ::open((disk_ / "filler").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        ASSERT_GE(fd, 0);
        const std::vector<char> block(4096, 'x');
        while (::write(fd, block.data(), block.size()) > 0) {
        }
        ::close(fd);
    }

    void FreeDisk() { std::filesystem::remove(disk_ / "filler"); }

    void StartMeasuring() {
        const std::time_t base = std::time(nullptr) - 24 * 3600;
        monitor.WithState([base](MonitorState& state) {
            state.samplingMinuteMs = 20;
            state.sampleSource = [base](MonitorState& s) { return ScriptedSample(++s.sampleCounter, base); };
        });
        OpenNewTask(MonitorSerial);
        MakeConnection();
        connection->GetSerialLink().SetReadInterval(5);
        hub().Attach(&codes);
        ASSERT_TRUE(connection->EnsureConnected(false));
        ASSERT_TRUE(connection->CheckFilterConfiguration(MonitorSerial));
        sink->shown.clear();
        sequence().SetFilterActive(0, true);
        sequence().SetActiveBank(0, 0);
        sequence().SetTaskSerialNum(MonitorSerial);
        ASSERT_TRUE(connection->StartSequence(0, false, 0, false));
    }

    std::filesystem::path disk_;
    std::unique_ptr<SmallTmpfs> tmpfs_;
    bool mounted_ = false;
    HubRecorder codes;
};

// With the disk full for a while the records received meanwhile wait, in order, with one message
// that names the cause, and are stored with the next one once there is room; a stop on the full
// disk leaves the sequence open and says so, and opening the task on the full disk says which task and what
// failed and does not open it; with room again the next open closes the sequence.
TEST_F(FullDiskTest, RecordsWaitForRoomAndTheStopAndTheOpenFailWholeAndClearly) {
    if (!mounted_) {
        GTEST_SKIP() << "no small file system can be mounted here";
    }
    StartMeasuring();
    ASSERT_TRUE(WaitFor([&] { return codes.measurements >= 2; }));
    EXPECT_EQ(StoredMeasNumbers(), NumbersFromTo(1, codes.measurements));

    FillDisk();
    const int beforeFull = codes.measurements;
    ASSERT_TRUE(WaitFor([&] { return codes.measurements >= beforeFull + 3; }));
    EXPECT_EQ(connection->GetState(), MonitorConnection::Active);
    EXPECT_GT(GetMeasurementStore().CheckStoreState(), 0);
    ASSERT_EQ(sink->shown.size(), 1u) << "one message for all the records that wait";
    EXPECT_EQ(sink->shown[0].stringId, 148);
    EXPECT_NE(sink->shown[0].text.find("full"), std::string::npos) << sink->shown[0].text;

    FreeDisk();
    const int beforeFree = codes.measurements;
    ASSERT_TRUE(WaitFor([&] { return codes.measurements >= beforeFree + 1; }));
    EXPECT_EQ(GetMeasurementStore().CheckStoreState(), 0);
    EXPECT_EQ(StoredMeasNumbers(), NumbersFromTo(1, codes.measurements));
    EXPECT_EQ(sink->shown.size(), 1u);

    // The stop on a full disk: nothing of it is stored, the sequence stays open.
    const int rows = SequenceRows();
    FillDisk();
    sink->shown.clear();
    connection->Stop();
    ASSERT_TRUE(WaitFor([&] { return connection->GetState() == MonitorConnection::Idle; }));
    // The stop says that its sequence could not be closed, also after a record's failure.
    ASSERT_FALSE(sink->shown.empty());
    EXPECT_LE(sink->shown.size(), 2u);
    EXPECT_NE(sink->shown.back().text.find("full"), std::string::npos) << sink->shown.back().text;
    EXPECT_NE(sink->shown.back().text.find("its sequence could not be closed"), std::string::npos)
        << sink->shown.back().text;
    EXPECT_EQ(SequenceRows(), rows);
    const std::int32_t stored = static_cast<std::int32_t>(StoredMeasNumbers().size());

    // The program ends; the next start opens the task on a disk that is full again.
    connection.reset();
    GetMeasurementStore().CloseRecordsets();
    hub().Post(NotifyTaskChanged);
    sequence().CloseTaskSequence();
    FreeDisk();
    EXPECT_EQ(SequenceRows(), rows); // the last connection to close takes the log with it
    FillDisk();
    try {
        OpenStoredTask(sequence(), "Connection test");
        ADD_FAILURE() << "the task opened as if sound";
    } catch (const TaskOpenError& e) {
        EXPECT_NE(e.GetErrorMessage().find("\"Connection test\" (" + taskName + ")"), std::string::npos)
            << e.GetErrorMessage();
    }
    EXPECT_FALSE(sequence().IsOpen());

    FreeDisk();
    EXPECT_EQ(SequenceRows(), rows);
    ASSERT_NO_THROW(OpenStoredTask(sequence(), "Connection test"));
    EXPECT_EQ(SequenceRows(), rows + 1);
    CORecSequence closed;
    SequenceRow row;
    closed.BindSequenceOwner(&row, CORecSequence::TaskMode);
    closed.Open();
    EXPECT_EQ(row.startNum, 1);
    EXPECT_EQ(row.stopNum, stored);
    EXPECT_EQ(StoredMeasNumbers(), NumbersFromTo(1, stored));
}

} // namespace
