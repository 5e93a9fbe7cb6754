/*
 * Tests for CalibrationSequenceSettings against a task database written by the fixture. They cover
 * look-ups of a sequence by time, numbers or index, the sequence combo, loading the last sequence,
 * saving, appending, and the error when the task file is missing. They also check that
 * CalibrationCurrentSequence tracks posted measurements and that a save inside a TaskChange
 * commits or rolls back with it. FilterLookUpsTest backs the settings with a TestMonitorSource to
 * check filter activity, labels, unit conversions, the monitor setup for a calibration start, and
 * working values taken from each filter's active bank. A last test creates a calibration task from
 * the prototype.
 */
#include "ActiveBankValues.h"
#include "COException.h"
#include "CalibrationCurrentSequence.h"
#include "CalibrationTaskFixture.h"
#include "MeasRecord.h"
#include "NotificationHub.h"
#include "TaskChange.h"

#include <QComboBox>
#include <optional>

namespace {

class CalibrationSequenceTest : public CalibrationTaskFixture {
protected:
    // Two measured sequences and the one to come.
    void WriteThreeSequences() {
        // Sequences 1 and 2 cover measurements 1–60 and 61–120. Sequence 3 has no times and
        // numbers 0, the one to be measured next.
        WriteSequences({Sequence(1, "2026-03-02 10:00:00", "2026-03-02 10:10:00", 1, 60),
                        Sequence(2, "2026-03-02 10:20:00", "2026-03-02 10:30:00", 61, 120),
                        Sequence(3, nullptr, nullptr, 0, 0)});
    }

