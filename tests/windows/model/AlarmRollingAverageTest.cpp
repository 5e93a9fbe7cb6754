/*
 * Checks that alarm evaluation on the current sequence tests a rolling alarm's limit against the
 * mean of the stored measurements within its minutes, and a non-rolling alarm against the raw
 * value. SetUp installs the average maker before any evaluation. TearDown clears the alarms and
 * the maker, so nothing carries into the next test.
 */
#include "AlarmRollingAverage.h"

#include "MeasRowsFixture.h"
#include "MeasurementStore.h"

namespace {

// Alarms of the current sequence with their rolling averages read from the task's measurements.
class AlarmRollingAverageTest : public MeasRowsFixture {
protected:
    void SetUp() override {
        MeasRowsFixture::SetUp();
        InstallAlarmRollingAverage();
        sequence().SetActiveBank(0, 0);
    }
    void TearDown() override {
        sequence().Alarms().clear();
        SetAlarmAverageMaker({});
        MeasRowsFixture::TearDown();
    }
    static SequenceSettings& sequence() { return GetCurrentSequence().Settings(); }

    // Alarms on filter A only; the relay argument becomes the option mask, so each alarm leaves a
    // different recorded output call.
    static AlarmDefinition MaximumOnA(float limit, bool rolling, int minutes, std::uint8_t relay) {
        AlarmDefinition alarm;
        alarm.SetAlarmFilter(0);
        alarm.SetOptionMask(relay);
        alarm.SetRollingAverage(rolling);
        alarm.SetAlarmRollingMinutes(minutes);
        alarm.SetAlarmLimit(limit);
        return alarm;
    }

    // The stored measurement n as the store hands it to the evaluation.
    static MeasRecord Stored(std::int32_t number, float value) {
        MeasRecord record;
        // One-minute spacing matches AddRows' default, so the record carries the same time as
        // table row number.
        record.SetTime(TimeOf(number, 60));
        record.SetNumber(number);
        record.SetFilterValue(0, value);
        return record;
    }

    RecordingOutputs recorder;
};

TEST_F(AlarmRollingAverageTest, ARollingAlarmTestsItsAverageAndTheNextOneTheRawValue) {
    AddRows(1, {10, 10, 10, 10, 10, 10, 10, 10, 10, 150});
    sequence().Alarms() = {MaximumOnA(100.0f, true, 5, 0x10), MaximumOnA(100.0f, false, 5, 0x20)};
    // Rows 5 to 10 average (5 × 10 + 150) / 6. The raw value 150 exceeds 100, so only the second
    // alarm trips.
    sequence().EvaluateAlarms(Stored(10, 150.0f), recorder.outputs);
    // The average over the last five minutes, the record exactly five minutes old included (5 to
    // 10), is 33.3.
    EXPECT_FALSE(sequence().Alarms()[0].IsAlarmActive());
    EXPECT_TRUE(sequence().Alarms()[1].IsAlarmActive());
    EXPECT_EQ(recorder.calls, std::vector<std::string>{"3 1"});

    AddRows(11, {150, 150, 150});
    // Only calls from the second evaluation count. The raw alarm was already active and adds no
    // call.
    recorder.calls.clear();
    sequence().EvaluateAlarms(Stored(13, 150.0f), recorder.outputs);
    // 8 to 13: (2 × 10 + 4 × 150) / 6 = 103.3.
    EXPECT_TRUE(sequence().Alarms()[0].IsAlarmActive());
    EXPECT_EQ(recorder.calls, std::vector<std::string>{"2 1"});
    EXPECT_TRUE(sink->shown.empty());
}

TEST_F(AlarmRollingAverageTest, TheAverageOfARecordNotStoredKeepsTheFlags) {
    AddRows(1, {150, 150});
    AlarmRollingAverage average;
    // value_or turns a missing average into a failed comparison instead of an exception.
    EXPECT_FLOAT_EQ(average.AverageAt(Stored(2, 150.0f), 0, 10).value_or(0.0f), 150.0f);
    // Record 3 is not in the table, so no average is given.
    EXPECT_FALSE(average.AverageAt(Stored(3, 150.0f), 0, 10).has_value());
    EXPECT_EQ(average.Settings().GetAverageLength(), 10);
    EXPECT_FALSE(average.Settings().IsNumberMode());

    sequence().Alarms() = {MaximumOnA(100.0f, true, 10, 0x10)};
    // Without an average the rolling alarm is neither raised nor latched, although 150 is above
    // the limit.
    sequence().EvaluateAlarms(Stored(3, 150.0f), recorder.outputs);
    EXPECT_FALSE(sequence().Alarms()[0].IsAlarmActive());
    EXPECT_FALSE(sequence().Alarms()[0].IsAlarmLatched());
}

TEST_F(AlarmRollingAverageTest, TheStoreEvaluatesTheAverageOverTheMeasurementsItStored) {
    NotificationHub hub;
    MeasurementStore store;
    hub.Attach(&store);
    sequence().Alarms() = {MaximumOnA(100.0f, true, 3, 0x10)};
    const float values[] = {50.0f, 50.0f, 200.0f, 200.0f};
    std::vector<std::size_t> alarmEvents;
    for (std::int32_t n = 1; n <= 4; ++n) {
        MeasRecord record;
        record.SetTime(TimeOf(n, 60));
        record.SetFilterValue(0, values[n - 1]);
        // The records carry no number; the store numbers them, and the size of the last stored
        // record's events counts the alarm events. At n = 3, rows 1 to 3 give (50 + 50 + 200) / 3
        // = 100, which does not exceed the limit.
        hub.PostWithRecord(NotifyNewMeasurement, record);
        alarmEvents.push_back(MeasurementStore::GetLastStored().Events().size());
    }
    store.CloseRecordsets();
    // The third averages to 100 exactly; the fourth to 125 over the last three minutes.
    EXPECT_EQ(alarmEvents, (std::vector<std::size_t>{0, 0, 0, 1}));
    EXPECT_EQ(MeasurementStore::GetLastStored().Events()[0].GetText(),
              "CO2: 100.000 ppm (Max, Rol. Avg 3 min, Rel. 1)");
    EXPECT_TRUE(sink->shown.empty());
}

} // namespace
