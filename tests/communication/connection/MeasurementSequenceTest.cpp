/*
 * Drives a monitor connection against the simulated monitor through a whole measuring sequence and
 * checks the database it leaves behind. The fixture scripts the monitor's samples, opens a task
 * for the serial number, connects, and attaches one recorder to the connection's state changes and
 * one to the hub's codes. Tests wait on these recorders, not on fixed delays. The first test walks
 * start, pause, resume and stop, then reads back the measurement, event and sequence rows only
 * once the state is back at Idle. The second checks the humidity unit command sent when a sequence
 * starts.
 */
#include "ConnectionFixture.h"
#include "Recorders.h"

#include <algorithm>

namespace {

constexpr const char* MonitorSerial = "T0001234";

class MeasurementSequenceTest : public ConnectionFixture {
protected:
    void SetUp() override {
        ConnectionFixture::SetUp();
        // The base lies an hour back and sample n is stamped base + 60·n, so sample 3 is at base +
        // 180 and the first 59 samples stay in the past.
        const std::time_t base = std::time(nullptr) - 3600;
        monitor.WithState([base](MonitorState& state) {
            // The source bumps the monitor's own counter before each sample, so samples are
            // numbered from 1 and the scripted alarm, gap, power failure and 2e30 of samples 1 to
            // 4 arrive in that order.
            state.sampleSource = [base](MonitorState& s) { return ScriptedSample(++s.sampleCounter, base); };
        });
        OpenNewTask(MonitorSerial);
        MakeConnection();
        connection->Attach(&states);
        hub().Attach(&codes);
    }
    void TearDown() override {
        hub().Detach(&codes);
        ConnectionFixture::TearDown();
    }

    // Connects, reads the identity and the filter information, and selects filters A and C
    // with their first bank, sampling every minute.
    void ConnectAndConfigure() {
        ASSERT_TRUE(connection->EnsureConnected(false));
        EXPECT_TRUE(connection->HasMonitorIdentity());
        EXPECT_EQ(connection->GetMonitor().Setup().serialNumber.Str(), MonitorSerial);
        ASSERT_TRUE(connection->CheckFilterConfiguration(MonitorSerial));
        // The upload shows exactly one message with this id, and nothing else.
        EXPECT_EQ(sink->Ids(), std::vector<int>{199})
            << "an unknown monitor's filter information is uploaded";
        EXPECT_EQ(connection->GetMonitor().Bank(0, 0).gasName.Str(), "CO2");
        // Cleared so that the later checks that nothing was shown cover only the sequence.
        sink->shown.clear();
        // Filters 0 and 2 are the two the scripted samples fill.
        for (const int filter : {0, 2}) {
            sequence().SetFilterActive(filter, true);
            sequence().SetActiveBank(filter, 0);
        }
        // One minute matches the 60 s spacing of the scripted samples.
        sequence().SetSampleInterval(1);
        sequence().SetTaskSerialNum(MonitorSerial);
    }

    int State() const { return connection->GetState(); }

