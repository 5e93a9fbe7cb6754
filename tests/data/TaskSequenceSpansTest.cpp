#include "TaskSequenceSpans.h"

#include "SequenceFixture.h"
#include "SequenceSpanRows.h"

#include <functional>
#include <optional>

namespace {

// Recorded sequences 1 to 3 over measurements 1 to 30, one minute apart, ten each.
class TaskSequenceSpansTest : public SequenceFixture {
protected:
    static std::time_t TimeOf(std::int32_t number) { return At("2024-05-01 10:00:00") + (number - 1) * 60; }

    static SequenceSpan Recorded(std::int32_t sequence) {
        const std::int32_t first = (sequence - 1) * 10 + 1;
        return {sequence, "Sequence " + std::to_string(sequence), TimeOf(first), TimeOf(first + 9), first,
                first + 9};
    }
    // The row appended when a sequence stops: the numbers of the one before, times after it.
    static SequenceSpan Prepared(const SequenceSpan& before) {
        return {before.numCount + 1,  "Sequence " + std::to_string(before.numCount + 1),
                before.stopTime + 60, before.stopTime + 120,
                before.startNum,      before.stopNum};
    }

    static void AddMeasurements(std::int32_t first, std::int32_t last) {
        CORecMeas meas;
        meas.Open(CRecordset::dynaset);
        for (std::int32_t n = first; n <= last; ++n) {
            meas.AddNew();
            meas.m_MeasTime = TimeOf(n);
            meas.m_MeasNo = n;
            meas.m_FilterValues.fill(NoValue);
            meas.Update();
        }
    }

    static std::vector<std::int32_t> ListedNumbers() {
        std::vector<std::int32_t> numbers;
        for (const SequenceSpan& span : TaskSequenceSpans::ListRecorded()) {
            numbers.push_back(span.numCount);
        }
        return numbers;
    }
};

TEST_F(TaskSequenceSpansTest, TheLastRowIsLeftOutOnlyWithoutMeasurementsOfItsOwn) {
    EXPECT_EQ(ListedNumbers(), std::vector<std::int32_t>{}) << "a new task: its one row is prepared";

    AddMeasurements(1, 10);
    WriteSequenceSpans({Recorded(1)});
    EXPECT_EQ(ListedNumbers(), std::vector<std::int32_t>{1}) << "the only row measured and never closed";

    AddMeasurements(11, 30);
    WriteSequenceSpans({Recorded(1), Recorded(2), Recorded(3), Prepared(Recorded(3))});
    EXPECT_EQ(ListedNumbers(), (std::vector<std::int32_t>{1, 2, 3}));

    // The program ended while sequence 4 measured: it stays in the list.
    AddMeasurements(31, 33);
    EXPECT_EQ(ListedNumbers(), (std::vector<std::int32_t>{1, 2, 3, 4}));
    EXPECT_EQ(TaskSequenceSpans::ListRecorded().back().name, "Sequence 4");
}

TEST_F(TaskSequenceSpansTest, LookUpsFindTheRowOrNothing) {
    AddMeasurements(1, 30);
    WriteSequenceSpans({Recorded(1), Recorded(2), Recorded(3), Prepared(Recorded(3))});
    using LookUp = std::function<std::optional<SequenceSpan>()>;
    const struct {
        const char* name;
        LookUp lookUp;
        std::optional<std::int32_t> found;
    } cases[] = {
        {"first row", [] { return TaskSequenceSpans::GoToSequence(1); }, 1},
        {"prepared row", [] { return TaskSequenceSpans::GoToSequence(4); }, 4},
        {"beyond the last", [] { return TaskSequenceSpans::GoToSequence(5); }, std::nullopt},
        {"\"(All)\" names none", [] { return TaskSequenceSpans::GoToSequence(0); }, std::nullopt},
        {"below", [] { return TaskSequenceSpans::GoToSequence(-1); }, std::nullopt},
        {"times", [] { return TaskSequenceSpans::FindSequenceByTimes(TimeOf(11), TimeOf(20)); }, 2},
        {"other times", [] { return TaskSequenceSpans::FindSequenceByTimes(TimeOf(11), TimeOf(21)); },
         std::nullopt},
        {"numbers", [] { return TaskSequenceSpans::FindSequenceByNumbers(21, 30); }, 3},
        {"other numbers", [] { return TaskSequenceSpans::FindSequenceByNumbers(21, 29); }, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<SequenceSpan> span = c.lookUp();
        ASSERT_EQ(span.has_value(), c.found.has_value());
        if (span) {
            EXPECT_EQ(span->numCount, *c.found);
        }
    }
    const std::optional<SequenceSpan> second = TaskSequenceSpans::GoToSequence(2);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->startTime, TimeOf(11));
    EXPECT_EQ(second->stopTime, TimeOf(20));
    EXPECT_EQ(second->startNum, 11);
    EXPECT_EQ(second->stopNum, 20);
}

TEST_F(TaskSequenceSpansTest, WithoutAnOpenTaskNothingIsListedOrFound) {
    system().SetTaskName({});
    EXPECT_TRUE(TaskSequenceSpans::ListRecorded().empty());
    EXPECT_FALSE(TaskSequenceSpans::GoToSequence(1));
    EXPECT_FALSE(TaskSequenceSpans::FindSequenceByNumbers(0, 0));
}

} // namespace
