/*
 * Tests AlarmDefinition on its own and through the current sequence's alarm list. It covers when a
 * limit fires, how missing values leave the active and latched flags, and which outputs are
 * switched and when. It also covers how limits convert between the display unit and the stored
 * ppm, the alarm text, copies, and a save and reload through the alarm table. Alarm builds a
 * definition, and Values builds a record with slot 0 for filter A and slot 5 for filter W. Outputs
 * go either to a RecordingOutputs that logs index and state or, without an outputs argument, to
 * the recording monitor link.
 */
#include "AlarmDefinition.h"

#include "AlarmTestSupport.h"
#include "CurrentSequence.h"
#include "SequenceFixture.h"
#include "UnitsConversion.h"

namespace {

// The alarms against the fixture's monitor (CO2 on filter A) with units in ppm; the current
// sequence measures filters A and W with bank 1 of A active.
class AlarmDefinitionTest : public SequenceFixture {
protected:
    void SetUp() override {
        SequenceFixture::SetUp();
        SetMonitorLink(&link);
        // The norm temperature feeds the ppm and mg/m³ conversion checked in the unit tests below.
        system().SetNormTemperature(20.0f);
        sequence().SetActiveBank(0, 0);
        // Clearing the list here and in TearDown keeps one test's alarms out of the shared current
        // sequence.
        sequence().Alarms().clear();
    }
    void TearDown() override {
        sequence().Alarms().clear();
        sequence().SetActiveBank(0, 0);
        SetMonitorLink(nullptr);
        SequenceFixture::TearDown();
    }

    static SequenceSettings& sequence() { return GetCurrentSequence().Settings(); }

    // limitPpm goes to SetAlarmLimit, which takes the display unit; the fixture's unit is ppm, so
    // the two agree unless a test changes the unit.
    static AlarmDefinition Alarm(int filter, float limitPpm, bool minimum, std::uint8_t options = 0) {
        AlarmDefinition alarm;
        alarm.SetAlarmFilter(filter);
        alarm.SetOptionMask(options);
        if (minimum) {
            alarm.SetMinimumLimit(true);
        }
        alarm.SetAlarmLimit(limitPpm);
        return alarm;
    }

    // W defaults to 0, so an alarm with a maximum on W does not fire unless w is set.
    static MeasRecord Values(std::int32_t number, float a, float w = 0.0f) {
        MeasRecord record = Record("2024-05-01 10:00:00", number);
        record.SetFilterValue(0, a);
        record.SetFilterValue(5, w);
        return record;
    }

