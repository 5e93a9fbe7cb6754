/*
 * Tests the graph axes. It checks the value step and first tick chosen for a value range and pixel
 * height, and how the left axis draws its ticks and labels and hands the remaining width on. It
 * checks the time step and ticks for number and time ranges, that drawing all axes returns on
 * degenerate ranges, and that the time axis widens its step when labels would overlap. Tick length
 * and scaled sizes must grow with printer resolution. The fixture binds both value axes and the
 * time axis to one WindowSettings, so the tests change only settings between calls.
 */
#include "GraphImage.h"
#include "GraphLayout.h"
#include "TimeAxis.h"
#include "ValueAxis.h"
#include "WindowSettings.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <future>
#include <gtest/gtest.h>
#include <limits>
#include <thread>

namespace {

// Fails, and ends the test program, when the drawing does not return in time.
template <class Draw> void ExpectReturns(Draw&& draw) {
    // The drawing runs on a worker thread so that a hang can be detected. std::abort ends the
    // program, because a thread that never returns cannot be joined, and a joinable std::thread
    // being destroyed would call std::terminate anyway.
    std::promise<void> done;
    std::future<void> finished = done.get_future();
    std::thread worker([&] {
        draw();
        done.set_value();
    });
    if (finished.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
        ADD_FAILURE() << "the drawing did not return";
        std::abort();
    }
    worker.join();
}

class AxisTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Side and label size are set once; the tests change only the settings the axes point at.
        left.SetSide(ValueAxis::LeftSide);
        right.SetSide(ValueAxis::RightSide);
        for (ValueAxis* axis : {&left, &right}) {
            axis->SetSettings(&settings);
            axis->SetLabelSize(13);
        }
        time.SetSettings(&settings);
    }

    void FixAxis(int axis, float minimum, float maximum) {
        // Fixes the axis to the given bounds through auto-scale mode 2. EveryRangeDrawsAndReturns
        // uses mode 0 with a data range for its unfixed cases.
        settings.SetAutoScaleMode(axis, 2);
        settings.SetAutoScaleMin(axis, minimum);
        settings.SetAutoScaleMax(axis, maximum);
    }

    void NumberRange(std::int32_t first, std::int32_t last) {
        settings.SetNumberMode(true);
        settings.SetRangeFirstNum(first);
        settings.SetRangeLastNum(last);
    }

    WindowSettings settings;
    ValueAxis left;
    ValueAxis right;
    TimeAxis time;
};

TEST_F(AxisTest, ValueStepsAndFirstTicks) {
    constexpr float huge = std::numeric_limits<float>::max();
    struct Case {
        float minimum, maximum;
        int pixels;
        double step;
        double firstTick;
    };
    const Case cases[] = {
        {0.0f, 50.0f, 300, 5.0, 0.0},    // 18 labels, raw 2.78
        {0.0f, 0.37f, 200, 0.05, 0.0},   // 12 labels, raw 0.0308
        {-7.0f, 50.0f, 300, 5.0, -5.0},  //
        {3.0f, 50.0f, 300, 5.0, 5.0},    //
        {0.0f, 50.0f, 10, 50.0, 0.0},    // shorter than one label: still one
        {5.0f, 5.0f, 300, 0.0, 0.0},     // no span: no step, no ticks
        {10.0f, 0.0f, 300, 0.0, 0.0},    // a fixed minimum above the maximum
        {-huge, huge, 300, 5e37, -3e38}, // the whole float range
    };
    // The raw step is the span over the label count, for example 50 / 18 = 2.78 and 0.37 / 12 =
    // 0.0308. These come out as the steps 5 and 0.05.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.minimum << ".." << c.maximum << " on " << c.pixels);
        FixAxis(0, c.minimum, c.maximum);
        // The tolerance is relative to the step, so the whole-float-range case, with step 5e37, is
        // compared to within 5e25.
        const double tolerance = 1e-12 * std::max(1.0, std::fabs(c.step));
        EXPECT_NEAR(left.ChooseValueStep(c.pixels), c.step, tolerance);
        // The height given is 6 more than the pixels passed to ChooseValueStep, matching the top
        // margin in the next test, where ticks run from y 306 up to 6. The first tick is the
        // lowest step multiple at or above the minimum: -5 for -7 and 5 for 3.
        const std::vector<ValueTick> ticks = left.GetTicks(QSize(100, c.pixels + 6));
        if (c.step == 0.0) {
            EXPECT_TRUE(ticks.empty());
        } else {
            ASSERT_FALSE(ticks.empty());
            EXPECT_NEAR(ticks.front().value, c.firstTick, 1e3 * tolerance);
        }
    }
}

