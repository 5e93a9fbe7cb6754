/*
 * Checks the window range forms without showing a window. CursorIntervalRangeForm zooms a
 * WindowSettings range out and in, and WindowRangeForm's zoom-in rules are compared with it case
 * by case. The form installed with InstallWindowRangeForm decides whether a window follows the
 * newest measurement. Every case builds its settings with Range, so number mode and time mode read
 * the same two ends.
 */
#include "WindowRangeForm.h"

#include "MeasRowsFixture.h"
#include "WindowSettings.h"

namespace {

class WindowRangeFormTest : public MeasRowsFixture {
protected:
    // Writes first and last into both the number pair and the time pair, so one case table serves
    // both modes and the number mode flag picks the pair.
    static WindowSettings Range(bool numberMode, std::int64_t first, std::int64_t last) {
        WindowSettings settings;
        settings.SetNumberMode(numberMode);
        settings.SetRangeFirstNum(static_cast<std::int32_t>(first));
        settings.SetRangeLastNum(static_cast<std::int32_t>(last));
        settings.SetRangeFirstTime(static_cast<std::time_t>(first));
        settings.SetRangeLastTime(static_cast<std::time_t>(last));
        return settings;
    }
    static MeasRecord Numbered(std::int32_t number, std::time_t time = 0) {
        MeasRecord record;
        record.SetNumber(number);
        record.SetTime(time);
        return record;
    }
};

TEST_F(WindowRangeFormTest, ZoomOutWidensBothEndsByAQuarterOfTheSpan) {
    const std::int64_t t0 = At("2024-05-01 10:00:00");
    struct Case {
        const char* name;
        bool numberMode;
        std::int64_t first, last, expectedFirst, expectedLast;
    };
    // The expected ends widen each side by a quarter of last minus first, rounded down, but by at
    // least 1 in number mode and 10 seconds in time mode. They are then clamped to number 1, the
    // int32 maximum or time 0. For example, 151 to 250 gives 99 / 4 = 24, so 127 to 274. 3 to 100
    // gives 24, so 3 - 24 clamps to 1. 100 to 1000 gives 225, so 100 - 225 clamps to 0.
    const Case cases[] = {
        {"numbers 151-250", true, 151, 250, 127, 274},
        {"two numbers", true, 50, 52, 49, 53},
        {"one number", true, 50, 50, 49, 51},
        {"end before start counts as the smallest span", true, 50, 40, 49, 41},
        {"stops at number 1", true, 3, 100, 1, 124},
        {"stops at the last number", true, 2147483000, 2147483600, 2147482850, 2147483647},
        {"ten minutes", false, t0, t0 + 600, t0 - 150, t0 + 750},
        {"below four seconds", false, t0, t0 + 3, t0 - 10, t0 + 13},
        {"stops at 1970", false, 100, 1000, 0, 1225},
    };
    const CursorIntervalRangeForm form;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WindowSettings settings = Range(c.numberMode, c.first, c.last);
        form.ZoomOut(settings);
        EXPECT_EQ(settings.GetRangeStart(), c.expectedFirst);
        EXPECT_EQ(settings.GetRangeEnd(), c.expectedLast);
    }
}