    static MeasRecord RecordAt(const char* time) {
        MeasRecord record;
        record.SetTime(At(time));
        return record;
    }
};

// The number of the sequence a look-up found, or none.
template <class Find> std::optional<int> Found(Find find) {
    CalibrationSequenceSettings lookup;
    lookup.LoadTaskSequence();
    return find(lookup) ? std::optional<int>(lookup.GetSequenceNumber()) : std::nullopt;
}

TEST_F(CalibrationSequenceTest, LookUpsFindTheSequenceOfATimeOrOfItsNumbers) {
    using S = CalibrationSequenceSettings;
    struct Case {
        const char* what;
        std::function<bool(S&)> find;
        std::optional<int> three; // with two measured sequences and the one to come
        std::optional<int> empty; // in a task without sequences
    };
    // A time up to and including a stop belongs to that sequence: 10:10:00 gives 1, 10:10:01 gives
    // 2. A time after the last measured stop finds none, although sequence 3 exists. Index 0 is
    // the "(All)" entry and finds none. Indexes 1 to 3 give sequences 1 to 3. Numbers 0 and 0 find
    // the unmeasured sequence 3.
    const std::vector<Case> cases{
        {"before the first", [](S& s) { return s.LoadSequenceAt(RecordAt("2026-03-02 09:00:00")); }, 1, {}},
        {"at a stop", [](S& s) { return s.LoadSequenceAt(RecordAt("2026-03-02 10:10:00")); }, 1, {}},
        {"after a stop", [](S& s) { return s.LoadSequenceAt(RecordAt("2026-03-02 10:10:01")); }, 2, {}},
        {"at the last stop", [](S& s) { return s.LoadSequenceAt(RecordAt("2026-03-02 10:30:00")); }, 2, {}},
        {"after the last stop",
         [](S& s) { return s.LoadSequenceAt(RecordAt("2026-03-02 10:30:01")); },
         {},
         {}},
        {"times",
         [](S& s) { return s.FindSequenceByTimes(At("2026-03-02 10:20:00"), At("2026-03-02 10:30:00")); },
         2,
         {}},
        {"other times",
         [](S& s) { return s.FindSequenceByTimes(At("2026-03-02 10:20:00"), At("2026-03-02 10:31:00")); },
         {},
         {}},
        {"numbers", [](S& s) { return s.FindSequenceByNumbers(61, 120); }, 2, {}},
        {"other numbers", [](S& s) { return s.FindSequenceByNumbers(1, 59); }, {}, {}},
        {"no numbers yet", [](S& s) { return s.FindSequenceByNumbers(0, 0); }, 3, {}},
        {"index 1", [](S& s) { return s.LoadSequenceByIndex(1); }, 1, {}},
        {"index 3", [](S& s) { return s.LoadSequenceByIndex(3); }, 3, {}},
        {"index 4", [](S& s) { return s.LoadSequenceByIndex(4); }, {}, {}},
        {"index 0 of (All)", [](S& s) { return s.LoadSequenceByIndex(0); }, {}, {}},
        {"index -1", [](S& s) { return s.LoadSequenceByIndex(-1); }, {}, {}},
    };
    WriteThreeSequences();
    for (const Case& c : cases) {
        EXPECT_EQ(Found(c.find), c.three) << c.what;
    }
    EXPECT_TRUE(sink->shown.empty());
    // A task without a sequence row has no row to edit: each load says so, each look-up finds none.
    WriteSequences({});
    for (const Case& c : cases) {
        EXPECT_EQ(Found(c.find), c.empty) << c.what;
    }
    // In a task without sequences, each of the cases shows one message, so the count equals the
    // number of cases.
    EXPECT_EQ(sink->shown.size(), cases.size());
}

TEST_F(CalibrationSequenceTest, TheComboListsAllAndTheMeasuredSequences) {
    const std::vector<std::pair<std::vector<CalibrationSequenceRow>, QStringList>> cases{
        {{Sequence(1, "2026-03-02 10:00:00", "2026-03-02 10:10:00", 1, 60),
          Sequence(2, "2026-03-02 10:20:00", "2026-03-02 10:30:00", 61, 120),
          Sequence(3, nullptr, nullptr, 0, 0)},
         {"(All)", "Sequence 1", "Sequence 2"}},
        {{Sequence(1, nullptr, nullptr, 0, 0)}, {"(All)"}},
        {{}, {"(All)"}},
    };
    QComboBox combo;
    for (const auto& [rows, expected] : cases) {
        WriteSequences(rows);
        // The stray item added before each fill must be gone afterwards, so the fill clears the
        // combo first.
        combo.addItem("left over");
        CalibrationSequenceSettings::FillSequenceCombo(combo);
        QStringList items;
        for (int i = 0; i < combo.count(); ++i) {
            items << combo.itemText(i);
        }
        // Only sequences with measurements are listed after "(All)", and the last entry is
        // selected.
        EXPECT_EQ(items, expected);
        EXPECT_EQ(combo.currentIndex(), combo.count() - 1);
    }
    // A listing that fails still offers "(All)".
    std::filesystem::remove(Base() / "data" / (std::string(TaskName) + ".db"));
    CalibrationSequenceSettings::FillSequenceCombo(combo);
    EXPECT_EQ(combo.count(), 1);
    EXPECT_EQ(combo.itemText(0), "(All)");
}

TEST_F(CalibrationSequenceTest, LoadsTheLastSequenceSavesAndAppends) {
    CalibrationSequenceRow last = Sequence(2, nullptr, nullptr, 0, 0);
    // 255 and 7 stand for no bank or a byte that names no bank. Both load as bank 0.
    last.activeBank = {255, 7, 4, 0, 2};
    last.caliMode = CaliMode::TwoPointSpan;
    last.concSpanHigh = 100.0f;
    WriteSequences({Sequence(1, "2026-03-02 10:00:00", "2026-03-02 10:10:00", 1, 60), last});

    CalibrationSequenceSettings sequence;
    sequence.LoadTaskSequence();
    EXPECT_EQ(sequence.GetSequenceNumber(), 2);
    // 255 (none) and a byte that names no bank are read as bank 0.
    EXPECT_EQ(sequence.Row().activeBank, (std::array<std::uint8_t, 5>{0, 0, 4, 0, 2}));
    EXPECT_EQ(sequence.GetCaliMode(), CaliMode::TwoPointSpan);

    sequence.SetFirstMeasTime(At("2026-03-02 11:00:00"));
    sequence.SetLastMeasTime(At("2026-03-02 11:05:00"));
    sequence.SetFirstMeasNo(61);
    sequence.SetLastMeasNo(90);
    sequence.SetTaskSerialNum("T0001234");
    sequence.SaveSequence();
    // Appending after the save gives number 3 and the name "Sequence 3". All other columns,
    // including the active banks and concSpanHigh, are copied from sequence 2.
    sequence.AppendSequence();
    EXPECT_EQ(sequence.GetSequenceNumber(), 3);
    EXPECT_EQ(sequence.GetSequenceName(), "Sequence 3");
    sequence.SetCaliMode(CaliMode::ZeroPoint);
    sequence.SaveSequence();
    sequence.CloseTaskSequence();

    const std::vector<CalibrationSequenceRow> rows = ReadSequences();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1].stopNum, 90);
    EXPECT_EQ(rows[1].caliMode, CaliMode::TwoPointSpan);
    EXPECT_EQ(rows[2].numCount, 3);
    EXPECT_EQ(rows[2].caliMode, CaliMode::ZeroPoint);
    EXPECT_EQ(rows[2].concSpanHigh, 100.0f); // every other column carried over
    EXPECT_EQ(rows[2].activeBank, (std::array<std::uint8_t, 5>{0, 0, 4, 0, 2}));
    CalibrationSequenceSettings reloaded;
    reloaded.LoadTaskSequence();
    // The task serial number is saved with the sequence and read back by a new load.
    EXPECT_EQ(reloaded.GetTaskSerialNum(), "T0001234");
    EXPECT_TRUE(sink->shown.empty());
}