TEST_F(AxisTest, TheLeftAxisDrawsItsTicksAndLabelsAndHandsOnTheRest) {
    FixAxis(0, 0.0f, 50.0f);
    GraphImage image(400, 320);
    QSize size(400, 306);
    const std::vector<ValueTick> ticks = left.GetTicks(size);
    // 0 to 50 in steps of 5 gives 11 ticks.
    ASSERT_EQ(ticks.size(), 11u);
    EXPECT_EQ(ticks.front().label, "0");
    EXPECT_EQ(ticks.back().label, "50");
    EXPECT_EQ(ticks.front().y, 306);
    EXPECT_EQ(ticks.back().y, 6);
    const int width = left.GetLabelWidth(image.surface, size);
    EXPECT_GE(width, image.surface.TextExtent("8888").width());

    // Drawing moves the surface origin right past the labels and shrinks size by the same width,
    // which is how the remaining plot area is handed on.
    left.DrawValueAxis(image.surface, size);
    EXPECT_EQ(image.surface.OriginX(), width);
    EXPECT_EQ(size.width(), 400 - width);
    for (const ValueTick& tick : ticks) {
        SCOPED_TRACE(tick.label);
        // Each tick is a thin black mark just left of the axis, with white three pixels below it.
        EXPECT_EQ(image.Pixel(width - 2, tick.y), 0x000000u);
        EXPECT_TRUE(image.IsWhite(width - 2, tick.y + 3));
        // The label stands left of the tick.
        EXPECT_FALSE(image.AllWhite(0, tick.y - 6, width - 8, tick.y + 6));
    }
    EXPECT_EQ(image.Pixel(width, 100), 0x000000u); // the axis line
}

