#include "MeasurementStore.h"
#include "OnlineSessionFixture.h"

#include <ctime>

namespace {

constexpr int CommunicationStopped = 231;
constexpr int StartEvent = 5;

// The monitor numbers its samples; sample n is dated n minutes after the base, so that a stored
// time tells which sample it was.
SimMeasurement NumberedSample(int counter, std::time_t base) {
    SimMeasurement sample;
    sample.counter = counter;
    sample.time = base + 60 * counter;
    sample.filters[0].value = 50.0f;
    return sample;
}

// The monitor's samples are numbered; sample n is dated n minutes after the base, so that a stored
// time tells which sample it was. A sample made while no start had asked for service requests
// ("CO_SRQ 1,1", sent right before "STA_M") is noted as made before the start.
class OnlineStartAfterLinkFailure : public OnlineSession {
protected:
    void SetUp() override {
        OnlineSession::SetUp();
        base_ = std::time(nullptr) - 3600;
        monitor.WithState([this](MonitorState& state) {
            state.sampleSource = [this](MonitorState& s) {
                SimMeasurement sample = NumberedSample(++s.sampleCounter, base_);
                if (s.serviceRequestA == 0) {
                    madeBeforeStart_.push_back(s.sampleCounter);
                }
                return sample;
            };
        });
    }

    std::time_t base_ = 0;
    std::vector<int> madeBeforeStart_; // under the monitor's lock
};

// The monitor stops answering while it measures, until the program gives up ("Task stopped /
// Communication error"); then it answers again, and what it was asked meanwhile it answers all at
// once, a measurement among them. The next Start's sequence begins with the first measurement the
// monitor made after it started, with its start event there: the one made before is no part of it.
TEST_F(OnlineStartAfterLinkFailure, AMeasurementMadeBeforeStartIsNoPartOfTheNextSequence) {
    StartProgram();
    NewTask(QStringLiteral("Held up"));
    MeasureFilterA();
    StartNow();
    messages.Clear();

    monitor.Freeze();
    ASSERT_TRUE(WaitWithEvents([&] { return monitorConnection->GetState() == MonitorConnection::Idle; },
                               std::chrono::minutes(3)));
    ASSERT_TRUE(WaitWithEvents([&] { return !messages.Shown().empty(); }));
    EXPECT_EQ(messages.ShownIds(), std::vector<int>{CommunicationStopped});
    const std::int32_t firstRunLast = MeasurementStore::GetLastStored().GetNumber();
    // What the monitor makes from now until a start asks it again counts as made before that start.
    monitor.WithState([](MonitorState& state) { state.serviceRequestA = 0; });
    monitor.Resume();

    StartNow();
    const std::vector<int> before = monitor.WithState([this](MonitorState&) { return madeBeforeStart_; });
    ASSERT_FALSE(before.empty()) << "the monitor answered what it was asked while it was held up";
    CORecMeas first;
    first.m_strFilter = "[MeasNo] = " + std::to_string(firstRunLast + 1);
    first.Open();
    ASSERT_FALSE(first.IsEOF());
    const auto sample = static_cast<int>((first.m_MeasTime - base_) / 60);
    EXPECT_GT(sample, before.back()) << "the sequence begins with sample " << sample
                                     << "; made before its start: " << testing::PrintToString(before);
    const std::vector<std::time_t> starts = EventTimes(StartEvent);
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts.back(), first.m_MeasTime);
}

} // namespace
