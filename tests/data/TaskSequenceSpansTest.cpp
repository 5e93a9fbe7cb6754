/*
 * Checks how TaskSequenceSpans lists and looks up the sequence rows of the open task, using rows
 * and measurements that the fixture writes. ListedNumbers reduces each listing to its row numbers
 * so that whole listings compare in one expectation. A row stays out of the list until
 * measurements of its own exist, and every lookup answers with the row or with nothing.
 */
#include "TaskSequenceSpans.h"

#include "SequenceSpansFixture.h"

#include <functional>
#include <optional>

namespace {

class TaskSequenceSpansTest : public SequenceSpansFixture {
protected:
    // Returns each listed row's numCount, in listing order.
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

    // Measurements 11 to 30 give rows 2 and 3 their own numbers, 11–20 and 21–30, while prepared
    // row 4 still has none and stays out.
    AddMeasurements(11, 30);
    WriteSequenceSpans({Recorded(1), Recorded(2), Recorded(3), Prepared(4)});
    EXPECT_EQ(ListedNumbers(), (std::vector<std::int32_t>{1, 2, 3}));

    // The program ended while sequence 4 measured: it stays in the list.
    AddMeasurements(31, 33);
    EXPECT_EQ(ListedNumbers(), (std::vector<std::int32_t>{1, 2, 3, 4}));
    EXPECT_EQ(TaskSequenceSpans::ListRecorded().back().name, "Sequence 4");
}

// Rows that repeat the numbers of the row before them (appended again after a stop or an open
// while an older version of the program closed a sequence twice) hold no measurements of their
// own, wherever they stand.
TEST_F(TaskSequenceSpansTest, RowsRepeatingTheNumbersBeforeThemAreLeftOut) {
    AddMeasurements(1, 20);
    const SequenceSpan third = Renumbered(Recorded(2), 3);
    // The expected {1, 3} shows that prepared row 2 in the middle and the two repeats after row 3
    // are all dropped, while row 3, holding measurements 11–20, is listed.
    WriteSequenceSpans({Recorded(1), Prepared(2), third, Repeating(third, 4), Repeating(third, 5)});
    EXPECT_EQ(ListedNumbers(), (std::vector<std::int32_t>{1, 3}));
}

TEST_F(TaskSequenceSpansTest, LookUpsFindTheRowOrNothing) {
    AddMeasurements(1, 30);
    WriteSequenceSpans({Recorded(1), Recorded(2), Recorded(3), Prepared(4)});
    using LookUp = std::function<std::optional<SequenceSpan>()>;
    // Each case pairs a lookup with the row number it must find, or with nullopt when it must find
    // nothing.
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
        // The assertion stops a case before the dereference below when exactly one of the two is
        // empty.
        ASSERT_EQ(span.has_value(), c.found.has_value());
        if (span) {
            EXPECT_EQ(span->numCount, *c.found);
        }
    }
    // A found row carries its times and its first and last measurement numbers, here 11 and 20.
    const std::optional<SequenceSpan> second = TaskSequenceSpans::GoToSequence(2);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->startTime, TimeOf(11));
    EXPECT_EQ(second->stopTime, TimeOf(20));
    EXPECT_EQ(second->startNum, 11);
    EXPECT_EQ(second->stopNum, 20);
}

TEST_F(TaskSequenceSpansTest, WithoutAnOpenTaskNothingIsListedOrFound) {
    // An empty task name leaves no task open, so listing and every lookup come back empty.
    system().SetTaskName({});
    EXPECT_TRUE(TaskSequenceSpans::ListRecorded().empty());
    EXPECT_FALSE(TaskSequenceSpans::GoToSequence(1));
    EXPECT_FALSE(TaskSequenceSpans::FindSequenceByNumbers(0, 0));
}

} // namespace
