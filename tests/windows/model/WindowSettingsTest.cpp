/*
 * Checks how WindowSettings starts from the current sequence, computes spans, axes and cursors,
 * and comes back after a store and load through the OpenWindows and column recordsets. SetUp gives
 * the global sequence a stop at measurement 250 and 12:00, active filters 0, 2 and 5, and a dew
 * point humidity unit. TearDown resets that sequence so it cannot carry into other tests. Column
 * loading and unit conversion are also checked under the installed value form, which one test
 * swaps and then resets with nullptr.
 */
#include "WindowSettings.h"

#include "MeasRowsFixture.h"
#include "WindowLayoutRows.h"
#include "WindowValueForm.h"

namespace {

class WindowSettingsTest : public MeasRowsFixture {
protected:
    void SetUp() override {
        MeasRowsFixture::SetUp();
        sequence().SetLastMeasNo(250);
        sequence().SetLastMeasTime(At("2024-05-01 12:00:00"));
        for (const int filter : {0, 2, 5}) {
            sequence().SetFilterActive(filter, true);
        }
        system().SetHumidityUnit(HumidityUnit::DewPoint);
    }
    void TearDown() override {
        sequence() = SequenceSettings();
        MeasRowsFixture::TearDown();
    }
    static SequenceSettings& sequence() { return GetCurrentSequence().Settings(); }
};

TEST_F(WindowSettingsTest, ANewWindowShowsTheLastHundredMeasurementsOrHourOfTheSequence) {
    const WindowSettings settings;
    // The new range ends at the sequence's stop. 250 - 99 = 151 gives the last hundred numbers
    // inclusive, and 12:00 minus 3600 seconds gives 11:00.
    EXPECT_EQ(settings.GetRangeFirstNum(), 151);
    EXPECT_EQ(settings.GetRangeLastNum(), 250);
    EXPECT_EQ(settings.GetRangeFirstTime(), At("2024-05-01 11:00:00"));
    EXPECT_EQ(settings.GetRangeLastTime(), At("2024-05-01 12:00:00"));
    EXPECT_FALSE(settings.IsNumberMode() || settings.IsAveraging());
    EXPECT_EQ(settings.GetAverageLength(), 10);
    EXPECT_EQ(settings.GetEventMask(), -1);

    struct Curve {
        int filter, axis, color;
        std::uint32_t rgb;
        UnitCode unit;
        char letter;
    };
    // One curve per active filter, in filter order. The humidity filter 5 gets axis 1 and the
    // sequence's dew point unit, the gas filters share axis 0 in ppm, and each colour number here
    // equals its filter index.
    const Curve expected[] = {{0, 0, 0, 0x0000FF, GasUnit::Ppm, 'A'},
                              {2, 0, 2, 0xFF0000, GasUnit::Ppm, 'C'},
                              {5, 1, 5, 0xCF00EF, HumidityUnit::DewPoint, 'W'}};
    ASSERT_EQ(settings.Curves().size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const CurveEntry& curve = settings.Curves()[i];
        EXPECT_EQ(curve.GetFilter(), expected[i].filter);
        EXPECT_EQ(curve.GetAxis(), expected[i].axis);
        EXPECT_EQ(curve.GetColorNum(), expected[i].color);
        EXPECT_EQ(curve.GetColor(), expected[i].rgb);
        EXPECT_EQ(curve.GetUnit(), expected[i].unit);
        EXPECT_EQ(curve.GetFilterLetter(), expected[i].letter);
        // Each curve points back at the settings that own it.
        EXPECT_EQ(curve.GetOwner(), &settings);
    }
    EXPECT_EQ(settings.Curves()[0].GetCurveGasName(), "CO2");
    EXPECT_EQ(settings.Curves()[2].GetUnitText(), "Tdew °C");
}

TEST_F(WindowSettingsTest, ANewWindowOfASequenceWithoutAStopTimeEndsItsRangeThere) {
    sequence().SetLastMeasNo(0);
    sequence().SetLastMeasTime(0);
    const WindowSettings settings;
    // The defaults are not clamped: a stop at number 0 and time 0 gives -99 to 0 and -3600 to 0.
    EXPECT_EQ(settings.GetRangeFirstNum(), -99);
    EXPECT_EQ(settings.GetRangeLastNum(), 0);
    EXPECT_EQ(settings.GetRangeFirstTime(), -3600);
    EXPECT_EQ(settings.GetRangeLastTime(), 0);
}

TEST_F(WindowSettingsTest, SpansAxesCursorsAndColours) {
    WindowSettings settings;
    // With the end one second before the start, the time span reads 3600, the default hour. An end
    // one number before the start reads a number span of 1.
    settings.SetRangeLastTime(settings.GetStoredFirstTime() - 1);
    EXPECT_EQ(settings.GetTimeSpan(), 3600);
    settings.SetRangeLastNum(settings.GetRangeFirstNum() - 1);
    EXPECT_EQ(settings.GetNumberSpan(), 1);
    settings.SetRangeLastNum(200);
    // SetNumberSpan keeps the end and moves the start so that the span counts both ends: 200 - 20
    // + 1 = 181.
    settings.SetNumberSpan(20);
    EXPECT_EQ(settings.GetRangeFirstNum(), 181);

    settings.SetDataRange(0, 5.0f, 9.0f);
    // Mode 1 on axis 0 shows 0 up to the data maximum 9 and ignores the data minimum 5. Mode 2 on
    // axis 1, which has no data range set, gives 0 to 50.
    settings.SetAutoScaleMode(0, 1);
    EXPECT_EQ(settings.GetAxisMin(0), 0.0f);
    EXPECT_EQ(settings.GetAxisMax(0), 9.0f);
    settings.SetAutoScaleMode(1, 2);
    EXPECT_EQ(settings.GetAxisMin(1), 0.0f);
    EXPECT_EQ(settings.GetAxisMax(1), 50.0f);

    settings.SetCursorFrom(3);
    settings.SetCursorTo(5);
    settings.GetLeftCursorRecord().SetNumber(3);
    // ShiftCursors moves the cursors on by one measurement, so the end goes from 5 to 6.
    settings.ShiftCursors();
    EXPECT_EQ(settings.GetCursorTo(), 6);
    // ClearCursors resets both the cursor numbers and the cursor records.
    settings.ClearCursors();
    EXPECT_EQ(settings.GetCursorFrom(), 0);
    EXPECT_FALSE(settings.GetLeftCursorRecord().HasNumber());

    CurveEntry curve;
    curve.SetFilter(7);
    EXPECT_EQ(curve.GetFilterLetter(), 'Z');
    curve.SetUserColor(0x123456);
    EXPECT_EQ(curve.GetColorNum(), 7);
    EXPECT_EQ(curve.GetColor(), 0x123456u);
    curve.SetSampleCount(3);
    // A copy keeps the user colour but drops the sample count, so a copied curve starts without
    // samples.
    const CurveEntry copy(curve);
    EXPECT_FALSE(copy.HasSamples());
    EXPECT_EQ(copy.GetColor(), 0x123456u);
}

TEST_F(WindowSettingsTest, TheStoredFormRoundTripsThroughTheLayoutTables) {
    WindowSettings settings;
    settings.SetNumberMode(true);
    settings.SetAveraging(true);
    settings.SetAverageLength(7);
    settings.SetAutoScaleMode(1, 2);
    settings.SetAutoScaleMin(1, -2.5f);
    settings.SetAutoScaleMax(0, 80.0f);
    settings.SetRangeFirstTime(-30);
    settings.SetEventMask(0x24);
    settings.SetCursorFrom(160);
    settings.SetCursorTo(170);
    // Curve 1 is filter 2; its user colour and pen style are per-column values that
    // LoadWindowColumns must bring back.
    settings.Curves()[1].SetUserColor(0xABCDEF);
    settings.Curves()[1].SetPenStyle(3);
    {
        // The writing recordset lives in its own block, so it is closed before a fresh one reads
        // the row back. The window row and its columns share ID 4.
        CORecOpenWindows windows;
        windows.Open(CRecordset::dynaset);
        windows.AddNew();
        windows.m_ID = 4;
        windows.m_WindowType = 1;
        StoreWindowSettings(settings, windows);
        windows.Update();
        SaveWindowColumns(4, settings);
    }
    // Turning filter 2 off before loading shows that the loaded columns come from the stored rows,
    // not from the sequence's active filters: filter 2 is still curve 1.
    sequence().SetFilterActive(2, false);
    WindowSettings loaded;
    CORecOpenWindows windows;
    windows.Open();
    ASSERT_FALSE(windows.IsEOF());
    LoadWindowSettings(windows, loaded);
    LoadWindowColumns(windows.m_ID, loaded);

    EXPECT_TRUE(loaded.IsNumberMode() && loaded.IsAveraging());
    EXPECT_EQ(loaded.GetAverageLength(), 7);
    EXPECT_EQ(loaded.GetAutoScaleMode(1), 2);
    EXPECT_EQ(loaded.GetAutoScaleMin(1), -2.5f);
    EXPECT_EQ(loaded.GetAutoScaleMax(0), 80.0f);
    // A negative first time, -30, comes back unchanged.
    EXPECT_EQ(loaded.GetStoredFirstTime(), -30);
    EXPECT_EQ(loaded.GetRangeLastTime(), settings.GetRangeLastTime());
    EXPECT_EQ(loaded.GetRangeFirstNum(), settings.GetRangeFirstNum());
    EXPECT_EQ(loaded.GetEventMask(), 0x24);
    EXPECT_EQ(loaded.GetCursorTo(), 170);
    ASSERT_EQ(loaded.Curves().size(), 3u);
    EXPECT_EQ(loaded.Curves()[1].GetFilter(), 2);
    EXPECT_EQ(loaded.Curves()[1].GetColor(), 0xABCDEFu);
    EXPECT_EQ(loaded.Curves()[1].GetPenStyle(), 3);
    EXPECT_EQ(loaded.Curves()[2].GetUnit(), HumidityUnit::DewPoint);
    // Loading points each curve's owner at the settings it was loaded into, not at the ones
    // stored.
    EXPECT_EQ(loaded.Curves()[2].GetOwner(), &loaded);
}

// The time range of a stored window comes back as it was stored, with both times as dates: the
// hour before a sequence that has not measured yet (whose stop time is time 0) too. A window
// stored with no times at all (NULL) shows the hour before the sequence's stop time, as a new one.
TEST_F(WindowSettingsTest, AStoredTimeRangeReadsBackAsItWasStored) {
    const struct {
        std::time_t first, last;
    } cases[] = {
        {-WindowSettings::DefaultTimeSpan, 0},
        {0, 600},
        {At("2024-04-30 23:30:00"), At("2024-05-01 00:30:00")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        WindowSettings settings;
        settings.SetRangeFirstTime(c.first);
        settings.SetRangeLastTime(c.last);
        {
            CORecOpenWindows windows;
            // Each case empties the table first, so Open reads back only the row just stored.
            windows.DeleteAllWindows();
            windows.AddNew();
            StoreWindowSettings(settings, windows);
            windows.Update();
        }
        // Matches the row only if both columns hold exactly these dates in the database's date
        // format.
        const std::string stored = "[FirstMeasTime] = '" + FormatDbDate(c.first) +
                                   "' AND [LastMeasTime] = '" + FormatDbDate(c.last) + "'";
        EXPECT_EQ(
            system().TaskConnection()->ExecuteSQL("UPDATE [OpenWindows] SET [ID] = [ID] WHERE " + stored), 1);
        WindowSettings loaded;
        CORecOpenWindows windows;
        windows.Open();
        ASSERT_FALSE(windows.IsEOF());
        LoadWindowSettings(windows, loaded);
        EXPECT_EQ(loaded.GetStoredFirstTime(), c.first);
        EXPECT_EQ(loaded.GetRangeLastTime(), c.last);
    }

    // With both times NULL the row holds no range, and it must load as the hour before the
    // sequence's 12:00 stop.
    system().TaskConnection()->ExecuteSQL(
        "UPDATE [OpenWindows] SET [FirstMeasTime] = NULL, [LastMeasTime] = NULL");
    WindowSettings loaded;
    CORecOpenWindows windows;
    windows.Open();
    ASSERT_FALSE(windows.IsEOF());
    LoadWindowSettings(windows, loaded);
    EXPECT_EQ(loaded.GetStoredFirstTime(), At("2024-05-01 11:00:00"));
    EXPECT_EQ(loaded.GetRangeLastTime(), At("2024-05-01 12:00:00"));
}

TEST_F(WindowSettingsTest, StoredColumnsTheProgramCannotShowAreLeftOutWithAMessage) {
    struct Row {
        int filter, unit, pos, color, pen;
    };
    // Window 9's rows are written straight through the recordset fields, each narrowed to a byte.
    const Row rows[] = {
        {0, GasUnit::Ppb, 0, 7, 4},           // sound
        {5, HumidityUnit::Pascal, 255, 0, 0}, // sound
        {6, 1, 1, 6, 0},                      // the temperature channel: calibration only
        {0, HumidityUnit::DewPoint, 0, 0, 0}, // a humidity unit on a gas filter
        {2, 0, 2, 0, 0},                      // no such axis
        {2, 0, 0, 8, 0},                      // no such colour
        {2, 0, 0, 0, 5},                      // no such pen style
        {200, 0, 0, 0, 0},                    // no such filter
    };
    {
        CORecOpenColumns columns;
        columns.Open(CRecordset::dynaset);
        for (const Row& row : rows) {
            columns.AddNew();
            columns.m_ID = 9;
            columns.m_Filter = static_cast<std::uint8_t>(row.filter);
            columns.m_Unit = static_cast<std::uint8_t>(row.unit);
            columns.m_Pos = static_cast<std::uint8_t>(row.pos);
            columns.m_ColorNum = static_cast<std::uint8_t>(row.color);
            columns.m_PenStyle = static_cast<std::uint8_t>(row.pen);
            columns.Update();
        }
    }
    WindowSettings settings;
    // Six rows are refused, so the sink holds one message 148 for each, and only the two sound
    // rows become curves.
    LoadWindowColumns(9, settings);
    ASSERT_EQ(settings.Curves().size(), 2u);
    EXPECT_EQ(settings.Curves()[0].GetUnit(), GasUnit::Ppb);
    EXPECT_EQ(settings.Curves()[1].GetFilter(), 5);
    EXPECT_EQ(sink->Ids(), std::vector<int>(6, 148));

    // The calibration form shows channel 6 in a temperature unit and the signals in mV or µV only.
    InstallWindowValueForm(std::make_unique<SignalValueForm>());
    // Loading again replaces the two curves. Under SignalValueForm both the ppb row and the pascal
    // row are refused, and only the channel 6 row is kept.
    LoadWindowColumns(9, settings);
    // The value form is global, so nullptr puts the default back before the test ends.
    InstallWindowValueForm(nullptr);
    ASSERT_EQ(settings.Curves().size(), 1u);
    EXPECT_EQ(settings.Curves()[0].GetFilter(), 6);
}

TEST_F(WindowSettingsTest, EachProgramFormTakesItsMolecularWeightsAndUnits) {
    // Filter A: bank 1 of the monitor holds CO2 (44.01); filter C is locked with a stored weight.
    sequence().SetActiveBank(0, 0);
    // Filters A and C both use bank 0. C is also locked with weight 30, which both forms keep.
    sequence().SetActiveBank(2, 0);
    sequence().LockFilter(2, true);
    sequence().SetFilterMolWeight(2, 30.0f);
    system().SetGasConcUnit(GasUnit::Ppb);

    // WindowValueForm takes A's weight from the monitor's bank, C's locked weight, ppb from the
    // system and the dew point unit set up for humidity.
    const DisplayUnitSettings measured = WindowValueForm().CurrentUnits();
    EXPECT_EQ(measured.gasUnit, GasUnit::Ppb);
    EXPECT_EQ(measured.humidityUnit, HumidityUnit::DewPoint);
    EXPECT_FLOAT_EQ(measured.molecularWeights[0], 44.01f);
    EXPECT_FLOAT_EQ(measured.molecularWeights[2], 30.0f);

    // Presentation asks no monitor: only locked filters keep a weight.
    const DisplayUnitSettings presented = StoredWeightValueForm().CurrentUnits();
    EXPECT_FLOAT_EQ(presented.molecularWeights[0], 1.0f);
    EXPECT_FLOAT_EQ(presented.molecularWeights[2], 30.0f);

    // Calibration shows signals and the temperature.
    const SignalValueForm calibration;
    // Filter 0's signal is scaled by 1/1000, so 1500 gives 1.5. Channel 6 is a temperature: 20 °C
    // gives 68 °F, and as text 293.1 K with one decimal. A missing value prints as n/a.
    EXPECT_FLOAT_EQ(calibration.ConvertToUnit(1500.0f, 0, 0, measured), 1.5f);
    EXPECT_FLOAT_EQ(calibration.ConvertToUnit(20.0f, 6, TemperatureUnit::Fahrenheit, measured), 68.0f);
    EXPECT_EQ(calibration.FormatCell(20.0f, 6, TemperatureUnit::Kelvin, measured), "293.1");
    EXPECT_EQ(calibration.FormatCell(NoValue, 0, 1, measured), "n/a");
}

} // namespace
