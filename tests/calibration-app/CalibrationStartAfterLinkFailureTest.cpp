#include "CalibrationAppFixture.h"

#include <cmath>

namespace {

// The monitor numbers its samples: sample n reports n mV on filter A, which the program stores as
// n × 1000 µV. A sample made while no start had asked for service requests ("CO_SRQ 1,1", sent
// right before the start) is noted as made before the start.
class CalibrationStartAfterLinkFailure : public CalibrationAppFixture {
protected:
    void SetUp() override {
        CalibrationAppFixture::SetUp();
        monitor.WithState([this](MonitorState& state) {
            state.sampleSource = [this](MonitorState& s) {
                SimMeasurement sample;
                sample.counter = ++s.sampleCounter;
                sample.filters[0].value = static_cast<float>(s.sampleCounter);
                if (s.serviceRequestA == 0) {
                    madeBeforeStart_.push_back(s.sampleCounter);
                }
                return sample;
            };
        });
    }

    // The sample whose signal is stored with the measurement of the number.
    static int SampleOf(std::int32_t number) {
        CORecMeas row(7);
        row.m_strFilter = "[MeasNo] = " + std::to_string(number);
        row.Open();
        return row.IsEOF() ? 0 : static_cast<int>(std::lround(row.m_FilterValues[0] / 1000.0f));
    }

    std::vector<int> madeBeforeStart_; // under the monitor's lock
};

// The monitor stops answering while it measures, until the program gives up ("Task stopped /
// Communication error"); then it answers again, and what it was asked meanwhile it answers all at
// once, a sample among them. The next Start's sequence begins with the first sample the monitor made
// after it started: the one made before is no part of it, and the answers that came late are no
// answer to the start's questions.
TEST_F(CalibrationStartAfterLinkFailure, ASampleMadeBeforeStartIsNoPartOfTheNextSequence) {
    StartWithTask("Held up");
    ASSERT_TRUE(Pick("Sequence", "Start..."));
    ASSERT_TRUE(WaitFor([] { return MeasurementStore::GetLastStored().GetNumber() >= 2; }));
    messages.Clear();

    monitor.Freeze();
    ASSERT_TRUE(
        WaitFor([&] { return connection->GetState() == MonitorConnection::Idle; }, std::chrono::minutes(3)));
    ASSERT_TRUE(WaitFor([&] { return !messages.Shown().empty(); }));
    EXPECT_EQ(messages.ShownIds(), std::vector<int>{CalibrationString::CommunicationStopped});
    const std::int32_t firstRunLast = MeasurementStore::GetLastStored().GetNumber();
    monitor.WithState([](MonitorState& state) { state.serviceRequestA = 0; });
    monitor.Resume();
    messages.Clear();

    ASSERT_TRUE(Pick("Sequence", "Start..."));
    ASSERT_TRUE(WaitFor([&] { return MeasurementStore::GetLastStored().GetNumber() >= firstRunLast + 2; }));
    EXPECT_EQ(connection->GetState(), MonitorConnection::Active);
    EXPECT_TRUE(messages.Shown().empty()) << messages.ShownTexts();
    const std::vector<int> before = monitor.WithState([this](MonitorState&) { return madeBeforeStart_; });
    ASSERT_FALSE(before.empty()) << "the monitor answered what it was asked while it was held up";
    EXPECT_GT(SampleOf(firstRunLast + 1), before.back())
        << "made before the start: " << testing::PrintToString(before);
    const std::vector<CalibrationSequenceRow> rows = StoredSequences();
    ASSERT_GE(rows.size(), 2u);
    EXPECT_EQ(rows[1].startNum, firstRunLast + 1);
}

} // namespace
