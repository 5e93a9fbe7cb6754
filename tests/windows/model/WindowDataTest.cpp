/*
 * Checks WindowData, which caches the records of a WindowSettings range and walks them, together
 * with the analysis WindowSettings runs over that cache. The analysis yields data minimum and
 * maximum per axis, curve statistics and channel averages between the cursors. Settings are
 * attached before analysis. A live record can extend the cache only when it directly follows the
 * kept records. The file also covers the range operations (zoom, scroll, move, scroll to either
 * end), window numbering with its limit, and the cursor source taken from a window.
 */
#include "WindowData.h"

#include "COException.h"
#include "CursorSource.h"
#include "MeasRowsFixture.h"
#include "WindowDefinition.h"
#include "WindowSettings.h"

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace {

class WindowDataTest : public MeasRowsFixture {
protected:
    // Number-mode settings over the measurements first to last, curve A on the left axis in ppm.
    static WindowSettings NumberRange(std::int32_t first, std::int32_t last) {
        WindowSettings settings;
        settings.SetNumberMode(true);
        settings.SetRangeFirstNum(first);
        settings.SetRangeLastNum(last);
        CurveEntry curve;
        curve.SetAxis(0);
        curve.SetFilter(0);
        curve.SetUnit(GasUnit::Ppm);
        settings.Curves() = {curve};
        return settings;
    }

    static void Load(WindowSettings& settings, WindowData& data) {
        // Attaching reads the range into the cache; the analysis then works over what was read, so
        // the order matters.
        data.AttachSettings(settings);
        settings.AnalyseWindowData(data);
    }

    static std::vector<std::int32_t> Numbers(WindowData& data) {
        std::vector<std::int32_t> numbers;
        // A full pass from ReadFirst until IsAtEnd, as every check here walks the cache.
        for (data.ReadFirst(); !data.IsAtEnd(); data.ReadNext()) {
            numbers.push_back(data.GetCurrent().GetNumber());
        }
        return numbers;
    }
};

TEST_F(WindowDataTest, TheLoadKeepsTheRecordsAndComputesTheStatisticsBetweenTheCursors) {
    // Rows 1 to 7 are empty, so the range 8 to 13 holds 7, 4, 1, 2, 3 and 9.
    AddRows(1, {NoValue, NoValue, NoValue, NoValue, NoValue, NoValue, NoValue, 7, 4, 1, 2, 3, 9});
    struct Case {
        std::int32_t from, to;
        std::int32_t count;
        double minimum, maximum, average, stdDev, slope;
    };
    constexpr double none = CurveStatistics::NotComputed;
    const Case cases[] = {
        {10, 12, 3, 1.0, 3.0, 2.0, 1.0, 1.0},
        {0, 0, 0, none, none, none, none, none},
        {11, 11, 1, 2.0, 2.0, 2.0, none, none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        WindowSettings settings = NumberRange(8, 13);
        settings.SetCursorFrom(c.from);
        settings.SetCursorTo(c.to);
        WindowData data;
        Load(settings, data);
        EXPECT_EQ(data.GetState(), WindowData::Complete);
        EXPECT_EQ(data.GetRecordCount(), 6);
        EXPECT_EQ(data.GetFirstNumber(), 8);
        EXPECT_EQ(Numbers(data), (std::vector<std::int32_t>{8, 9, 10, 11, 12, 13}));
        const CurveStatistics& s = settings.Curves()[0].Statistics();
        EXPECT_EQ(s.count, c.count);
        EXPECT_DOUBLE_EQ(s.minimum, c.minimum);
        EXPECT_DOUBLE_EQ(s.maximum, c.maximum);
        EXPECT_DOUBLE_EQ(s.average, c.average);
        EXPECT_DOUBLE_EQ(s.stdDev, c.stdDev);
        EXPECT_DOUBLE_EQ(s.slope, c.slope);
        // Data minimum and maximum span the whole range, not just the cursors: 1 and 9 in every
        // case.
        EXPECT_EQ(settings.GetDataMin(0), 1.0f);
        EXPECT_EQ(settings.GetDataMax(0), 9.0f);
        EXPECT_EQ(settings.GetLeftCursorRecord().GetNumber(), c.from);
    }
}

TEST_F(WindowDataTest, DataRangesStayOpenForFlatDataAndEmptyAxes) {
    struct Case {
        const char* name;
        std::vector<float> values; // ppm
        UnitCode unit;
        int scaleMode;
        float minimum, maximum;
    };
    const Case cases[] = {
        {"flat 5", {5.0f, 5.0f}, GasUnit::Ppm, 0, 4.9975f, 5.005f},
        {"no value", {NoValue, NoValue}, GasUnit::Ppm, 0, 0.0f, -1.0f},
        {"no value, fixed", {NoValue}, GasUnit::Ppm, 2, -3.0f, 8.0f},
    };
    char task = 'A';
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own task (RANGETKA, RANGETKB, ...), so rows of earlier cases stay out
        // of its table.
        MakeTask(std::string("RANGETK") + task++);
        std::int32_t number = 1;
        for (const float value : c.values) {
            AddRows(number++, {value});
        }
        // number has run one past the last row added.
        WindowSettings settings = NumberRange(1, number - 1);
        settings.Curves()[0].SetUnit(c.unit);
        settings.SetAutoScaleMode(0, c.scaleMode);
        settings.SetAutoScaleMin(0, -3.0f);
        settings.SetAutoScaleMax(0, 8.0f);
        WindowData data;
        Load(settings, data);
        EXPECT_FLOAT_EQ(settings.GetDataMin(0), c.minimum);
        EXPECT_FLOAT_EQ(settings.GetDataMax(0), c.maximum);
    }
}

TEST_F(WindowDataTest, LargeFlatValuesAndConstantCurvesKeepASoundRangeAndDeviation) {
    // 400 ppm shown in ppb: the widening by 0.01 is below half a float step there.
    AddRows(1, {400.0f, 400.0f, 400.0f, 400.0f});
    WindowSettings settings = NumberRange(1, 4);
    settings.Curves()[0].SetUnit(GasUnit::Ppb);
    settings.SetCursorFrom(1);
    settings.SetCursorTo(4);
    WindowData data;
    Load(settings, data);
    // The range must still open, and by less than one unit.
    EXPECT_GT(settings.GetDataMax(0), settings.GetDataMin(0));
    EXPECT_LT(settings.GetDataMax(0) - settings.GetDataMin(0), 1.0f);
    const CurveStatistics& s = settings.Curves()[0].Statistics();
    EXPECT_EQ(s.count, 4);
    // Four equal values must give a finite, non-negative deviation close to zero.
    EXPECT_TRUE(std::isfinite(s.stdDev));
    EXPECT_GE(s.stdDev, 0.0);
    EXPECT_NEAR(s.stdDev, 0.0, 1e-3);
}

TEST_F(WindowDataTest, APassGivenUpEarlyLeavesNothingForTheNextAndTheIndexStaysInBounds) {
    AddRows(1, {1, 2, 3, 4});
    WindowSettings settings = NumberRange(1, 4);
    WindowData data;
    data.AttachSettings(settings);
    data.ReadFirst();
    // The pass is left mid-way; the next full pass must still see all four and the cache must not
    // grow.
    data.ReadNext(); // given up in the reading state
    EXPECT_EQ(Numbers(data), (std::vector<std::int32_t>{1, 2, 3, 4}));
    EXPECT_EQ(data.CachedRecords(), 4u);
    // Reading on past the end gives an empty record, never one beyond the cache.
    data.ReadNext();
    data.ReadNext();
    EXPECT_TRUE(data.IsAtEnd());
    EXPECT_FALSE(data.GetCurrent().HasNumber());
}

TEST_F(WindowDataTest, ALiveRecordJoinsTheCacheWithoutReadingTheRangeAgain) {
    AddRows(1, {1, 2, 3, 4, 5});
    WindowSettings settings = NumberRange(2, 5);
    WindowData data;
    Load(settings, data);
    ASSERT_EQ(Numbers(data), (std::vector<std::int32_t>{2, 3, 4, 5}));

    // The task is gone: a read of the database would find nothing.
    data.CloseData();
    // Closing and renaming the task means any reread of the range finds no rows, so the expected
    // numbers can only come from the cache.
    system().SetTaskName("NOSUCHTK");
    MeasRecord live;
    live.SetNumber(6);
    live.SetTime(TimeOf(6, 60));
    live.SetFilterValue(0, 60.0f);
    // The range slides with its length kept, to 3 to 6, before the live record is appended.
    settings.MoveRangeEnd(live.GetTime(), 6);
    ASSERT_TRUE(data.AppendRecord(live));
    EXPECT_FALSE(data.AppendRecord(live)); // not newer
    settings.AnalyseWindowData(data);
    // Record 2 falls out of the moved range. Max 60 comes from the live record; min 3 from the
    // first kept one.
    EXPECT_EQ(Numbers(data), (std::vector<std::int32_t>{3, 4, 5, 6}));
    EXPECT_EQ(data.GetRecordCount(), 4);
    EXPECT_EQ(settings.GetDataMax(0), 60.0f);
    EXPECT_EQ(settings.GetDataMin(0), 3.0f);

    WindowData unread;
    // Data never attached has no kept records to join.
    EXPECT_FALSE(unread.AppendRecord(live));
}

// A live record joins only kept records that reach the measurement before it: after the range
// was moved back (the kept records end earlier), the window has to read its range again.
TEST_F(WindowDataTest, ALiveRecordJoinsOnlyKeptRecordsThatReachTheOneBeforeIt) {
    AddRows(1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    const struct {
        std::int32_t first, last; // the kept range
        std::int32_t live;
        bool joins;
    } cases[] = {{3, 10, 11, true}, {3, 8, 11, false}, {3, 10, 12, false}, {3, 10, 10, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.first) + ".." + std::to_string(c.last) + " + " +
                     std::to_string(c.live));
        WindowSettings settings = NumberRange(c.first, c.last);
        WindowData data;
        Load(settings, data);
        const std::vector<std::int32_t> kept = Numbers(data);
        MeasRecord live;
        live.SetNumber(c.live);
        live.SetTime(TimeOf(c.live, 60));
        settings.MoveRangeEnd(live.GetTime(), c.live);
        EXPECT_EQ(data.AppendRecord(live), c.joins);
        if (!c.joins) {
            // A refused record leaves the cache as it was.
            EXPECT_EQ(Numbers(data), kept) << "nothing changed";
        }
    }
}

TEST_F(WindowDataTest, ClosedDataReadsTheTaskCurrentAtTheNextAttach) {
    AddRows(1, {1, 2});
    WindowSettings settings = NumberRange(1, 10);
    WindowData data;
    Load(settings, data);
    EXPECT_EQ(data.CachedRecords(), 2u);
    // After CloseData the next attach reads the task that is current then: SEQTASKB with three
    // rows.
    data.CloseData();
    MakeTask("SEQTASKB");
    AddRows(1, {1, 2, 3});
    Load(settings, data);
    EXPECT_EQ(data.CachedRecords(), 3u);
}

TEST_F(WindowDataTest, TheLoadAveragesEveryChannelBetweenTheCursorsWhetherShownOrNot) {
    // AddRows fills every other channel with NoValue, so channel 6 has no value at all.
    AddRows(9, {90, 100, 110, NoValue, 130});
    WindowSettings settings = NumberRange(9, 13);
    settings.Curves().clear();
    settings.SetCursorFrom(10);
    settings.SetCursorTo(12);
    WindowData data;
    Load(settings, data);
    // Cursors 10 to 12 give 100, 110 and NoValue; the invalid one is skipped: (100 + 110) / 2 =
    // 105. No curve is shown.
    EXPECT_FLOAT_EQ(settings.GetChannelAverage(0), 105.0f);
    EXPECT_EQ(settings.GetChannelAverage(6), ChannelAverages::NoAverage);

    // The averages belong to the window whose data were analysed.
    WindowSettings copy = NumberRange(1, 2);
    // Both assignment and copy construction leave the averages behind: the copy reads 0.
    copy = settings;
    EXPECT_EQ(copy.GetChannelAverage(0), 0.0f);
    EXPECT_EQ(WindowSettings(settings).GetChannelAverage(0), 0.0f);
}

TEST_F(WindowDataTest, RangeOperations) {
    const std::time_t t0 = At("2024-05-01 10:00:00");
    struct Case {
        const char* name;
        bool numberMode;
        // Int64 holds both times and numbers near the int32 limit. Each case sets both ranges; the
        // mode picks which one the operation moves and GetRangeStart/End report.
        std::int64_t first, last;
        void (WindowSettings::*operation)();
        std::int64_t expectedFirst, expectedLast;
    };
    const Case cases[] = {
        {"zoom out 10 min", false, t0, t0 + 600, &WindowSettings::ZoomOut, t0 - 300, t0 + 600},
        {"zoom out 1 s", false, t0, t0 + 1, &WindowSettings::ZoomOut, t0 - 20, t0 + 1},
        {"zoom out one number", true, 50, 50, &WindowSettings::ZoomOut, 49, 50},
        {"zoom out end before start", true, 50, 40, &WindowSettings::ZoomOut, 49, 40},
        {"zoom out stops at 1", true, 3, 100, &WindowSettings::ZoomOut, 1, 100},
        {"zoom out keeps a start below 1", true, -20, 10, &WindowSettings::ZoomOut, -20, 10},
        {"zoom out stops at 1970", false, 100, 1000, &WindowSettings::ZoomOut, 0, 1000},
        {"back half", true, 151, 250, &WindowSettings::ScrollBackHalf, 102, 201},
        {"back half stops at 1", true, 20, 120, &WindowSettings::ScrollBackHalf, 1, 101},
        {"back half end before start", true, 50, 40, &WindowSettings::ScrollBackHalf, 50, 40},
        {"forward half", false, t0, t0 + 600, &WindowSettings::ScrollForwardHalf, t0 + 300, t0 + 900},
        {"forward half stops at the last number", true, 2147483000, 2147483600,
         &WindowSettings::ScrollForwardHalf, 2147483047, 2147483647},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WindowSettings settings;
        settings.SetNumberMode(c.numberMode);
        settings.SetRangeFirstNum(static_cast<std::int32_t>(c.first));
        settings.SetRangeLastNum(static_cast<std::int32_t>(c.last));
        settings.SetRangeFirstTime(static_cast<std::time_t>(c.first));
        settings.SetRangeLastTime(static_cast<std::time_t>(c.last));
        settings.SetCursorFrom(3);
        (settings.*c.operation)();
        EXPECT_EQ(settings.GetRangeStart(), c.expectedFirst);
        EXPECT_EQ(settings.GetRangeEnd(), c.expectedLast);
    }
}

TEST_F(WindowDataTest, MovingZoomingAndScrollingToTheEnds) {
    WindowSettings settings = NumberRange(151, 250);
    settings.SetRangeFirstTime(At("2024-05-01 11:00:00"));
    settings.SetRangeLastTime(At("2024-05-01 12:00:00"));
    // Both ends move by one number and by 20 s.
    settings.MoveRangeEnd(At("2024-05-01 12:00:20"), 251);
    EXPECT_EQ(settings.GetRangeFirstNum(), 152);
    EXPECT_EQ(settings.GetStoredFirstTime(), At("2024-05-01 11:00:20"));

    MeasRecord a = Record("2024-05-01 11:30:00", 200);
    MeasRecord b = Record("2024-05-01 11:40:00", 180);
    // The smaller cursor number, 180, becomes the start whichever cursor is given first.
    settings.ZoomToCursors(a, b);
    EXPECT_EQ(settings.GetRangeFirstNum(), 180);
    settings.SetNumberMode(false);
    settings.ZoomToCursors(a, a);
    EXPECT_EQ(settings.GetStoredFirstTime(), At("2024-05-01 11:30:00"));

    // An empty table leaves the range but clears the cursors.
    settings.SetNumberMode(true);
    settings.SetCursorFrom(190);
    // No rows exist yet, so the range stays at 180 while the cursor is cleared.
    settings.ScrollToLast();
    EXPECT_EQ(settings.GetRangeFirstNum(), 180);
    EXPECT_EQ(settings.GetCursorFrom(), 0);

    AddRows(1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    settings.SetRangeFirstNum(3);
    settings.SetRangeLastNum(5);
    settings.ScrollToLast();
    // The span of 2 is kept: 8 to 10, then 1 to 3.
    EXPECT_EQ(settings.GetRangeFirstNum(), 8);
    EXPECT_EQ(settings.GetRangeLastNum(), 10);
    settings.ScrollToFirst();
    EXPECT_EQ(settings.GetRangeFirstNum(), 1);
    EXPECT_EQ(settings.GetRangeLastNum(), 3);
    settings.SetNumberMode(false);
    settings.SetRangeLastTime(settings.GetStoredFirstTime() + 120);
    settings.ScrollToLast();
    // The time span of 120 s is kept, ending at the last row's time.
    EXPECT_EQ(settings.GetRangeLastTime(), TimeOf(10, 60));
    EXPECT_EQ(settings.GetStoredFirstTime(), TimeOf(8, 60));
}

// The last measurements repeat the stored times of earlier ones, as after the PC's clock was set
// back: a range of numbers and a range of times go to the last measured.
TEST_F(WindowDataTest, ScrollingToTheEndOfATaskWhoseTimesRepeatAnHour) {
    AddRows(1, {1, 2, 3, 4, 5}, 600);
    {
        // Numbers 6 to 9 at the stored times of 1 to 4.
        CORecMeas meas;
        meas.Open(CRecordset::dynaset);
        for (std::int32_t number = 6; number <= 9; ++number) {
            meas.AddNew();
            // Numbers 6 to 9 reuse the times of 1 to 4 at 600 s spacing, so number 5 has the
            // latest stored time.
            meas.m_MeasTime = TimeOf(number - 5, 600);
            meas.m_MeasNo = number;
            meas.m_FilterValues.fill(NoValue);
            meas.Update();
        }
    }
    WindowSettings settings = NumberRange(1, 2);
    settings.ScrollToLast();
    EXPECT_EQ(settings.GetRangeLastNum(), 9);
    EXPECT_EQ(settings.GetRangeFirstNum(), 8);
    settings.ScrollToFirst();
    EXPECT_EQ(settings.GetRangeFirstNum(), 1);
    settings.SetNumberMode(false);
    settings.SetRangeFirstTime(TimeOf(1, 600));
    settings.SetRangeLastTime(TimeOf(2, 600));
    settings.ScrollToLast();
    // The range ends at number 9's time, TimeOf(4), not at number 5's later TimeOf(5), and keeps
    // its span.
    EXPECT_EQ(settings.GetRangeLastTime(), TimeOf(4, 600));
    EXPECT_EQ(settings.GetRangeFirstTime(), TimeOf(3, 600));
    settings.ScrollToFirst();
    EXPECT_EQ(settings.GetRangeFirstTime(), TimeOf(1, 600));
}

TEST_F(WindowDataTest, WindowNumbersCaptionsAndTheCursorSource) {
    std::vector<std::unique_ptr<WindowDefinition>> graphs;
    for (int i = 0; i < 3; ++i) {
        graphs.push_back(std::make_unique<WindowDefinition>(WindowKind::Graphic));
    }
    // Numeric windows count separately from graphic ones, so this one is number 1.
    const WindowDefinition numeric(WindowKind::Numeric);
    EXPECT_EQ(numeric.GetCaption(), "Numeric Window 1");
    EXPECT_EQ(graphs[2]->GetCaption(), "Graphic Window 3");
    graphs.erase(graphs.begin() + 1);
    graphs.push_back(std::make_unique<WindowDefinition>(WindowKind::Graphic));
    // Removing window 2 frees its number, and the next graphic window takes it.
    EXPECT_EQ(graphs.back()->GetNumber(), 2);

    while (graphs.size() < 1000) {
        graphs.push_back(std::make_unique<WindowDefinition>(WindowKind::Graphic));
    }
    EXPECT_EQ(graphs.back()->GetNumber(), 1000);
    try {
        WindowDefinition refused(WindowKind::Graphic);
        ADD_FAILURE() << "a 1001st window was made";
    } catch (const COException& e) {
        // The 1001st graphic window throws with string id 134. The table still shows 1000 in use.
        EXPECT_EQ(e.GetStringId(), 134);
    }
    EXPECT_TRUE(GetWindowNumberTable(WindowKind::Graphic).InUse(1000));

    CursorSource& source = CursorSourceInstance();
    EXPECT_TRUE(source.CursorsOnSameMeasurement());
    EXPECT_FALSE(source.GetLeftCursor().HasNumber());
    WindowDefinition& window = *graphs[0];
    window.Settings().GetLeftCursorRecord().SetNumber(10);
    window.Settings().GetRightCursorRecord().SetNumber(12);
    // The source reports the cursors of the window it was given.
    source.SetCursorSource(&window);
    EXPECT_EQ(source.GetLeftCursor().GetNumber(), 10);
    EXPECT_EQ(source.GetRightCursor().GetNumber(), 12);
    EXPECT_FALSE(source.CursorsOnSameMeasurement());
    // The source is released before graphs.clear() destroys the window whose address it was given.
    source.ReleaseCursorSource(&window);
    graphs.clear();
    // Destroying the definitions frees their numbers.
    EXPECT_FALSE(GetWindowNumberTable(WindowKind::Graphic).InUse(1));
}

} // namespace