TEST_F(WindowRangeFormTest, ZoomInSetsBothEndsAndEachFormComparesItsOwnCursors) {
    const CursorIntervalRangeForm interval;
    const WindowRangeForm measurement;
    // Each form's rule as (acts, enabled); the cursor-interval form acts exactly when enabled.
    struct Case {
        const char* name;
        WindowKind kind;
        std::int32_t anchor, moving, lastShown;
        bool intervalForm, measurementActs, measurementEnabled;
    };
    // The interval form acts when the rows are, in either order, at least 3 numbers apart in a
    // graph or at least 1 apart in a table, and never when the anchor number is 0. The last shown
    // number does not change its answer: 10 and 13 still zoom with 11 last shown. The measurement
    // form's two answers can differ, so each is listed on its own.
    const Case cases[] = {
        {"graph 10 and 12", WindowKind::Graphic, 10, 12, 100, false, true, true},
        {"graph 10 and 13", WindowKind::Graphic, 10, 13, 13, true, true, false},
        {"graph 10 and 13, last plotted 11", WindowKind::Graphic, 10, 13, 11, true, false, false},
        {"graph 13 and 10", WindowKind::Graphic, 13, 10, 13, true, false, true},
        {"graph 12 and 10", WindowKind::Graphic, 12, 10, 100, false, true, true},
        {"graph 10 and 10", WindowKind::Graphic, 10, 10, 100, false, true, true},
        {"graph without anchor", WindowKind::Graphic, 0, 20, 100, false, false, false},
        {"graph far apart", WindowKind::Graphic, -2147483647, 2147483647, 0, true, true, true},
        {"table on one row", WindowKind::Numeric, 20, 20, 80, false, true, true},
        {"table rows 20 and 21", WindowKind::Numeric, 20, 21, 21, true, false, false},
        {"table rows 21 and 20", WindowKind::Numeric, 21, 20, 21, true, true, true},
        {"table without anchor", WindowKind::Numeric, 0, 21, 80, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MeasRecord anchor = Numbered(c.anchor);
        const MeasRecord moving = Numbered(c.moving);
        EXPECT_EQ(interval.ZoomInActs(c.kind, anchor, moving, c.lastShown), c.intervalForm);
        EXPECT_EQ(interval.ZoomInEnabled(c.kind, anchor, moving, c.lastShown), c.intervalForm);
        EXPECT_EQ(measurement.ZoomInActs(c.kind, anchor, moving, c.lastShown), c.measurementActs);
        EXPECT_EQ(measurement.ZoomInEnabled(c.kind, anchor, moving, c.lastShown), c.measurementEnabled);
    }

    WindowSettings settings = Range(true, 1, 100);
    // ZoomIn orders the records itself: 13 then 10 gives 10 to 13 in number mode. In time mode,
    // with equal numbers, the times 5000 then 4000 give 4000 to 5000.
    interval.ZoomIn(settings, Numbered(13, 5000), Numbered(10, 4000));
    EXPECT_EQ(settings.GetRangeFirstNum(), 10);
    EXPECT_EQ(settings.GetRangeLastNum(), 13);
    settings.SetNumberMode(false);
    interval.ZoomIn(settings, Numbered(7, 5000), Numbered(7, 4000));
    EXPECT_EQ(settings.GetStoredFirstTime(), 4000);
    EXPECT_EQ(settings.GetRangeLastTime(), 5000);

    // The measurement form moves only the start, and its zoom out only lowers the start.
    settings = Range(true, 1, 100);
    measurement.ZoomIn(settings, Numbered(13), Numbered(10));
    measurement.ZoomOut(settings);
    EXPECT_EQ(settings.GetRangeFirstNum(), 1);
    EXPECT_EQ(settings.GetRangeLastNum(), 100);
}

TEST_F(WindowRangeFormTest, OnlyAWindowAtTheNewestMeasurementFollowsIt) {
    // The installed form is process-wide. A window one behind the newest (119 of 120) still
    // follows, and one 40 behind does not.
    InstallWindowRangeForm(std::make_unique<CursorIntervalRangeForm>());
    EXPECT_TRUE(GetWindowRangeForm().FollowsNewest(119, 120));
    EXPECT_TRUE(GetWindowRangeForm().FollowsNewest(120, 120));
    EXPECT_FALSE(GetWindowRangeForm().FollowsNewest(80, 120));
    // Installing nullptr puts back a default form, which follows even from 80 of 120, and leaves
    // the following tests with that default.
    InstallWindowRangeForm(nullptr);
    EXPECT_TRUE(GetWindowRangeForm().FollowsNewest(80, 120));
}

} // namespace
