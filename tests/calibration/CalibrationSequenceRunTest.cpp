/*
 * Runs the calibration sequence transaction end to end against the fixture's simulated monitor,
 * checking both the command lines sent and what reaches the measurement store. Samples pass from
 * the transaction to SequenceOwner, which converts each into stored units and posts it through the
 * notification hub. The store and the current calibration sequence are attached to that hub in
 * SetUp. WaitFor pumps Qt events so these completions are delivered while the test waits. A second
 * test makes the monitor miss the calibration state and checks that the start is retried and then
 * aborted.
 */
#include "CalibrationCurrentSequence.h"
#include "CalibrationRecordUnits.h"
#include "CalibrationTaskFixture.h"
#include "CalibrationTransactions.h"
#include "CompletionTarget.h"
#include "MeasurementStore.h"
#include "NotificationHub.h"
#include "TransferFixture.h"

#include <QApplication>
#include <algorithm>
#include <thread>

namespace {

using Lines = std::vector<std::string>;

// The completion of the calibration sequence on the GUI thread: each received sample in the
// stored units to the hub, first the start.
class SequenceOwner final : public CompletionTarget {
public:
    // Each call drains every pending record, converting it with Celsius before posting it.
    // Finished is set only once the transaction reports completion, together with whether it was
    // aborted. The cast relies on the transaction being a sequence transaction.
    void OnComplete(Transaction& transaction) override {
        auto& sequence = static_cast<SequenceTransactionBase&>(transaction);
        while (sequence.GetPendingCount() > 0) {
            MeasRecord record = sequence.PopRecord();
            ToStoredCalibrationUnits(record, TemperatureUnit::Celsius);
            GetNotificationHub().PostWithRecord(NotifyNewMeasurement, record);
            ++received;
        }
        if (transaction.IsCompleted()) {
            finished = true;
            aborted = transaction.IsAborted();
        }
    }
    int received = 0;
    bool finished = false;
    bool aborted = false;
};

// Polls the condition, giving Qt up to 5 ms of events and then sleeping 2 ms per round, and
// returns false once 60 seconds have passed.
bool WaitFor(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

class CalibrationSequenceRunTest : public TransferFixture {
protected:
    void SetUp() override {
        // Seven slots match the CORecMeas rows(7) that the test reads back.
        MeasRecord::SetSlotsInUse(7);
        TransferFixture::SetUp();
        system().SetTemperatureUnit(TemperatureUnit::Celsius);
        MakeCalibrationTask(Base(), "CALSEQAA");
        system().SetTaskOpen(true);
        monitor.WithState([](MonitorState& s) {
            s.samplePeriodMs = 10;
            s.calibrationTemperature = 21.5f;
        });
        // The store and the current sequence receive each posted sample; TearDown detaches them in
        // reverse order before closing the recordsets.
        hub().Attach(&GetMeasurementStore());
        hub().Attach(&current);
    }

    void TearDown() override {
        hub().Detach(&current);
        hub().Detach(&GetMeasurementStore());
        GetMeasurementStore().CloseRecordsets();
        current.Settings().CloseTaskSequence();
        TransferFixture::TearDown();
    }

    static NotificationHub& hub() { return GetNotificationHub(); }

    CalibrationCurrentSequence current;
};

TEST_F(CalibrationSequenceRunTest, StoresSignalsAndTemperatureDatedByThePc) {
    gasMonitor->Setup().channels[0].uaNumber.Assign("1312");
    gasMonitor->Setup().channels[2].uaNumber.Assign("____");
    ConnectedMonitor connected(*gasMonitor);
    CalibrationSequenceSettings& settings = current.Settings();
    settings.SetMonitor(&connected);
    settings.LoadTaskSequence();
    settings.SetCaliMode(CaliMode::ZeroPoint);
    // Bank 2 of filter A goes out one-based, as "SE B,F_A,3" in the expected lines.
    settings.SetActiveBank(0, 2);
    settings.FillMonitorSetup(gasMonitor->Setup());
    pcClock = At("2031-06-15 08:30:00");

    SequenceTiming timing;
    timing.samplingPeriod = std::chrono::milliseconds(20);
    SequenceOwner owner;
    const auto sequence = CreateCalibrationSequenceTransaction(*gasMonitor, owner, timing);
    hub().Post(NotifySequenceStarted);
    sequence->Start();
    // Three samples are awaited before stopping, so the rows read below hold at least three.
    ASSERT_TRUE(WaitFor([&] { return owner.received >= 3; }));
    sequence->Stop();
    ASSERT_TRUE(WaitFor([&] { return owner.finished; }));
    EXPECT_FALSE(owner.aborted);
    hub().Post(NotifySequenceStopped);

    // The calibration form of the lists: compensations off, no averaging time, no alarm limit, the
    // calibration start and its state, the calibration sample query.
    const Lines lines = TakeLines();
    const auto has = [&](const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    };
    for (const char* line :
         {"SE C_C,N", "SE W_C,N", "SE C_S,Y", "SE S_I,\"00:05\"", "D_A,N", "SE US_F,F_A,Y", "SE B,F_A,3",
          "SE US_F,F_B,N", "SE US_F,F_C,N", "SE US_F,F_W,Y", "STA_C_M", "O_SP_C? Slut_Meas,AL", "STOP_M"}) {
        EXPECT_TRUE(has(line)) << line;
    }
    EXPECT_FALSE(has("STA_M"));
    EXPECT_TRUE(std::none_of(lines.begin(), lines.end(), [](const std::string& l) {
        return l.starts_with("SE A_T") || l.starts_with("C_P ") || l.starts_with("O_SP_C? SA_DA");
    }));

    // Every sample stored with the PC's time, the signals in microvolts, the temperature in °C.
    CORecMeas rows(7);
    // Sorting by measurement number lets each row's number be checked against a running count from
    // 1.
    rows.m_strSort = "[MeasNo]";
    rows.Open();
    int count = 0;
    for (; !rows.IsEOF(); rows.MoveNext()) {
        ++count;
        EXPECT_EQ(rows.m_MeasNo, count);
        EXPECT_EQ(rows.m_MeasTime, At("2031-06-15 08:30:00"));
        EXPECT_GT(rows.m_FilterValues[0], 100.0f * 1000.0f); // reading 100 + n as millivolts
        // Filter B is sent as unused ("SE US_F,F_B,N") and stores NoValue.
        EXPECT_EQ(rows.m_FilterValues[1], NoValue);
        EXPECT_GT(rows.m_FilterValues[5], 600.0f * 1000.0f);
        EXPECT_NEAR(rows.m_FilterValues[6], 21.5f, 0.01f);
    }
    EXPECT_EQ(count, owner.received);
    rows.Close();
    settings.CloseTaskSequence();
    // Read after the task sequence is closed; the sequence row must span measurement 1 to the last
    // stored sample.
    const CalibrationSequenceRow row = [] {
        CORecCalibrationSequence set;
        set.Open();
        return set.Row();
    }();
    EXPECT_EQ(row.startNum, 1);
    EXPECT_EQ(row.stopNum, count);
    EXPECT_EQ(row.stopTime, At("2031-06-15 08:30:00"));
}

TEST_F(CalibrationSequenceRunTest, AMonitorThatDoesNotReachTheCalibrationStateAbortsTheStart) {
    // This monitor starts an ordinary measurement (state 8) on the calibration start.
    monitor.AddCommand("STA_C_M", [](MonitorState& state, std::string_view) -> std::optional<SimReply> {
        state.executionState = 8;
        return std::nullopt;
    });
    SequenceOwner owner;
    const auto sequence = CreateCalibrationSequenceTransaction(*gasMonitor, owner, SequenceTiming());
    sequence->Start();
    ASSERT_TRUE(WaitFor([&] { return owner.finished; }));
    EXPECT_TRUE(owner.aborted);
    EXPECT_EQ(owner.received, 0);
    const Lines lines = TakeLines();
    // At least ten state queries show the start was retried while waiting for the calibration
    // state.
    EXPECT_GE(std::count(lines.begin(), lines.end(), "EX_S?"), 10);
    // No sampling pass: the only samples read are those the monitor, measuring on its own since the
    // first try, held ready before each repeated start, and they were dropped.
    const auto lastStart = std::find(lines.rbegin(), lines.rend(), "STA_C_M");
    ASSERT_NE(lastStart, lines.rend());
    EXPECT_EQ(std::count(lines.rbegin(), lastStart, "O_SP_C? Slut_Meas,AL"), 0);
}

} // namespace
