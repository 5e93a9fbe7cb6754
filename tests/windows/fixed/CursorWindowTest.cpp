/*
 * Tests the cursor window's texts for three kinds of source. The source may be absent, or a
 * numeric window whose cursors span several measurements, or one whose cursors sit on one
 * measurement. The fixture marks the cursor window open, builds the source window and registers it
 * with the cursor source singleton. Each test then builds a view and sends it the cursor-changed
 * hint so that it reads the source. TearDown unregisters the source before the fixture resets the
 * sequence.
 */
#include "CursorSource.h"
#include "CursorView.h"
#include "FixedWindowsFixture.h"
#include "TaskViews.h"
#include "WindowDefinition.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

using View = CCursorView;

class CursorWindowTest : public FixedWindowsFixture {
protected:
    void SetUp() override {
        FixedWindowsFixture::SetUp();
        CursorSourceInstance().SetCursorWindowOpen(true);
    }
    void TearDown() override {
        // The source window is owned by the test body and is already destroyed by now, so the
        // singleton must stop pointing at it.
        CursorSourceInstance().SetCursorSource(nullptr);
        FixedWindowsFixture::TearDown();
    }

    // A numeric window in number mode with curves on filters A, D, A, ... whose statistics are
    // minimum 1.5 + i, maximum 10, average 5, standard deviation 0.25; curve 1 has no samples.
    std::unique_ptr<WindowDefinition> Source(int curves, int left, int right) {
        auto source = std::make_unique<WindowDefinition>(WindowKind::Numeric);
        WindowSettings& settings = source->Settings();
        settings.SetNumberMode(true);
        settings.Curves().clear();
        for (int i = 0; i < curves; ++i) {
            CurveEntry curve;
            curve.SetContext(&Sequence(), &settings);
            // Even curves take filter A and odd ones filter D, so row 0 reads CO2 and row 1 reads
            // SO2.
            curve.SetFilter(i % 2 == 0 ? 0 : 3);
            curve.SetDefaultUnit();
            settings.Curves().push_back(curve);
        }
        // Copies of curves do not take the statistics.
        for (int i = 0; i < curves; ++i) {
            CurveEntry& curve = settings.Curves()[static_cast<std::size_t>(i)];
            // Curve 1 has no samples, so its row shows n/a. The minimum 1.5 + i makes curve 6 read
            // 7.500.
            curve.SetSampleCount(i == 1 ? 0 : 3);
            curve.SetMinimum(1.5 + i);
            curve.SetMaximum(10);
            curve.SetAverage(5);
            curve.SetStdDev(0.25);
        }
        // The tests pass different left and right numbers to get the statistics layout, and equal
        // ones to get the single-measurement layout.
        settings.GetLeftCursorRecord() = Record(left, 1.0f);
        settings.GetRightCursorRecord() = Record(right, 1.0f);
        settings.SetCursorFrom(left);
        settings.SetCursorTo(right);
        CursorSourceInstance().SetCursorSource(source.get());
        return source;
    }

    static QString Text(const View& view, int id) {
        // Some value fields are plain-text edits and others are labels, so the edit is tried
        // first.
        if (auto* edit = view.Item<QPlainTextEdit>(id)) {
            return edit->toPlainText();
        }
        return view.Item<QLabel>(id)->text();
    }
    static bool Shown(const View& view, int id) { return !view.Item(id)->isHidden(); }

    static std::vector<std::string> Row(const View& view, int r) {
        std::vector<std::string> texts;
        // The five texts of a row are the curve label, the first value column (minimum or cursor
        // value), the maximum, the average and the standard deviation.
        for (const int id : {View::RowLabel(r), View::RowFirstValue(r), View::RowMaximum(r),
                             View::RowAverage(r), View::RowStdDev(r)}) {
            texts.push_back(Text(view, id).toStdString());
        }
        return texts;
    }
};

TEST_F(CursorWindowTest, WithoutSourceEverythingIsNotAvailable) {
    View view;
    view.OnUpdate(nullptr, HintCursorChanged, nullptr);
    for (const int id : {View::LeftPosition, View::RightPosition, View::SampleCount}) {
        EXPECT_EQ(Text(view, id), "n/a");
    }
    EXPECT_EQ(Text(view, View::PositionLabel), "Cursor Pos:");
    // All five texts of the first row are empty.
    EXPECT_EQ(Row(view, 0), std::vector<std::string>(5));
    EXPECT_FALSE(view.Item(View::ViewSettingsButton)->isEnabled());
}