    RecordingMonitorLink link;
    RecordingOutputs recorder;
};

constexpr std::uint8_t Relay1Only = 0x10;

TEST_F(AlarmDefinitionTest, ALimitEqualToTheValueDoesNotFire) {
    struct Case {
        bool minimum;
        float value;
        bool fires;
    };
    const Case cases[] = {
        {false, 100.0f, false}, {false, 100.1f, true}, {true, 99.9f, true}, {true, 100.0f, false}};
    for (const Case& c : cases) {
        AlarmDefinition alarm = Alarm(0, 100.0f, c.minimum, Relay1Only);
        RecordingOutputs outputs;
        alarm.EvaluateAlarm(Values(1, c.value), outputs.outputs);
        EXPECT_EQ(alarm.IsAlarmActive(), c.fires) << c.minimum << " " << c.value;
        EXPECT_EQ(alarm.IsAlarmLatched(), c.fires) << c.minimum << " " << c.value;
        EXPECT_EQ(outputs.outputs.Output(Relay1Output).IsRequested(), c.fires);
        EXPECT_FALSE(outputs.outputs.Output(PcSoundOutput).IsRequested());
    }
}

TEST_F(AlarmDefinitionTest, AMissingValueKeepsTheFlags) {
    // All three count as a missing reading and leave both flags as the previous reading set them.
    const float missing[] = {NoValue, 2e30f, 1e30f};
    for (const float value : missing) {
        AlarmDefinition alarm = Alarm(0, 100.0f, false, Relay1Only);
        alarm.EvaluateAlarm(Values(1, 150.0f), recorder.outputs);
        alarm.EvaluateAlarm(Values(2, value), recorder.outputs);
        EXPECT_TRUE(alarm.IsAlarmActive()) << value;
        EXPECT_TRUE(alarm.IsAlarmLatched()) << value;

        // A reading of 50 clears the active flag, while the latched flag keeps the earlier firing.
        alarm.EvaluateAlarm(Values(3, 50.0f), recorder.outputs);
        alarm.EvaluateAlarm(Values(4, value), recorder.outputs);
        EXPECT_FALSE(alarm.IsAlarmActive()) << value;
        EXPECT_TRUE(alarm.IsAlarmLatched()) << value;
    }
    // A filter index beyond the record's slots has no value either.
    AlarmDefinition beyond = Alarm(9, 0.0f, false, Relay1Only);
    beyond.EvaluateAlarm(Values(1, 150.0f), recorder.outputs);
    EXPECT_FALSE(beyond.IsAlarmActive());
}

TEST_F(AlarmDefinitionTest, AnOutputStaysOnWhileAnyAlarmAsksForIt) {
    sequence().Alarms() = {Alarm(0, 100.0f, false, Relay1Only), Alarm(5, 50.0f, false, Relay1Only)};
    struct Step {
        float a;
        float w;
        std::vector<std::string> calls; // the relay switched by this evaluation
    };
    // Output 2 is Relay1Output, requested by both alarms. It is switched only when the first
    // request arrives or the last one ends, so steps where another alarm keeps asking log nothing.
    const Step steps[] = {
        {150.0f, 0.0f, {"2 1"}}, // the first fires: on
        {150.0f, 60.0f, {}},     // both fire: stays on
        {0.0f, 60.0f, {}},       // the second still fires
        {0.0f, 0.0f, {"2 0"}},   // neither: off
        {0.0f, 0.0f, {}},        {0.0f, 60.0f, {"2 1"}},
    };
    int number = 1;
    for (const Step& step : steps) {
        recorder.calls.clear();
        sequence().EvaluateAlarms(Values(number++, step.a, step.w), recorder.outputs);
        EXPECT_EQ(recorder.calls, step.calls) << "step " << number - 1;
    }

    // With no alarms left, the output that was on goes off at the next evaluation.
    sequence().Alarms().clear();
    recorder.calls.clear();
    sequence().EvaluateAlarms(Values(number, 0.0f), recorder.outputs);
    EXPECT_EQ(recorder.calls, std::vector<std::string>{"2 0"});
}

TEST_F(AlarmDefinitionTest, NothingIsEvaluatedUnlessTheConnectionMeasures) {
    sequence().Alarms() = {Alarm(0, 100.0f, false, Relay1Only)};
    // Without a measuring connection the alarm is not evaluated, so 150 over a limit of 100 leaves
    // it inactive; with no link at all, no output is touched.
    link.measuring = false;
    sequence().EvaluateAlarms(Values(1, 150.0f), recorder.outputs);
    EXPECT_FALSE(sequence().Alarms()[0].IsAlarmActive());
    SetMonitorLink(nullptr);
    sequence().EvaluateAlarms(Values(1, 150.0f), recorder.outputs);
    EXPECT_TRUE(recorder.calls.empty());
}

TEST_F(AlarmDefinitionTest, ResetSwitchesOffWhatWasOnAndKeepsTheLatchedFlags) {
    // Mask 0x3C turns on four outputs, logged as indices 0 to 3. The W alarm stays off because W
    // is 0, below its maximum of 50, so it never latches.
    sequence().Alarms() = {Alarm(0, 100.0f, false, 0x3C), Alarm(5, 50.0f, false, 0x10)};
    sequence().EvaluateAlarms(Values(1, 150.0f), recorder.outputs);
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"0 1", "1 1", "2 1", "3 1"}));
    recorder.calls.clear();
    sequence().ResetAlarms(recorder.outputs);
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"0 0", "1 0", "2 0", "3 0"}));
    EXPECT_FALSE(sequence().Alarms()[0].IsAlarmActive());
    EXPECT_TRUE(sequence().Alarms()[0].IsAlarmLatched());
    EXPECT_FALSE(sequence().Alarms()[1].IsAlarmLatched());
    recorder.calls.clear();
    sequence().ResetAlarms(recorder.outputs);
    EXPECT_TRUE(recorder.calls.empty());
}