TEST_F(CalibrationSequenceTest, AMissingTaskFileEndsTheLoad) {
    // Without the task file, the load throws a COException with string id 160 instead of
    // returning.
    std::filesystem::remove(Base() / "data" / (std::string(TaskName) + ".db"));
    CalibrationSequenceSettings sequence;
    try {
        sequence.LoadTaskSequence();
        FAIL();
    } catch (const COException& e) {
        EXPECT_EQ(e.GetStringId(), 160);
    }
}

TEST_F(CalibrationSequenceTest, TheCurrentSequenceFollowsTheMeasurements) {
    CalibrationCurrentSequence current;
    current.Settings().LoadTaskSequence();
    NotificationHub& hub = GetNotificationHub();
    hub.Attach(&current);
    // Started, then measurements 1 to 3 at 12:00:05, :10 and :15, then stopped. The stored row
    // takes the first and last number and time from these posts.
    hub.Post(NotifySequenceStarted);
    for (int number : {1, 2, 3}) {
        MeasRecord record;
        record.SetNumber(number);
        record.SetTime(At("2026-03-02 12:00:00") + 5 * number);
        hub.PostWithRecord(NotifyNewMeasurement, record);
    }
    hub.Post(NotifySequenceStopped);
    hub.Detach(&current);
    current.Settings().CloseTaskSequence();
    const CalibrationSequenceRow row = ReadSequences().back();
    EXPECT_EQ(row.startNum, 1);
    EXPECT_EQ(row.stopNum, 3);
    EXPECT_EQ(row.startTime, At("2026-03-02 12:00:05"));
    EXPECT_EQ(row.stopTime, At("2026-03-02 12:00:15"));
}

// Saved while a measurement is being stored, the sequence is a part of that change: rolled back
// with it, or stored when it commits.
TEST_F(CalibrationSequenceTest, ASaveDuringAChangeIsStoredWithItOrNotAtAll) {
    WriteThreeSequences();
    CalibrationSequenceSettings sequence;
    sequence.LoadTaskSequence();
    for (const bool commit : {false, true}) {
        {
            // The change is destroyed at the end of the block. Without Commit the save is rolled
            // back and stopNum stays at sequence 3's 0. With Commit, 122 is stored.
            TaskChange change("storing measurement 121");
            sequence.SetLastMeasNo(commit ? 122 : 121);
            sequence.SaveSequence();
            if (commit) {
                EXPECT_TRUE(change.Commit());
            }
        }
        EXPECT_EQ(ReadSequences().back().stopNum, commit ? 122 : 0) << commit;
    }
    sequence.CloseTaskSequence();
    EXPECT_TRUE(sink->shown.empty());
}

class FilterLookUpsTest : public CalibrationTaskFixture {
protected:
    void SetUp() override {
        CalibrationTaskFixture::SetUp();
        GasMonitorModel& model = monitor.model;
        // Filter UA numbers for the label tests: two normal numbers, underscores only, one
        // underscore, and an empty string.
        const char* numbers[] = {"1312", "0984", "____", "_", ""};
        for (int n = 0; n < GasFilterCount; ++n) {
            model.Channel(n).uaNumber.Assign(numbers[n]);
        }
        model.GetCalibrationValues().banks[0].gasName.Assign("CO2");
        model.GetCalibrationValues().banks[0].molecularWeight = 44.01f;
        // Filter B's working name and bank names with trailing spaces or a leading underscore
        // check how names are shown.
        model.GetCalibrationValues().banks[1].gasName.Assign("_none");
        model.Bank(0, 2).gasName.Assign("CH4  ");
        model.Bank(0, 3).gasName.Assign("_x");
        sequence.SetMonitor(&monitor);
    }

