/*
 * Tests SequenceSettings on its own and inside a running sequence. It covers the defaults and
 * integration-time table, gas look-ups that read the fixture's monitor set-up live until a filter
 * is locked, and conversion between display and stored units. It also covers loading, saving and
 * appending sequences in a task database, and CurrentSequence reacting to codes from a
 * NotificationHub. An empty sink->shown confirms no error message was shown along the way.
 */
#include "SequenceSettings.h"

#include "COException.h"
#include "CurrentSequence.h"
#include "HintRecorder.h"
#include "SequenceFixture.h"
#include "TaskViews.h"

namespace {

class SequenceSettingsTest : public SequenceFixture {};

// Turns each alarm back into its stored row, so alarm lists compare as plain rows.
std::vector<AlarmRow> StoredRows(const SequenceSettings& settings) {
    std::vector<AlarmRow> rows;
    for (const AlarmDefinition& alarm : settings.Alarms()) {
        rows.push_back(alarm.ToStoredRow());
    }
    return rows;
}

// Observes a hub and records every code delivered.
class CodeRecorder : public Observer {
public:
    void Update(Subject* subject) override {
        codes.push_back(static_cast<NotificationHub*>(subject)->GetState());
    }
    std::vector<int> codes;
};

TEST(SequenceSettingsDefaults, NewObjectAndIntegrationTimes) {
    SequenceSettings settings;
    EXPECT_EQ(settings.GetSampleInterval(), 1);
    EXPECT_FLOAT_EQ(settings.Row().airPressure, 50.0f);
    EXPECT_EQ(settings.GetDisplayAveragingTime(), 10);
    EXPECT_EQ(settings.GetChamberTime(), 2);
    EXPECT_EQ(settings.GetTubeTime(), 3);
    EXPECT_EQ(settings.GetSequenceNumber(), 0);
    EXPECT_EQ(settings.Row().modeMask, 0);
    EXPECT_EQ(settings.Row().activeFilter, 0);
    EXPECT_TRUE(settings.GetSequenceName().empty());
    EXPECT_TRUE(settings.Alarms().empty());

    struct Case {
        int mode;
        int index;
        float seconds;
    };
    // Mode 3 takes the seconds from a table over indices 0 to 6, running 0.5 to 50, and index 9
    // gives 5. Modes 1 and 2 give 5 and 20 at index 0. Mode 0 at index 6 gives 1, where mode 3
    // gives 50.
    const Case cases[] = {{0, 6, 1.0f},  {1, 0, 5.0f},  {2, 0, 20.0f}, {3, 0, 0.5f},
                          {3, 1, 1.0f},  {3, 2, 2.0f},  {3, 3, 5.0f},  {3, 4, 10.0f},
                          {3, 5, 20.0f}, {3, 6, 50.0f}, {3, 9, 5.0f},  {7, 6, 50.0f}};
    for (const Case& c : cases) {
        // One object serves every case, so each case sets both mode and index before filter 2 is
        // read.
        settings.SetMeasTimeMode(c.mode);
        settings.SetMeasTimeIndex(2, c.index);
        EXPECT_FLOAT_EQ(settings.GetFilterIntegrationTime(2), c.seconds) << c.mode << "/" << c.index;
    }
}

TEST_F(SequenceSettingsTest, GasLookUpsFollowTheMonitorUntilLocked) {
    SequenceSettings settings;
    EXPECT_TRUE(settings.IsFilterInstalled(0));
    EXPECT_FALSE(settings.IsFilterInstalled(1)); // no optical filter
    EXPECT_TRUE(settings.IsFilterInstalled(2));  // a placeholder bank without span calibration
    // The settings read the fixture's set-up object live, so giving the placeholder bank a span
    // date changes the answer at once.
    setup.channels[2].banks[0].spanDate.Set(At("2024-01-01 00:00:00"));
    EXPECT_FALSE(settings.IsFilterInstalled(2));
    EXPECT_FALSE(settings.IsFilterInstalled(3));
    EXPECT_TRUE(settings.IsFilterInstalled(5));
    EXPECT_FALSE(settings.IsFilterInstalled(6));
    EXPECT_TRUE(settings.IsBankUsed(0, 1));
    EXPECT_FALSE(settings.IsBankUsed(2, 0));
    EXPECT_FALSE(settings.IsBankUsed(0, 4));

    EXPECT_EQ(settings.GetFilterGasName(0), "CO2"); // trailing blanks removed
    EXPECT_EQ(settings.GetFilterGasName(1), "n/a");
    EXPECT_EQ(settings.GetFilterGasName(5), "Water Vapour");
    EXPECT_EQ(settings.GetBankGasName(2, 0), "n/a");
    EXPECT_FLOAT_EQ(settings.GetFilterMolWeight(0), 44.01f);

    // Once locked, changes to the set-up and the active bank no longer reach the gas name or
    // molecular weight. Both stay at CO2 and 44.01, and even bank 4 reports the frozen name.
    settings.LockFilter(0, true);
    EXPECT_TRUE(settings.IsFilterLocked(0));
    setup.channels[0].banks[0].gasName.Assign("N2O");
    setup.channels[0].banks[0].molecularWeight = 44.013f;
    settings.SetActiveBank(0, 1);
    EXPECT_EQ(settings.GetFilterGasName(0), "CO2");
    EXPECT_EQ(settings.GetBankGasName(0, 4), "CO2");
    EXPECT_FLOAT_EQ(settings.GetFilterMolWeight(0), 44.01f);
    settings.LockFilter(0, true); // already locked: nothing refreshed
    EXPECT_EQ(settings.GlobalRow().gasNames[0], "CO2");

    // With no bank chosen the molecular weight is 1 even while locked, and unlocking then gives
    // n/a.
    settings.SetActiveBank(0, SequenceSettings::NoBank);
    EXPECT_FLOAT_EQ(settings.GetFilterMolWeight(0), 1.0f);
    settings.LockFilter(0, false);
    EXPECT_EQ(settings.GetFilterGasName(0), "n/a"); // no bank chosen

    // Taking the monitor's serial also stores it as the task's serial.
    EXPECT_EQ(settings.TakeMonitorSerial(), "SN4711");
    EXPECT_EQ(settings.GetTaskSerialNum(), "SN4711");
}

TEST_F(SequenceSettingsTest, DisplayUnitsAndMonitorSetup) {
    SequenceSettings settings;
    // Display units are set on the system while the row keeps stored units, so 1013 mbar becomes
    // 101.3 kPa and 10 ft becomes 3.048 m.
    system().SetPressureUnit(PressureUnit::MilliBar);
    system().SetLengthUnit(LengthUnit::Foot);
    system().SetTemperatureUnit(TemperatureUnit::Kelvin);
    system().SetNormTemperature(293.15f);
    settings.SetSequenceAirPressure(1013.0f);
    EXPECT_NEAR(settings.Row().airPressure, 101.3f, 1e-3f);
    EXPECT_NEAR(settings.GetSequenceAirPressure(), 1013.0f, 1e-2f);
    settings.SetSequenceTubeLength(10.0f);
    EXPECT_NEAR(settings.Row().tubeLength, 3.048f, 1e-3f);

    settings.EnableIntervalSampling(false);
    settings.EnableDisplayAveraging(true);
    settings.EnableWaterCompensation(true);
    settings.SetFilterActive(0, true);
    settings.SetFilterActive(5, true);
    settings.SetActiveBank(0, 1);
    settings.SetMeasTimeMode(3);
    settings.SetMeasTimeIndex(0, 4);
    settings.SetMeasTimeIndex(5, 0);

    MonitorSetup out;
    // FillMonitorSetup converts back to display units and copies the unit choices and filter
    // settings.
    settings.FillMonitorSetup(out);
    EXPECT_NEAR(out.airPressure, 1013.0f, 1e-2f);
    EXPECT_NEAR(out.tubeLength, 10.0f, 1e-3f);
    EXPECT_EQ(out.samplingInterval, 1);
    EXPECT_EQ(out.averagingTime, 10);
    EXPECT_EQ(out.chamberFlushTime, 2);
    EXPECT_EQ(out.tubeFlushTime, 3);
    // Interval sampling switched off shows as continuous sampling 1, while the interval keeps its
    // default of 1.
    EXPECT_EQ(out.continuousSampling, 1);
    EXPECT_EQ(out.averaging, 1);
    EXPECT_EQ(out.waterCompensation, 1);
    EXPECT_EQ(out.crossCompensation, 0);
    EXPECT_EQ(out.fixedFlushTimes, 0);
    EXPECT_EQ(out.pressureUnit, PressureUnit::MilliBar);
    EXPECT_EQ(out.lengthUnit, LengthUnit::Foot);
    EXPECT_EQ(out.temperatureUnit, TemperatureUnit::Kelvin);
    EXPECT_NEAR(out.normTemperature, 293.15f, 1e-3f);
    // Filter 0 was activated with bank 1 and gets 10 s from mode 3, index 4. Filter 1 was never
    // activated. Filter 5 fills the water entry with 0.5 s from index 0.
    EXPECT_EQ(out.channels[0].use, 1);
    EXPECT_EQ(out.channels[0].selectedBank, 1);
    EXPECT_FLOAT_EQ(out.channels[0].integrationTime, 10.0f);
    EXPECT_EQ(out.channels[1].use, 0);
    EXPECT_EQ(out.water.use, 1);
    EXPECT_FLOAT_EQ(out.water.integrationTime, 0.5f);
}

TEST_F(SequenceSettingsTest, LoadSaveAndReload) {
    SequenceSettings settings;
    settings.LoadTaskSequence();
    // A loaded task starts at sequence 1, named from string 164, with an air pressure of 101.3,
    // where a new object has 50.
    EXPECT_EQ(settings.GetSequenceNumber(), 1);
    EXPECT_EQ(settings.GetSequenceName(), "Sequence 1");
    EXPECT_FLOAT_EQ(settings.Row().airPressure, 101.3f);

    settings.SetSampleInterval(7);
    settings.SetFilterActive(2, true);
    settings.SetOfflineSequence(true);
    settings.SetTaskSerialNum("SN4711");
    settings.SetFilterGasName(0, "Ethanol");
    settings.Alarms().push_back(AlarmDefinition::FromStoredRow({2, 5.0f, 10, 0x05}));
    settings.SaveSequence();
    // Saving and closing before a second object loads shows the values reached the database.
    settings.CloseTaskSequence();

    SequenceSettings reloaded;
    reloaded.LoadTaskSequence();
    EXPECT_EQ(reloaded.GetSampleInterval(), 7);
    EXPECT_TRUE(reloaded.IsFilterActive(2));
    EXPECT_TRUE(reloaded.IsOfflineSequence());
    EXPECT_EQ(reloaded.GetTaskSerialNum(), "SN4711");
    EXPECT_EQ(reloaded.GlobalRow().gasNames[0], "Ethanol");
    EXPECT_EQ(StoredRows(reloaded), (std::vector<AlarmRow>{{2, 5.0f, 10, 0x05}}));
    EXPECT_TRUE(sink->shown.empty());
}

TEST_F(SequenceSettingsTest, LoadingAnotherTaskConnectsToIt) {
    SequenceSettings settings;
    settings.LoadTaskSequence();
    settings.SetTubeTime(8);
    settings.SaveSequence();

    MakeTask("SEQTASKB");
    // After the second task is made, reloading the same object reads that task's default tube time
    // of 3, and the save goes there. Switching the task name back shows the first task kept its 8.
    settings.LoadTaskSequence();
    EXPECT_EQ(settings.GetTubeTime(), 3);
    settings.SetTubeTime(5);
    settings.SaveSequence();
    settings.CloseTaskSequence();

    system().SetTaskName(TaskName);
    SequenceSettings first;
    first.LoadTaskSequence();
    EXPECT_EQ(first.GetTubeTime(), 8);
}

TEST_F(SequenceSettingsTest, AMissingTaskFileThrowsUnableToOpen) {
    std::filesystem::remove(Base() / "data" / (std::string(TaskName) + ".db"));
    SequenceSettings settings;
    try {
        // A missing task file throws COException with string 160, whose text comes from the
        // fixture's string table. FAIL catches a load that returns normally.
        settings.LoadTaskSequence();
        FAIL() << "no exception";
    } catch (const COException& e) {
        EXPECT_EQ(e.GetStringId(), 160);
        EXPECT_EQ(e.GetErrorMessage(), "Unable to open measurement task");
    }
}

TEST_F(SequenceSettingsTest, AppendStartsTheNextSequenceWithTheSameSettingsAndAlarms) {
    SequenceSettings settings;
    settings.LoadTaskSequence();
    settings.SetFirstMeasTime(At("2024-05-01 10:00:00"));
    settings.SetFirstMeasNo(1);
    settings.SetLastMeasTime(At("2024-05-01 11:00:00"));
    settings.SetLastMeasNo(61);
    settings.SetChamberTime(9);
    settings.Alarms() = {AlarmDefinition::FromStoredRow({0, 100.0f, 10, 0x04}),
                         AlarmDefinition::FromStoredRow({5, 20.0f, 5, 0x09})};
    settings.SaveSequence();
    // Each append numbers the next sequence and dates it after the previous one's last time: 11:01
    // and 11:02 for sequence 2, then 11:03 and 11:04 for sequence 3. Measurement numbers, chamber
    // time and alarms carry over.
    settings.AppendSequence();
    settings.AppendSequence();

    EXPECT_EQ(settings.GetSequenceNumber(), 3);
    EXPECT_EQ(settings.GetSequenceName(), "Sequence 3");
    EXPECT_EQ(settings.GetFirstMeasTime(), At("2024-05-01 11:03:00")); // 11:01 for sequence 2
    EXPECT_EQ(settings.GetLastMeasTime(), At("2024-05-01 11:04:00"));
    EXPECT_EQ(settings.GetFirstMeasNo(), 1);
    EXPECT_EQ(settings.GetLastMeasNo(), 61);
    EXPECT_TRUE(sink->shown.empty());
    settings.CloseTaskSequence();

    SequenceSettings reloaded;
    reloaded.LoadTaskSequence();
    EXPECT_EQ(reloaded.GetSequenceNumber(), 3);
    EXPECT_EQ(reloaded.GetChamberTime(), 9);
    EXPECT_EQ(StoredRows(reloaded), (std::vector<AlarmRow>{{0, 100.0f, 10, 0x04}, {5, 20.0f, 5, 0x09}}));

    // The row stays in edit mode after an append: a save writes the new sequence.
    reloaded.SetTubeTime(4);
    reloaded.SaveSequence();
    // 11:01:30 falls in sequence 2, which keeps tube time 3 because the 4 was saved to sequence 3.
    EXPECT_TRUE(reloaded.FindSequenceAt(Record("2024-05-01 11:01:30")));
    EXPECT_EQ(reloaded.GetSequenceNumber(), 2);
    EXPECT_EQ(reloaded.GetTubeTime(), 3);
    EXPECT_EQ(reloaded.Alarms().size(), 2u);
    // A time after every sequence finds the last one; a time before sequence 1's first measurement
    // finds none.
    EXPECT_TRUE(reloaded.FindSequenceAt(Record("2024-06-01 00:00:00")));
    EXPECT_EQ(reloaded.GetSequenceNumber(), 3);
    EXPECT_EQ(reloaded.GetTubeTime(), 4);
    EXPECT_FALSE(reloaded.FindSequenceAt(Record("2024-05-01 09:59:59")));
}

TEST_F(SequenceSettingsTest, FirstMeasurementAfterAStartLocksActiveFiltersAndPostsNewData) {
    CurrentSequence current;
    SequenceSettings& settings = current.Settings();
    settings.LoadTaskSequence();
    settings.SetFilterActive(0, true);
    settings.SetFilterActive(5, true);
    settings.SetActiveBank(0, 1);

    NotificationHub hub;
    CodeRecorder recorder;
    hub.Attach(&current);
    hub.Attach(&recorder);

    // The start code only marks the sequence started. The first new measurement after it records
    // its time and number, locks the active gas filters, saves, and clears the mark.
    hub.Post(NotifySequenceStarted);
    EXPECT_TRUE(current.IsStarted());
    hub.PostWithRecord(NotifyNewMeasurement, Record("2024-05-01 10:00:00", 12));
    EXPECT_FALSE(current.IsStarted());
    EXPECT_EQ(settings.GetFirstMeasTime(), At("2024-05-01 10:00:00"));
    EXPECT_EQ(settings.GetFirstMeasNo(), 12);
    EXPECT_TRUE(settings.IsFilterLocked(0));
    EXPECT_FALSE(settings.IsFilterLocked(1));
    EXPECT_FALSE(settings.IsFilterLocked(5)); // only gas filters are locked here

    hub.PostWithRecord(NotifyNewMeasurement, Record("2024-05-01 10:01:00", 13));
    EXPECT_EQ(settings.GetFirstMeasNo(), 12);
    EXPECT_EQ(settings.GetLastMeasNo(), 13);
    EXPECT_EQ(settings.GetLastMeasTime(), At("2024-05-01 10:01:00"));
    // Each new measurement is followed by a new-data code, which the recorder gets after the
    // measurement itself.
    EXPECT_EQ(recorder.codes, (std::vector<int>{4, 5, 3, 5, 3}));

    // Saved at the first measurement: the locked filter with its frozen gas.
    SequenceSettings stored;
    stored.LoadTaskSequence();
    EXPECT_EQ(stored.GetFirstMeasNo(), 12);
    // The stored last number is 12 because only the first measurement saved. The frozen gas is CH4
    // from bank 1, chosen before the start.
    EXPECT_EQ(stored.GetLastMeasNo(), 12);
    EXPECT_TRUE(stored.IsFilterLocked(0));
    EXPECT_EQ(stored.GlobalRow().gasNames[0], "CH4");
    EXPECT_FLOAT_EQ(stored.GlobalRow().molWeights[0], 16.04f);
    EXPECT_TRUE(sink->shown.empty());

    // The stop tells the views of the open task.
    HintRecorder document;
    // The task document is global, so it is cleared again before the local recorder goes away.
    SetTaskDocument(&document);
    system().SetTaskOpen(true);
    hub.Post(NotifySequenceStopped);
    SetTaskDocument(nullptr);
    EXPECT_EQ(document.hints, (std::vector<int>{HintSequenceSaved}));
    EXPECT_FALSE(current.IsStarted());
}

} // namespace
