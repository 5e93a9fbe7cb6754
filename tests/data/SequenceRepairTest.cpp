#include "SequenceFixture.h"
#include "TaskRecordsets.h"

#include <tuple>

namespace {

// A task as the program left it: its [Sequence] rows (number, first and last measurement),
// measurements 1..count a minute apart, and start and stop events at given measurements.
struct TaskState {
    std::vector<std::tuple<int, int, int>> rows;
    std::vector<std::pair<int, int>> events; // measurement number, event type
};

struct RepairCase {
    const char* name;
    TaskState before;
    int measurements;
    TaskState after;
};

class SequenceRepairTest : public SequenceFixture, public ::testing::WithParamInterface<RepairCase> {
protected:
    static std::time_t TimeOf(int number) { return At("2024-05-01 09:00:00") + 60 * number; }

    static void Store(const TaskState& state, int measurements) {
        {
            CORecSequence rows;
            rows.Open();
            while (!rows.IsEOF()) {
                rows.Delete();
            }
            for (const auto& [number, first, last] : state.rows) {
                SequenceRow row;
                row.numCount = number;
                row.startNum = first;
                row.stopNum = last;
                row.startTime = TimeOf(first);
                row.stopTime = TimeOf(last);
                rows.BindSequenceOwner(&row, CORecSequence::TaskMode);
                rows.AddNew();
                rows.Update();
            }
        }
        CORecMeas meas;
        meas.Open();
        for (int n = 1; n <= measurements; ++n) {
            meas.AddNew();
            meas.m_MeasTime = TimeOf(n);
            meas.m_MeasNo = n;
            meas.Update();
        }
        CORecEvent events;
        for (const auto& [number, type] : state.events) {
            events.WriteEventText(TimeOf(number), "", type, 0.0f);
        }
    }

    // The rows as (number, first, last), with the times checked against the numbers for every
    // row that holds measurements.
    static TaskState Read() {
        TaskState state;
        std::vector<std::pair<std::time_t, std::time_t>> times;
        SequenceRow row;
        CORecSequence rows;
        rows.BindSequenceOwner(&row, CORecSequence::TaskMode);
        rows.Open();
        for (; !rows.IsEOF(); rows.MoveNext()) {
            state.rows.emplace_back(row.numCount, row.startNum, row.stopNum);
            times.emplace_back(row.startTime, row.stopTime);
        }
        // Every row but the current one is a closed sequence, dated by its measurements.
        for (std::size_t i = 0; i + 1 < times.size(); ++i) {
            EXPECT_EQ(times[i].first, TimeOf(std::get<1>(state.rows[i]))) << i;
            EXPECT_EQ(times[i].second, TimeOf(std::get<2>(state.rows[i]))) << i;
        }
        CORecEvent events;
        events.m_strSort = "[EventTime],[EventType]";
        events.Open();
        for (; !events.IsEOF(); events.MoveNext()) {
            state.events.emplace_back(static_cast<int>((events.m_EventTime - TimeOf(0)) / 60),
                                      events.m_EventType);
        }
        return state;
    }

    static void Repair() {
        SequenceSettings sequence;
        sequence.LoadTaskSequence();
        EXPECT_TRUE(system().CloseInterruptedSequence(sequence));
        sequence.CloseTaskSequence();
    }
};

TEST_P(SequenceRepairTest, ClosesOnlyAMeasuredSequenceAndFinishesAnEarlierRepair) {
    const RepairCase& c = GetParam();
    Store(c.before, c.measurements);
    Repair();
    const TaskState repaired = Read();
    EXPECT_EQ(repaired.rows, c.after.rows);
    EXPECT_EQ(repaired.events, c.after.events);
    Repair(); // a second run finds nothing to do
    const TaskState again = Read();
    EXPECT_EQ(again.rows, repaired.rows);
    EXPECT_EQ(again.events, repaired.events);
    EXPECT_TRUE(sink->shown.empty());
}

void PrintTo(const RepairCase& c, std::ostream* os) {
    *os << c.name;
}

constexpr int Start = EventSequenceStarted;
constexpr int Stop = EventSequenceStopped;

INSTANTIATE_TEST_SUITE_P(
    Cases, SequenceRepairTest,
    ::testing::Values(
        RepairCase{"MeasuredNeverClosed",
                   {{{1, 1, 1}}, {{1, Start}}},
                   3,
                   {{{1, 1, 3}, {2, 1, 3}}, {{1, Start}, {3, Stop}}}},
        RepairCase{"SecondSequenceInterrupted",
                   {{{1, 1, 2}, {2, 3, 3}}, {{1, Start}, {2, Stop}, {3, Start}}},
                   4,
                   {{{1, 1, 2}, {2, 3, 4}, {3, 3, 4}}, {{1, Start}, {2, Stop}, {3, Start}, {4, Stop}}}},
        // The first record of a sequence stored, its start event and start numbers not.
        RepairCase{"RecordOutsideAnySequence",
                   {{{1, 1, 2}, {2, 1, 2}}, {{1, Start}, {2, Stop}}},
                   3,
                   {{{1, 1, 2}, {2, 3, 3}, {3, 3, 3}}, {{1, Start}, {2, Stop}, {3, Start}, {3, Stop}}}},
        RepairCase{"StaleSequenceStart",
                   {{{1, 1, 2}, {2, 1, 2}}, {{1, Start}, {2, Stop}, {3, Start}}},
                   5,
                   {{{1, 1, 2}, {2, 3, 5}, {3, 3, 5}}, {{1, Start}, {2, Stop}, {3, Start}, {5, Stop}}}},
        // An earlier repair wrote the stop event and ended before it saved and appended.
        RepairCase{"EarlierRepairStoppedHalfWay",
                   {{{1, 1, 1}}, {{1, Start}, {2, Stop}}},
                   2,
                   {{{1, 1, 2}, {2, 1, 2}}, {{1, Start}, {2, Stop}}}},
        // The next row was appended, the stop event never written: the empty row stays open.
        RepairCase{"AppendedRowWithoutStopEvent",
                   {{{1, 1, 2}, {2, 1, 2}}, {{1, Start}}},
                   2,
                   {{{1, 1, 2}, {2, 1, 2}}, {{1, Start}, {2, Stop}}}},
        RepairCase{"StartedWithoutMeasurements",
                   {{{1, 1, 2}, {2, 1, 2}}, {{1, Start}, {2, Stop}}},
                   2,
                   {{{1, 1, 2}, {2, 1, 2}}, {{1, Start}, {2, Stop}}}},
        RepairCase{"StartAndStopAtOneTime",
                   {{{1, 1, 1}, {2, 1, 1}}, {{1, Start}, {1, Stop}}},
                   1,
                   {{{1, 1, 1}, {2, 1, 1}}, {{1, Start}, {1, Stop}}}},
        RepairCase{"NoSequenceYet", {{{1, 0, 0}}, {}}, 0, {{{1, 0, 0}}, {}}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