    TestMonitorSource monitor;
    CalibrationSequenceSettings sequence;
};

TEST_F(FilterLookUpsTest, EachCalibrationModeMeasuresItsFilters) {
    // Installed: A and B (C to E have no optical filter); the span filter is B.
    struct Case {
        int mode;
        bool cross, highConc;
        std::array<bool, 6> active; // A to E, W
    };
    // A and B are installed and the span filter is B. HumiditySpan measures only W. A one-point
    // span adds A only with the cross flag. A two-point span adds A only when both cross and high
    // concentration are set. The unknown mode 9 measures every filter.
    const std::vector<Case> cases{
        {CaliMode::ZeroPoint, false, false, {true, true, false, false, false, true}},
        {CaliMode::HumiditySpan, true, true, {false, false, false, false, false, true}},
        {CaliMode::HumidityInterference, false, false, {true, true, false, false, false, true}},
        {CaliMode::OnePointSpan, false, false, {false, true, false, false, false, true}},
        {CaliMode::OnePointSpan, true, false, {true, true, false, false, false, true}},
        {CaliMode::TwoPointSpan, true, false, {false, true, false, false, false, true}},
        {CaliMode::TwoPointSpan, true, true, {true, true, false, false, false, true}},
        {CaliMode::TwoPointSpan, false, true, {false, true, false, false, false, true}},
        {9, false, false, {true, true, true, true, true, true}},
    };
    sequence.SetSpanFilter(1);
    for (const Case& c : cases) {
        sequence.SetCaliMode(c.mode);
        sequence.SetCaliCross(c.cross);
        sequence.SetCaliHighConc(c.highConc);
        for (int n = 0; n <= WaterFilterIndex; ++n) {
            EXPECT_EQ(sequence.IsFilterActive(n), c.active[static_cast<std::size_t>(n)])
                << "mode " << c.mode << " filter " << n;
        }
    }
    // With the monitor not identified, gas filter A counts as not installed but the water filter
    // still does.
    monitor.identified = false;
    EXPECT_FALSE(sequence.IsFilterInstalled(0));
    EXPECT_TRUE(sequence.IsFilterInstalled(WaterFilterIndex));
}

TEST_F(FilterLookUpsTest, LabelsAndUaNumbersReadWithoutChangingTheTask) {
    // "____" and an empty number show "n/a", a single "_" shows "UA_", and the water filter always
    // shows "WF0815".
    const std::vector<std::pair<int, std::string>> uaTexts{{0, "UA1312"}, {1, "UA0984"}, {2, "n/a"},
                                                           {3, "UA_"},    {4, "n/a"},    {5, "WF0815"}};
    for (const auto& [n, text] : uaTexts) {
        EXPECT_EQ(sequence.GetUaNumberText(n), text) << n;
    }
    // A shows its working gas name. B's "_none" falls back to its UA number. C has no filter.
    // Index 5 is water and 6 is temperature. Bank names lose trailing spaces, and "_x" and an
    // empty name show "n/a". Water weighs 18.02 and temperature 1.
    EXPECT_EQ(sequence.GetFilterGasLabel(0), "A: CO2");
    EXPECT_EQ(sequence.GetFilterGasLabel(1), "B: UA0984");
    EXPECT_EQ(sequence.GetFilterGasLabel(2), "C: n/a");
    EXPECT_EQ(sequence.GetFilterGasLabel(5), "W: Water Vapour");
    EXPECT_EQ(sequence.GetFilterGasLabel(6), "Temperature");
    EXPECT_EQ(sequence.GetBankGasName(0, 2), "CH4");
    EXPECT_EQ(sequence.GetBankGasName(0, 3), "n/a");
    EXPECT_EQ(sequence.GetBankGasName(0, 4), "n/a");
    EXPECT_FLOAT_EQ(sequence.GetFilterMolWeight(0), 44.01f);
    EXPECT_FLOAT_EQ(sequence.GetFilterMolWeight(5), 18.02f);
    EXPECT_FLOAT_EQ(sequence.GetFilterMolWeight(6), 1.0f);

    // A stored task keeps its own UA numbers whatever the labels show; only SetUaNumbers writes them.
    sequence.LoadTaskSequence();
    for (int n = 0; n < GasFilterCount; ++n) {
        sequence.GetFilterGasLabel(n);
    }
    sequence.SaveSequence();
    EXPECT_EQ(sequence.GlobalRow().uaNumbers, (std::array<std::string, 5>{}));
    sequence.SetUaNumbers(monitor.model.GetSetup());
    EXPECT_EQ(sequence.GlobalRow().uaNumbers, (std::array<std::string, 5>{"1312", "0984", "____", "_", ""}));
}