TEST_F(CursorWindowTest, TwoMeasurementsShowTheStatisticsOfTheFirstSevenCurves) {
    // There are eight curves, but rows 0 to 6 are the ones shown. Measurements 10 to 14 inclusive
    // give the sample count 14 - 10 + 1 = 5.
    const auto source = Source(8, 10, 14);
    View view;
    view.OnUpdate(nullptr, HintCursorChanged, nullptr);
    EXPECT_EQ(Text(view, View::PositionLabel), "Left Cursor:");
    EXPECT_EQ(Text(view, View::FirstHeading), "Minimum");
    EXPECT_EQ(Text(view, View::LeftPosition), "10");
    EXPECT_EQ(Text(view, View::RightPosition), "14");
    EXPECT_EQ(Text(view, View::SampleCount), "5");
    for (const int id : {View::RightPosition, View::SampleCount, View::MaximumHeading, View::RowStdDev(6)}) {
        EXPECT_TRUE(Shown(view, id)) << id;
    }
    for (const int id : {View::EventText, View::ViewSettingsButton}) {
        EXPECT_FALSE(Shown(view, id)) << id;
    }
    EXPECT_EQ(Row(view, 0), (std::vector<std::string>{"CO2 (ppm)", "1.500", "10.000", "5.000", "0.250"}));
    EXPECT_EQ(Row(view, 1), (std::vector<std::string>{"SO2 (ppm)", "n/a", "n/a", "n/a", "n/a"}));
    // Row 6 is curve 6, whose minimum is 1.5 + 6 = 7.5.
    EXPECT_EQ(Row(view, 6)[1], "7.500");
}

TEST_F(CursorWindowTest, OneMeasurementShowsItsValuesAndEvents) {
    struct Case {
        int left;
        bool viewer;
        bool enabled;
        const char* position;
    };
    // With left 12 and a viewer the settings button is enabled. Without a viewer it is shown but
    // disabled. Left 0 reads n/a and leaves the button disabled even with a viewer.
    for (const Case c :
         {Case{12, true, true, "12"}, Case{12, false, false, "12"}, Case{0, true, false, "n/a"}}) {
        SCOPED_TRACE(c.left);
        const auto source = Source(2, c.left, c.left);
        MeasRecord& cursor = source->Settings().GetLeftCursorRecord();
        // The expected text lists the events in the order added: the first with an Alarm: prefix,
        // and the second without its trailing spaces.
        cursor.AddEvent(MeasEvent(2, "CO2: 100.000 ppm (Max)", 0));
        cursor.AddEvent(MeasEvent(0, "valve opened  ", 0));
        View view(c.viewer ? View::SettingsViewer([](SequenceSettings&) {}) : View::SettingsViewer());
        view.OnUpdate(nullptr, HintCursorChanged, nullptr);
        EXPECT_EQ(Text(view, View::PositionLabel), "Cursor Pos:");
        EXPECT_EQ(Text(view, View::FirstHeading), "Cursor Value:");
        EXPECT_EQ(Text(view, View::LeftPosition), c.position);
        EXPECT_EQ(Text(view, View::EventText), "Alarm: CO2: 100.000 ppm (Max)\nvalve opened");
        // A single measurement fills only the value column. The other three texts stay empty and
        // the maximum column is hidden.
        EXPECT_EQ(Row(view, 0), (std::vector<std::string>{"CO2 (ppm)", "1.500", "", "", ""}));
        EXPECT_FALSE(Shown(view, View::RowMaximum(0)));
        EXPECT_FALSE(Shown(view, View::SampleCount));
        EXPECT_TRUE(Shown(view, View::ViewSettingsButton));
        EXPECT_EQ(view.Item(View::ViewSettingsButton)->isEnabled(), c.enabled);
    }
}

TEST_F(CursorWindowTest, ClosingTheWindowMarksItClosed) {
    // Destroying a view must clear the open flag set in SetUp.
    auto view = std::make_unique<View>();
    view.reset();
    EXPECT_FALSE(CursorSourceInstance().IsCursorWindowOpen());
}

} // namespace
