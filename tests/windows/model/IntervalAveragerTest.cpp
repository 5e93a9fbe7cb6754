/*
 * Checks that IntervalAverager walks a WindowSettings range and hands each record with filter
 * values replaced by the mean over the averaging length before it. In number mode that length
 * counts measurements. In time mode it counts minutes, and the record exactly one interval old is
 * included. A sequence-stop event restarts the average, and invalid values are skipped.
 */
#include "IntervalAverager.h"

#include "MeasRowsFixture.h"
#include "WindowSettings.h"

#include <vector>

namespace {

class IntervalAveragerTest : public MeasRowsFixture {
protected:
    // Equality and printing let EXPECT_EQ compare and report whole passes.
    struct Shown {
        std::int32_t number;
        float value;
        friend bool operator==(const Shown&, const Shown&) = default;
        friend std::ostream& operator<<(std::ostream& out, const Shown& s) {
            return out << "#" << s.number << " " << s.value;
        }
    };

    // Every record a pass delivers: its number and filter A's (averaged) value.
    std::vector<Shown> Pass(const WindowSettings& settings) {
        IntervalAverager averager;
        averager.ConfigureAverager(settings);
        std::vector<Shown> shown;
        // The averager is configured first, read from first to end, then closed.
        for (averager.ReadFirstAverage(); !averager.IsAveragerAtEnd(); averager.ReadNextAverage()) {
            shown.push_back(
                {averager.GetCurrentAverage().GetNumber(), averager.GetCurrentAverage().GetFilterValue(0)});
        }
        averager.CloseAverager();
        return shown;
    }
};

TEST_F(IntervalAveragerTest, NumberModeAveragesTheLastMeasurementsFromTheFirstShownOn) {
    AddRows(1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    WindowSettings settings;
    settings.SetNumberMode(true);
    settings.SetAveraging(true);
    settings.SetAverageLength(5);
    settings.SetRangeFirstNum(8);
    settings.SetRangeLastNum(10);
    // Measurement 8 is the mean over 4 to 8.
    EXPECT_EQ(Pass(settings), (std::vector<Shown>{{8, 6.0f}, {9, 7.0f}, {10, 8.0f}}));

    settings.SetAveraging(false);
    // Without averaging the same range gives the raw values.
    EXPECT_EQ(Pass(settings), (std::vector<Shown>{{8, 8.0f}, {9, 9.0f}, {10, 10.0f}}));

    // A range starting before the first row begins at the first row.
    settings.SetAveraging(true);
    settings.SetRangeFirstNum(2);
    settings.SetRangeLastNum(3);
    // Record 2 averages rows 1 and 2: (1 + 2) / 2 = 1.5. Record 3 averages rows 1 to 3: 6 / 3 = 2.
    EXPECT_EQ(Pass(settings), (std::vector<Shown>{{2, 1.5f}, {3, 2.0f}}));
}

TEST_F(IntervalAveragerTest, TimeModeIncludesTheRecordExactlyOneIntervalOld) {
    AddRows(1, {3, 6, 9, 12, 15, 18, 21}, 20);
    WindowSettings settings;
    settings.SetAveraging(true);
    settings.SetAverageLength(1); // 60 s
    settings.SetRangeFirstTime(TimeOf(5, 20));
    settings.SetRangeLastTime(TimeOf(7, 20));
    // Measurement 5 at 80 s averages 2 (20 s), 3, 4 and itself: the 60 s old one included.
    EXPECT_EQ(Pass(settings), (std::vector<Shown>{{5, 10.5f}, {6, 13.5f}, {7, 16.5f}}));
}

TEST_F(IntervalAveragerTest, AveragesStartAgainAfterASequenceStop) {
    AddRows(1, {10, 20, 30, 40, 50});
    AddRows(6, {NoValue, NoValue});
    // The stop event sits at the time of measurement 3. Record 3 still averages 1 to 3, giving 20;
    // record 4 starts afresh.
    AddEvent(TimeOf(3, 60), EventSequenceStopped);
    WindowSettings settings;
    settings.SetNumberMode(true);
    settings.SetAveraging(true);
    settings.SetAverageLength(10);
    settings.SetRangeFirstNum(1);
    settings.SetRangeLastNum(7);
    // 4 is averaged over itself alone; 6 and 7 have no value of their own but 4 and 5 have.
    EXPECT_EQ(Pass(settings),
              (std::vector<Shown>{
                  {1, 10.0f}, {2, 15.0f}, {3, 20.0f}, {4, 40.0f}, {5, 45.0f}, {6, 45.0f}, {7, 45.0f}}));
}

TEST_F(IntervalAveragerTest, ASlotWithoutAnyValidValueKeepsTheRecordsOwnValue) {
    AddRows(1, {NoValue, 2e30f, NoValue});
    WindowSettings settings;
    settings.SetNumberMode(true);
    settings.SetAveraging(true);
    settings.SetAverageLength(3);
    settings.SetRangeFirstNum(1);
    settings.SetRangeLastNum(3);
    // 2e30 does not count as valid here. Record 3's slot holds it, yet record 3 keeps NoValue.
    // Record 2 keeps its own 2e30.
    EXPECT_EQ(Pass(settings), (std::vector<Shown>{{1, NoValue}, {2, 2e30f}, {3, NoValue}}));
}

} // namespace