TEST_F(FilterLookUpsTest, SpanConcentrationsInTheUnitsOfTheCalculations) {
    // 100 ppm of the span gas (44.01 g/mol) at 101.325 kPa converts to about 183 mg/m³. That is
    // 0.183 g/m³, 183000 µg/m³, 0.01 vol% and 100000 ppb. An unknown unit gives 0.
    sequence.SetAirPressure(101.325f);
    sequence.SetSpanFilter(0);
    sequence.SetConcSpanHigh(100.0f); // ppm
    EXPECT_NEAR(sequence.GetConcSpanHighIn(GasUnit::MilligramPerM3), 183.0f, 0.05f);
    EXPECT_NEAR(sequence.GetConcSpanHighIn(GasUnit::GramPerM3), 0.183f, 0.00005f);
    EXPECT_NEAR(sequence.GetConcSpanHighIn(GasUnit::MicrogramPerM3), 183000.0f, 50.0f);
    EXPECT_FLOAT_EQ(sequence.GetConcSpanHighIn(GasUnit::VolPercent), 0.01f);
    EXPECT_FLOAT_EQ(sequence.GetConcSpanHighIn(GasUnit::Ppb), 100000.0f);
    EXPECT_FLOAT_EQ(sequence.GetConcSpanHighIn(9), 0.0f);
    EXPECT_FLOAT_EQ(sequence.GetConcSpanHigh(), 100.0f);

    // Shown in mg/m³, stored in ppm.
    system().SetGasConcUnit(GasUnit::MilligramPerM3);
    system().SetHumidityUnit(GasUnit::MilligramPerM3);
    sequence.SetConcSpanLow(183.0f);
    EXPECT_NEAR(sequence.Row().concSpanLow, 100.0f, 0.1f);
    EXPECT_NEAR(sequence.GetConcSpanLow(), 183.0f, 0.01f);
    sequence.SetHumiSpan(7.5f);
    EXPECT_NEAR(sequence.GetHumiSpanIn(GasUnit::MilligramPerM3), 7.5f, 0.01f);
    EXPECT_NEAR(sequence.GetHumiSpanIn(GasUnit::Ppm), sequence.Row().humiSpan, 0.001f);
    EXPECT_GT(sequence.Row().humiSpan, 7.5f); // water: 1 mg/m³ is more than 1 ppm
}

TEST_F(FilterLookUpsTest, FillsTheMonitorSetupOfACalibrationStart) {
    system().SetTemperatureUnit(TemperatureUnit::Fahrenheit);
    system().SetNormTemperature(68.0f); // 20 °C
    sequence.SetCaliMode(CaliMode::OnePointSpan);
    sequence.SetSpanFilter(0);
    sequence.SetAirPressure(99.5f);
    sequence.SetFlushMode(true);
    sequence.SetChamberTime(30);
    sequence.SetTubeTime(40);
    sequence.SetActiveBank(0, 3);
    sequence.SetMeasTimeMode(3);
    // Time mode 3 with index 4 gives filter A an integration time of 10 s. Water at index 0 gives
    // 0.5 s.
    sequence.SetMeasTimeIndex(0, 4);
    sequence.SetMeasTimeIndex(5, 0);
    MonitorSetup setup;
    setup.averagingTime = 17;
    // averagingTime is preset to 17 to show the fill leaves fields it does not own untouched. Only
    // span filter A is used, with compensation off and the flush settings taken from the sequence.
    sequence.FillMonitorSetup(setup);
    EXPECT_FLOAT_EQ(setup.airPressure, 99.5f);
    EXPECT_EQ(setup.samplingInterval, 5);
    EXPECT_EQ(setup.continuousSampling, 1);
    EXPECT_EQ(setup.waterCompensation, 0);
    EXPECT_EQ(setup.crossCompensation, 0);
    EXPECT_EQ(setup.fixedFlushTimes, 1);
    EXPECT_EQ(setup.chamberFlushTime, 30);
    EXPECT_EQ(setup.tubeFlushTime, 40);
    EXPECT_EQ(setup.temperatureUnit, TemperatureUnit::Fahrenheit);
    EXPECT_NEAR(setup.normTemperature, 68.0f, 0.01f);
    EXPECT_EQ(setup.averagingTime, 17);
    EXPECT_EQ(setup.channels[0].use, 1);
    EXPECT_EQ(setup.channels[0].selectedBank, 3);
    EXPECT_FLOAT_EQ(setup.channels[0].integrationTime, 10.0f);
    EXPECT_EQ(setup.channels[1].use, 0);
    EXPECT_EQ(setup.water.use, 1);
    EXPECT_FLOAT_EQ(setup.water.integrationTime, 0.5f);
}