TEST_F(AlarmDefinitionTest, TheProgramsOutputsReachTheMonitorThroughItsLink) {
    sequence().Alarms() = {Alarm(0, 100.0f, false, 0x38)};
    // Without an outputs argument the program's outputs are used, and they reach the link. Mask
    // 0x38 gives the monitor beep and both relays, switched on in that order and switched off in
    // the same order by the reset.
    sequence().EvaluateAlarms(Values(1, 150.0f));
    sequence().ResetAlarms();
    EXPECT_EQ(link.switched,
              (std::vector<std::string>{"beep 1", "relay1 1", "relay2 1", "beep 0", "relay1 0", "relay2 0"}));
}

TEST_F(AlarmDefinitionTest, ANewAlarmWatchesTheFirstInstalledFilter) {
    // Filters A and C installed (C holds a placeholder bank without a span calibration).
    ASSERT_TRUE(sequence().IsFilterInstalled(2));
    const AlarmDefinition alarm;
    // A default alarm takes the first installed filter, with PC sound as its only option (mask
    // 0x04), a 10 minute rolling average and a limit of 0.
    EXPECT_EQ(alarm.GetAlarmFilter(), 0);
    EXPECT_TRUE(alarm.IsPcSoundAction());
    EXPECT_EQ(alarm.GetAlarmRollingMinutes(), 10);
    EXPECT_EQ(alarm.GetOptionMask(), 0x04);
    EXPECT_EQ(alarm.GetStoredLimit(), 0.0f);
    EXPECT_FALSE(alarm.IsAlarmLatched() || alarm.IsAlarmActive());

    // With channel 0's unit number empty, A no longer counts as installed and the default moves to
    // C (index 2); after C's is changed as well, it moves to W (index 5).
    setup.channels[0].uaNumber.Assign("");
    EXPECT_EQ(AlarmDefinition().GetAlarmFilter(), 2);
    setup.channels[2].uaNumber.Assign("_");
    EXPECT_EQ(AlarmDefinition().GetAlarmFilter(), 5);
}

TEST_F(AlarmDefinitionTest, AGasLimitInMilligramsGivesTheSamePpmUnderEveryTemperatureUnit) {
    system().SetGasConcUnit(GasUnit::MilligramPerM3);
    // The expected stored value is 1 mg/m³ converted to ppm at the norm temperature in Celsius,
    // about 0.546, so the temperature display unit must not alter it.
    const float expected = ConvertConcentration(GasUnit::MilligramPerM3, GasUnit::Ppm, 1.0f, 44.01f,
                                                system().GetNormTemperatureCelsius(), StandardAirPressure);
    for (const UnitCode unit :
         {TemperatureUnit::Kelvin, TemperatureUnit::Celsius, TemperatureUnit::Fahrenheit}) {
        system().SetTemperatureUnit(unit);
        AlarmDefinition alarm = Alarm(0, 0.0f, false);
        alarm.SetAlarmLimit(1.0f);
        EXPECT_FLOAT_EQ(alarm.GetStoredLimit(), expected) << unit;
        EXPECT_FLOAT_EQ(alarm.GetAlarmLimit(), 1.0f) << unit;
    }
    EXPECT_NEAR(expected, 0.546f, 0.001f);
    // A filter without a unit stores 0 and shows what it stores.
    AlarmDefinition beyond = Alarm(7, 0.0f, false);
    beyond.SetAlarmLimit(12.0f);
    EXPECT_EQ(beyond.GetStoredLimit(), 0.0f);
    EXPECT_EQ(beyond.GetAlarmLimit(), 0.0f);
}

TEST_F(AlarmDefinitionTest, TheAlarmTextNamesGasLimitUnitAndOptions) {
    AlarmDefinition gas = Alarm(0, 100.0f, false, 0x3E);
    gas.SetAlarmRollingMinutes(15);
    // The parentheses list what the mask sets: 0x3E gives the rolling average with its minutes, PC
    // sound, monitor and both relays, and without bit 0x01 the limit is a maximum.
    EXPECT_EQ(gas.GetAlarmText(), "CO2: 100.000 ppm (Max, Rol. Avg 15 min, PC, Monitor, Rel. 1, Rel. 2)");
    system().SetGasConcUnit(GasUnit::MilligramPerM3);
    gas.SetOptionMask(0x01);
    // The stored 100 ppm now shows as 182.967 mg/m³, the inverse of the conversion checked above;
    // mask 0x01 alone yields just "Min".
    EXPECT_EQ(gas.GetAlarmText(), "CO2: 182.967 mg/m³ (Min)");
    EXPECT_EQ(Alarm(5, 0.0f, false, 0x08).GetAlarmText(), "Water Vapour: 0.000 ppm (Max, Monitor)");
}