    StateRecorder states;
    HubRecorder codes;
};

TEST_F(MeasurementSequenceTest, RunsFromStartThroughPauseToStopAndStoresEveryRecordInPpm) {
    ConnectAndConfigure();
    // Taken before the start: the sequence table must end with exactly one more row.
    const int sequenceRows = SequenceRows();
    EXPECT_EQ(connection->GetStatusText(), "Idle");

    // The start returns at once in Starting, and Active comes later from the worker, hence the
    // wait below.
    ASSERT_TRUE(connection->StartSequence(std::time(nullptr), true, 0, false));
    EXPECT_EQ(State(), MonitorConnection::Starting);
    EXPECT_EQ(connection->GetStatusText(), "Starting");
    // Three measurements guarantee that samples 1 to 3 with the alarm, the gap and the power
    // failure have been stored.
    ASSERT_TRUE(WaitFor([&] { return codes.measurements >= 3; }));
    EXPECT_EQ(State(), MonitorConnection::Active);
    EXPECT_EQ(connection->GetStatusText(), "Active");
    EXPECT_EQ(codes.Count(NotifySequenceStarted), 1);
    EXPECT_TRUE(connection->HasReceivedData());

    connection->TogglePause();
    EXPECT_EQ(State(), MonitorConnection::Pausing);
    ASSERT_TRUE(WaitFor([&] { return State() == MonitorConnection::Paused; }));
    EXPECT_EQ(codes.Count(NotifySequenceStopped), 0) << "a pause is no stop";
    EXPECT_EQ(SequenceRows(), sequenceRows);
    // The simulated monitor's execution state shows that the pause reached the monitor, not only
    // the connection.
    EXPECT_EQ(monitor.WithState([](MonitorState& s) { return s.executionState; }), 0);
    const int beforeResume = codes.measurements;

    connection->TogglePause();
    EXPECT_EQ(State(), MonitorConnection::Resuming);
    ASSERT_TRUE(WaitFor([&] { return State() == MonitorConnection::Active; }));
    // At least six samples, so that sample 4 with 2e30 is included, and at least two after the
    // resume: 3 before gives 6, 5 before gives 7.
    ASSERT_TRUE(WaitFor([&] { return codes.measurements >= std::max(6, beforeResume + 2); }));

    connection->Stop();
    EXPECT_EQ(State(), MonitorConnection::Stopping);
    ASSERT_TRUE(WaitFor([&] { return State() == MonitorConnection::Idle; }));
    EXPECT_FALSE(connection->HasReceivedData());
    EXPECT_EQ(codes.Count(NotifySequenceStarted), 1);
    EXPECT_EQ(codes.Count(NotifySequenceStopped), 1);
    // Every change of the state is told, the start of measuring and the end included.
    EXPECT_EQ(states.states, (std::vector<int>{MonitorConnection::Starting, MonitorConnection::Active,
                                               MonitorConnection::Pausing, MonitorConnection::Paused,
                                               MonitorConnection::Resuming, MonitorConnection::Active,
                                               MonitorConnection::Stopping, MonitorConnection::Idle}));
    // The message, and so front(), is evaluated only when the list is not empty.
    EXPECT_TRUE(sink->shown.empty()) << sink->shown.front().text;

    // [Meas]: every record, numbered from 1, in ppm; the missing value and 2e30 as the marker.
    const int received = codes.measurements;
    CORecMeas meas;
    MeasRecord row;
    // The row is bound before Open so that each MoveNext fills it.
    meas.BindRecord(&row);
    meas.Open();
    int number = 0;
    std::time_t firstTime = 0;
    std::time_t lastTime = 0;
    for (; !meas.IsEOF(); meas.MoveNext()) {
        ++number;
        SCOPED_TRACE(number);
        EXPECT_EQ(row.GetNumber(), number);
        firstTime = number == 1 ? row.GetTime() : firstTime;
        lastTime = row.GetTime();
        if (number == 2) {
            // Sample 2 had no value for filter A.
            EXPECT_EQ(row.GetFilterValue(0), NoValue);
        } else {
            // The tolerance is relative, 1e-4 of the expected ppm, e.g. about 0.003 for sample 3's
            // 53 mg/m³, about 28.97 ppm.
            EXPECT_NEAR(row.GetFilterValue(0), ScriptedAInPpm(number), ScriptedAInPpm(number) * 1e-4);
        }
        if (number == 4) {
            // Sample 4's 2e30 is stored as the missing value too.
            EXPECT_EQ(row.GetFilterValue(2), NoValue);
        } else {
            // The constant 10 mg/m³ at 20 °C and 101.33 kPa comes to about 5.47 ppm.
            EXPECT_NEAR(row.GetFilterValue(2), 10.0 * 8.3143 * 293.15 / (101.33 * 44.01), 1e-3);
        }
    }
    // One row for each new-measurement code the hub sent.
    EXPECT_EQ(number, received);
    EXPECT_EQ(connection->GetLastRecord().GetTime(), lastTime) << "the last record posted";

    // [Event]: the start, the monitor's alarm and power failure, the stop.
    CORecEvent events;
    events.m_strSort = "[EventTime],[EventType]";
    events.Open();
    std::vector<int> types;
    for (; !events.IsEOF(); events.MoveNext()) {
        types.push_back(events.m_EventType);
        if (events.m_EventType == EventSequenceStarted) {
            // The start and stop events carry the times of the first and last stored records.
            EXPECT_EQ(events.m_EventTime, firstTime);
        }
        if (events.m_EventType == EventSequenceStopped) {
            EXPECT_EQ(events.m_EventTime, lastTime);
        }
    }
    // One alarm from sample 1 and one power failure from sample 3; the types are only counted, so
    // the sort fixes just the reading order.
    EXPECT_EQ(std::count(types.begin(), types.end(), EventAlarm), 1);
    EXPECT_EQ(std::count(types.begin(), types.end(), EventPowerFailure), 1);
    EXPECT_EQ(std::count(types.begin(), types.end(), EventSequenceStarted), 1);
    EXPECT_EQ(std::count(types.begin(), types.end(), EventSequenceStopped), 1);

    // [Sequence]: the measured sequence closed and the next one appended.
    EXPECT_EQ(SequenceRows(), sequenceRows + 1);
}

} // namespace

namespace {

TEST_F(MeasurementSequenceTest, StartsWithTheHumidityInPascal) {
    // Pa is the same quantity as kPa, which is the monitor's word for it.
    system().SetHumidityUnit(HumidityUnit::Pascal);
    // No filters are configured here, since only the command sent at the start is checked.
    ASSERT_TRUE(connection->EnsureConnected(false));
    sequence().SetSampleInterval(1);
    sequence().SetTaskSerialNum(MonitorSerial);
    ASSERT_TRUE(connection->StartSequence(std::time(nullptr), true, 0, false));
    ASSERT_TRUE(WaitFor([&] { return codes.measurements >= 1; }));
    EXPECT_EQ(State(), MonitorConnection::Active);
    const std::vector<std::string> lines = monitor.ReceivedLines();
    // Only the presence of the line is checked, not its position among the lines sent.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "SE H_U,U_kPa"), lines.end());
    connection->Stop();
    ASSERT_TRUE(WaitFor([&] { return State() == MonitorConnection::Idle; }));
    EXPECT_TRUE(sink->shown.empty()) << sink->shown.front().text;
}

} // namespace
