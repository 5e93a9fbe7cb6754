#include "OfflineSequenceSetup.h"

#include "SequenceFixture.h"
#include "UnitsConversion.h"

namespace {

class OfflineSequenceSetupTest : public SequenceFixture {
protected:
    static AlarmDefinition Alarm(int filter, float ppm) {
        AlarmDefinition alarm;
        alarm.SetAlarmFilter(filter);
        alarm.SetAlarmLimit(ppm);
        return alarm;
    }

    SequenceSettings sequence;
};

TEST_F(OfflineSequenceSetupTest, IntegrationTimesOfTheMonitorBecomeIndexes) {
    const struct {
        float seconds;
        int index;
    } cases[] = {{0.5f, 0},  {1.0f, 1},  {2.0f, 2}, {5.0f, 3}, {10.0f, 4},
                 {20.0f, 5}, {50.0f, 6}, {3.0f, 3}, {0.0f, 3}, {100.0f, 3}};
    for (const auto& c : cases) {
        SetMeasTimeFromSeconds(sequence, WaterFilterIndex, c.seconds);
        EXPECT_EQ(sequence.GetMeasTimeIndex(WaterFilterIndex), c.index) << c.seconds;
    }
}

// The monitor holds one limit per gas filter, in mg/m³: the last alarm of a gas filter gives it;
// a gas filter without an alarm and the water filter keep what the set-up held.
TEST_F(OfflineSequenceSetupTest, TheDownloadTakesTheLastAlarmLimitOfEachGasFilterInMilligrams) {
    system().SetNormTemperature(20.0f);
    sequence.SetActiveBank(0, 0); // CO2, 44.01
    sequence.Alarms() = {Alarm(0, 50.0f), Alarm(0, 100.0f), Alarm(WaterFilterIndex, 5000.0f)};
    MonitorSetup download = setup;
    download.channels[1].alarmLimit = 7.0f;
    FillMonitorSetup(sequence, download);

    const float co2 = ConvertConcentration(GasUnit::Ppm, GasUnit::MilligramPerM3, 100.0f, 44.01f, 20.0f,
                                           StandardAirPressure);
    EXPECT_FLOAT_EQ(download.channels[0].alarmLimit, co2);
    EXPECT_NEAR(co2, 183.0f, 1.0f);
    EXPECT_FLOAT_EQ(download.channels[1].alarmLimit, 7.0f);
    EXPECT_EQ(download.channels[2].alarmLimit, NoValue);
    EXPECT_FLOAT_EQ(GetAlarmLimitForMonitor(Alarm(WaterFilterIndex, 5000.0f), sequence),
                    ConvertHumidity(GasUnit::Ppm, GasUnit::MilligramPerM3, TemperatureUnit::Celsius, 5000.0f,
                                    20.0f, StandardAirPressure));
    AlarmDefinition outside = Alarm(0, 42.0f);
    outside.SetAlarmFilter(9);
    EXPECT_FLOAT_EQ(GetAlarmLimitForMonitor(outside, sequence), 42.0f);
}

// Times and intervals too long for their byte columns are stored as the longest they hold.
TEST_F(OfflineSequenceSetupTest, ValuesBeyondTheByteColumnsAreStoredAsTheirLongest) {
    MonitorSetup logged;
    logged.samplingInterval = 24 * 60;
    logged.chamberFlushTime = 300;
    logged.tubeFlushTime = 12;
    SetFromMonitorSetup(sequence, logged);
    EXPECT_EQ(sequence.GetSampleInterval(), 255);
    EXPECT_EQ(sequence.GetChamberTime(), 255);
    EXPECT_EQ(sequence.GetTubeTime(), 12);
}

} // namespace
