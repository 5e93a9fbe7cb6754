/*
 * Runs alarms end to end through the notification hub. The measurement store and the current
 * sequence are both attached, so a sequence start, each new measurement record and a sequence stop
 * reach both the sequence's alarm evaluation and the store's event writing. StoredEvents reads the
 * event table back, sorted by time and type, for comparison. The recording link logs the outputs
 * the alarms switch.
 */
#include "AlarmTestSupport.h"
#include "CurrentSequence.h"
#include "MeasurementStore.h"
#include "SequenceFixture.h"

#include <tuple>

namespace {

// The store and the current sequence on the hub, as the online program attaches them, with the
// current sequence's alarms evaluated while the (recorded) monitor connection measures.
class AlarmEventsTest : public SequenceFixture {
protected:
    void SetUp() override {
        SequenceFixture::SetUp();
        SetMonitorLink(&link);
        hub.Attach(&store);
        hub.Attach(&GetCurrentSequence());
        // The task sequence is loaded before tests set alarms. TearDown resets the alarms first,
        // so any output still on is switched off before the sequence and store close.
        sequence().LoadTaskSequence();
        sequence().SetActiveBank(0, 0);
    }
    void TearDown() override {
        sequence().ResetAlarms();
        sequence().Alarms().clear();
        sequence().CloseTaskSequence();
        store.CloseRecordsets();
        SetMonitorLink(nullptr);
        SequenceFixture::TearDown();
    }

    static SequenceSettings& sequence() { return GetCurrentSequence().Settings(); }

    static AlarmDefinition MaximumOnA(float limit, std::uint8_t options) {
        AlarmDefinition alarm;
        alarm.SetAlarmFilter(0);
        alarm.SetOptionMask(options);
        alarm.SetAlarmLimit(limit);
        return alarm;
    }

    static MeasRecord WithA(const char* time, float value) {
        MeasRecord record = Record(time);
        record.SetFilterValue(0, value);
        return record;
    }

    using EventTuple = std::tuple<std::time_t, int, std::string, float>;

    static std::vector<EventTuple> StoredEvents() {
        CORecEvent events;
        // Sorting by time and then type puts events written at the same second in a fixed order.
        events.m_strSort = "[EventTime],[EventType]";
        events.Open();
        std::vector<EventTuple> rows;
        for (; !events.IsEOF(); events.MoveNext()) {
            rows.emplace_back(events.m_EventTime, events.m_EventType, events.m_EventText,
                              events.m_FloatValue);
        }
        return rows;
    }

    RecordingMonitorLink link;
    NotificationHub hub;
    MeasurementStore store;
};

TEST_F(AlarmEventsTest, TheStoreWritesAnAlarmEventForEveryActiveAlarm) {
    AlarmDefinition watchW;
    watchW.SetAlarmFilter(5);
    watchW.SetOptionMask(0x20);
    watchW.SetAlarmLimit(1000.0f);
    // The W alarm never fires, since W stays 0 under its limit of 1000. The other two are maxima
    // on A: 100 with relay 1, and 120 with monitor and relay 1.
    sequence().Alarms() = {MaximumOnA(100.0f, 0x10), watchW, MaximumOnA(120.0f, 0x18)};

    hub.Post(NotifySequenceStarted);
    hub.PostWithRecord(NotifyNewMeasurement, WithA("2024-05-01 10:00:00", 110.0f));
    hub.PostWithRecord(NotifyNewMeasurement, WithA("2024-05-01 10:01:00", 130.0f));
    hub.PostWithRecord(NotifyNewMeasurement, WithA("2024-05-01 10:02:00", 50.0f));
    hub.Post(NotifySequenceStopped);

    const std::time_t t1 = At("2024-05-01 10:00:00");
    const std::time_t t2 = At("2024-05-01 10:01:00");
    const std::time_t t3 = At("2024-05-01 10:02:00");
    const std::string first = "CO2: 100.000 ppm (Max, Rel. 1)";
    const std::string third = "CO2: 120.000 ppm (Max, Monitor, Rel. 1)";
    // The start event carries the time of the first record and, at that time, sorts after the type
    // 2 alarm event. The 130 reading fires both A alarms, and the 50 reading fires none, which
    // leaves only the stop event at t3.
    EXPECT_EQ(StoredEvents(), (std::vector<EventTuple>{{t1, 2, first, 0.0f},
                                                       {t1, 5, "Measurement task started", 0.0f},
                                                       {t2, 2, first, 0.0f},
                                                       {t2, 2, third, 0.0f},
                                                       {t3, 6, "Measurement task stopped", 0.0f}}));
    const MeasRecord& last = MeasurementStore::GetLastStored();
    ASSERT_EQ(last.Events().size(), 1u);
    // Relay 1 goes on with the first alarm and the beep with the third; both go off once no alarm
    // holds them.
    EXPECT_EQ(link.switched, (std::vector<std::string>{"relay1 1", "beep 1", "beep 0", "relay1 0"}));
    // The stop cleared the active flags and kept the latched ones.
    EXPECT_TRUE(sequence().Alarms()[0].IsAlarmLatched());
    EXPECT_FALSE(sequence().Alarms()[1].IsAlarmLatched());
    EXPECT_TRUE(sequence().Alarms()[2].IsAlarmLatched());
    EXPECT_TRUE(sink->shown.empty());
}

TEST_F(AlarmEventsTest, AStopSwitchesOffWhatAnAlarmStillHolds) {
    sequence().Alarms() = {MaximumOnA(100.0f, 0x20)};
    hub.PostWithRecord(NotifyNewMeasurement, WithA("2024-05-01 10:00:00", 110.0f));
    ASSERT_TRUE(sequence().Alarms()[0].IsAlarmActive());
    // The stop clears the active flag and switches off relay 2, which the alarm still held after
    // the 110 reading.
    hub.Post(NotifySequenceStopped);
    EXPECT_FALSE(sequence().Alarms()[0].IsAlarmActive());
    EXPECT_EQ(link.switched, (std::vector<std::string>{"relay2 1", "relay2 0"}));
}

} // namespace