TEST_F(AxisTest, TimeStepsAndTicks) {
    struct Case {
        const char* name;
        bool numberMode;
        std::int64_t first, last;
        int labelWidth, pixels;
        std::int64_t step;
        std::size_t ticks;
        std::int64_t firstTick;
    };
    // The time lies on a whole hour, so the one-hour case's first tick falls exactly on it.
    const std::time_t hour = 1714557600; // a whole hour
    // One hour on 500 px takes 600 s steps, giving 3600 / 600 + 1 = 7 ticks. Numbers 1 to 100 in
    // steps of 10 give ticks 10 to 100, and 0 gets no tick. With no width the step is the whole
    // span. A reversed range gets step 1 and no ticks.
    const Case cases[] = {
        {"numbers 1-100", true, 1, 100, 30, 400, 10, 10, 10},
        {"number 0 gets no tick", true, 0, 100, 30, 400, 10, 10, 10},
        {"one hour", false, hour, hour + 3600, 60, 500, 600, 7, hour},
        {"one measurement", true, 5, 5, 30, 400, 1, 1, 5},
        {"end before start", true, 50, 40, 30, 400, 1, 0, 0},
        {"no width", true, 1, 100, 30, 0, 100, 1, 100},
        {"beyond the table", false, 0, 2000000000, 30, 300, 220000000, 10, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings.SetNumberMode(c.numberMode);
        settings.SetRangeFirstNum(static_cast<std::int32_t>(c.first));
        settings.SetRangeLastNum(static_cast<std::int32_t>(c.last));
        settings.SetRangeFirstTime(static_cast<std::time_t>(c.first));
        settings.SetRangeLastTime(static_cast<std::time_t>(c.last));
        time.SetLabelSize(c.labelWidth);
        // The pixel range starts at 10, so the checks see the ticks placed inside it and not from
        // 0.
        time.SetPixelRange(10, 10 + c.pixels);
        EXPECT_EQ(time.ChooseTimeStep(c.pixels), c.step);
        const std::vector<TimeTick> ticks = time.GetTicks();
        ASSERT_EQ(ticks.size(), c.ticks);
        if (!ticks.empty()) {
            EXPECT_EQ(ticks.front().value, c.firstTick);
            EXPECT_GE(ticks.front().x, 10);
            EXPECT_LE(ticks.back().x, 10 + c.pixels);
        }
    }
    // A single measurement stands in the middle.
    NumberRange(5, 5);
    time.SetPixelRange(0, 400);
    EXPECT_EQ(time.GetTicks().front().x, 200);
}

TEST_F(AxisTest, EveryRangeDrawsAndReturns) {
    struct Case {
        const char* name;
        std::int32_t first, last;
        float minimum, maximum;
        bool fixed;
        QSize size;
    };
    constexpr float huge = std::numeric_limits<float>::max();
    const Case cases[] = {
        {"ordinary", 1, 100, 0.0f, 50.0f, true, {500, 300}},
        {"one measurement, flat", 7, 7, 5.0f, 5.0f, true, {500, 300}},
        {"400 ppm in ppb, unwidened", 1, 100, 400000.0f, 400000.0f, false, {500, 300}},
        {"131072 unwidened", 1, 100, 131072.0f, 131072.0f, false, {500, 300}},
        {"whole float range", 1, 100, -huge, huge, true, {500, 300}},
        {"tiny span", 1, 100, 1.0f, 1.0000001f, true, {500, 300}},
        {"end before start", 100, 1, 50.0f, 0.0f, true, {500, 300}},
        {"no room", 1, 100, 0.0f, 50.0f, true, {3, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NumberRange(c.first, c.last);
        for (int axis = 0; axis < 2; ++axis) {
            if (c.fixed) {
                FixAxis(axis, c.minimum, c.maximum);
            } else {
                // Mode 0 with a data range lets the axis scale itself, so the flat 400000 and
                // 131072 ranges reach the drawing as they are.
                settings.SetAutoScaleMode(axis, 0);
                settings.SetDataRange(axis, c.minimum, c.maximum);
            }
        }
        time.SetLabelSize(40);
        GraphImage image(c.size.width(), c.size.height());
        QSize plot;
        ExpectReturns([&] { plot = DrawGraphAxes(image.surface, c.size, time, left, right); });
        EXPECT_LE(plot.width(), c.size.width());
        EXPECT_LE(plot.height(), c.size.height());
        // A flat range leaves the left axis with no ticks.
        if (c.minimum == c.maximum) {
            EXPECT_TRUE(left.GetTicks(c.size).empty());
        }
    }
}

// A label size smaller than the labels drawn (a narrow font measured, a wide one drawn) would
// crowd the labels: the axis takes fewer ticks until no two labels touch.
TEST_F(AxisTest, TheTimeAxisTakesFewerTicksWhenItsLabelsWouldOverlap) {
    GraphImage image(600, 100);
    const struct {
        const char* name;
        bool numbers;
        std::int64_t first, last;
        int labelSize;
    } cases[] = {{"one hour", false, 1714550400, 1714554000, 5}, {"numbers", true, 1, 100000, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        settings.SetNumberMode(c.numbers);
        settings.SetRangeFirstNum(static_cast<std::int32_t>(c.first));
        settings.SetRangeLastNum(static_cast<std::int32_t>(c.last));
        settings.SetRangeFirstTime(c.first);
        settings.SetRangeLastTime(c.last);
        time.SetLabelSize(c.labelSize);
        time.SetPixelRange(0, 500);
        // ChooseTimeStep trusts the too small label size, while ChooseLabelStep measures on the
        // surface and must choose a larger step.
        const std::int64_t crowded = time.ChooseTimeStep(500);
        const std::int64_t step = time.ChooseLabelStep(image.surface);
        EXPECT_GT(step, crowded);
        const std::vector<TimeTick> ticks = time.GetTicks(step);
        ASSERT_GE(ticks.size(), 2u);
        const auto width = [&](std::int64_t value) {
            return image.surface.TextExtent(c.numbers ? std::to_string(value) : std::string("88:88:88"))
                .width();
        };
        // Adjacent centred labels must be at least half the sum of their widths apart. Times are
        // measured with the text 88:88:88.
        for (std::size_t i = 1; i < ticks.size(); ++i) {
            EXPECT_GE(ticks[i].x - ticks[i - 1].x, (width(ticks[i - 1].value) + width(ticks[i].value)) / 2);
        }
        // The step before it crowds them.
        const std::vector<TimeTick> denser = time.GetTicks(step / 2);
        bool touching = false;
        for (std::size_t i = 1; i < denser.size(); ++i) {
            touching = touching || denser[i].x - denser[i - 1].x <
                                       (width(denser[i - 1].value) + width(denser[i].value)) / 2;
        }
        EXPECT_TRUE(touching);
    }
}

TEST(PrinterScale, TicksAndTrianglesGrowWithThePrintersResolution) {
    GraphImage screen(10, 10);
    GraphImage printer(10, 10, true, 600);
    // A screen tick is 4 px and Scaled leaves 3 unchanged. At 600 the tick is 30 and Scaled(3) is
    // 23, consistent with one factor of 7.5 and rounding: 3 × 7.5 = 22.5 gives 23.
    EXPECT_EQ(TickLength(screen.surface), 4);
    EXPECT_EQ(TickLength(printer.surface), 30);
    EXPECT_EQ(printer.surface.Scaled(3), 23);
    EXPECT_EQ(screen.surface.Scaled(3), 3);
}

} // namespace