TEST_F(FilterLookUpsTest, WorkingValuesComeFromEachFiltersActiveBank) {
    GasMonitorModel& model = monitor.model;
    for (int filter = 0; filter < GasFilterCount; ++filter) {
        for (int bank = 0; bank < BanksPerFilter; ++bank) {
            // spanFactor1 is 10 × filter + bank, so each working value shows which bank it came
            // from.
            model.Bank(filter, bank).spanFactor1 = static_cast<float>(10 * filter + bank);
            model.Bank(filter, bank).spanFactor2 = 0.5f;
            model.Bank(filter, bank).twoPointSpan = 1;
        }
    }
    model.Bank(1, 2).twoPointSpan = 0;      // one-point: its second factor is dropped
    model.Bank(2, 4).spanFactor2 = NoValue; // two-point without a second factor: one-point
    model.Water().calibration.spanFactor = 3.5f;
    sequence.SetActiveBank(1, 2);
    sequence.SetActiveBank(2, 4);
    sequence.SetActiveBank(3, 9); // names no bank
    // Filter 0 uses bank 0 (0). Filter 1 uses bank 2 (12), and its second factor is dropped
    // because that bank is one-point. Filter 2's bank 4 lacks a second factor and becomes
    // one-point. Filter 3's bank 9 falls back to bank 0 (30).
    LoadActiveBankValues(model, sequence);
    const CalibrationValues& working = model.GetCalibrationValues();
    EXPECT_EQ(working.banks[0].spanFactor1, 0.0f);
    EXPECT_EQ(working.banks[1].spanFactor1, 12.0f);
    EXPECT_EQ(working.banks[1].spanFactor2, NoValue);
    EXPECT_EQ(working.banks[2].twoPointSpan, 0);
    EXPECT_EQ(working.banks[3].spanFactor1, 30.0f);
    EXPECT_EQ(working.banks[4].spanFactor2, 0.5f);
    EXPECT_EQ(working.water.spanFactor, 3.5f);
}

} // namespace

namespace {

TEST_F(CalibrationTaskFixture, CalibrationTasksAreListedApartAndMadeFromTheCalibrationPrototype) {
    ASSERT_TRUE(system().OpenSystemDatabase());
    system().UseCalibrationTasks();
    // Tasks are created from the calibration list after UseCalibrationTasks. The returned database
    // name is what is listed.
    const std::string name = system().CreateTaskDatabase("Zero point", "T0001234");
    EXPECT_EQ(name, "ZEROAPOI");

    // The task appears in the calibration list "[DBListCali]", and the default measurement list
    // stays empty.
    CORecDBList calibrationList("[DBListCali]");
    calibrationList.Open();
    ASSERT_FALSE(calibrationList.IsEOF());
    EXPECT_EQ(calibrationList.m_DBName, name);
    EXPECT_EQ(calibrationList.m_DBSerial, "T0001234");
    CORecDBList measurementList;
    measurementList.Open();
    EXPECT_TRUE(measurementList.IsEOF());
    const std::vector<TaskListEntry> tasks = system().ReadTaskList("T0001234", false);
    ASSERT_EQ(tasks.size(), 1u);
    EXPECT_EQ(tasks[0].name, name);

    CalibrationSequenceSettings sequence;
    // A new calibration task has sequence 1 from the prototype, with water span on and air
    // pressure 101.3 kPa. No message is shown.
    sequence.LoadTaskSequence();
    EXPECT_EQ(sequence.GetSequenceNumber(), 1);
    EXPECT_TRUE(sequence.IsWaterSpan());
    EXPECT_FLOAT_EQ(sequence.GetAirPressure(PressureUnit::KiloPascal), 101.3f);
    EXPECT_TRUE(sink->shown.empty());
}

} // namespace