TEST_F(AlarmDefinitionTest, CopiesTakeTheSettingsAndFlags) {
    // This W alarm is a minimum of 40 and W reads 10, so it fires, and both copies must carry the
    // active and latched flags along with the settings.
    AlarmDefinition alarm = Alarm(5, 40.0f, true, 0x29);
    alarm.SetAlarmRollingMinutes(3);
    alarm.EvaluateAlarm(Values(1, 0.0f, 10.0f), recorder.outputs);
    ASSERT_TRUE(alarm.IsAlarmActive());
    AlarmDefinition copy(alarm);
    AlarmDefinition assigned;
    assigned.AssignAlarmSettings(alarm);
    for (const AlarmDefinition* other : {&copy, &assigned}) {
        EXPECT_EQ(other->GetAlarmFilter(), 5);
        EXPECT_EQ(other->GetStoredLimit(), alarm.GetStoredLimit());
        EXPECT_EQ(other->GetAlarmRollingMinutes(), 3);
        EXPECT_EQ(other->GetOptionMask(), 0x29);
        EXPECT_TRUE(other->IsAlarmActive() && other->IsAlarmLatched());
    }
}

// Saved through the sequence and loaded back: every option bit, the limit in the display unit.
TEST_F(AlarmDefinitionTest, AlarmsRoundTripThroughTheAlarmTable) {
    system().SetGasConcUnit(GasUnit::MilligramPerM3);
    SequenceSettings& settings = sequence();
    settings.LoadTaskSequence();
    settings.SetActiveBank(0, 0);
    std::vector<AlarmDefinition> alarms;
    // The masks are each single option bit plus two combinations. Odd masks go to filter W and
    // even ones to A, and the rolling minutes follow the mask, so the rows differ.
    const std::uint8_t masks[] = {0x00, 0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x3F, 0x2A};
    for (const std::uint8_t mask : masks) {
        AlarmDefinition alarm = Alarm(mask % 2 ? 5 : 0, 0.0f, false, mask);
        alarm.SetAlarmLimit(5.0f);
        alarm.SetAlarmRollingMinutes(mask + 1);
        alarms.push_back(alarm);
    }
    settings.Alarms() = alarms;
    settings.SaveSequence();
    settings.Alarms().clear();
    settings.CloseTaskSequence();

    CORecAlarm rows;
    const std::vector<AlarmRow> stored = rows.LoadAlarmRows(1);
    ASSERT_EQ(stored.size(), std::size(masks));
    settings.LoadTaskSequence();
    ASSERT_EQ(settings.Alarms().size(), std::size(masks));
    for (std::size_t i = 0; i < std::size(masks); ++i) {
        EXPECT_EQ(stored[i].optionMask, masks[i]);
        EXPECT_EQ(stored[i].rollingAvg, masks[i] + 1);
        EXPECT_FLOAT_EQ(stored[i].limit, 5.0f); // in the display unit, not ppm
        const AlarmDefinition& loaded = settings.Alarms()[i];
        EXPECT_EQ(loaded.GetOptionMask(), masks[i]);
        EXPECT_EQ(loaded.GetAlarmFilter(), alarms[i].GetAlarmFilter());
        EXPECT_FLOAT_EQ(loaded.GetStoredLimit(), alarms[i].GetStoredLimit());
        EXPECT_FLOAT_EQ(loaded.GetAlarmLimit(), 5.0f);
    }
    // 5 mg/m³ at about 0.546 ppm per mg/m³ gives the 2.73 ppm stored for the first alarm, which
    // watches filter A.
    EXPECT_NEAR(settings.Alarms()[0].GetStoredLimit(), 2.73f, 0.01f); // 5 mg/m³ CO2 in ppm
    settings.CloseTaskSequence();
    // An empty sink means no database error was shown while saving or loading.
    EXPECT_TRUE(sink->shown.empty());
}

} // namespace
