#include "MeasurementStore.h"

#include "CurrentSequence.h"
#include "OdbcStatement.h"
#include "SequenceFixture.h"
#include "TaskNames.h"

#include <tuple>

namespace {

class MeasurementStoreTest : public SequenceFixture {
protected:
    void SetUp() override {
        SequenceFixture::SetUp();
        hub.Attach(&store);
    }
    void TearDown() override {
        store.CloseRecordsets();
        SequenceFixture::TearDown();
    }

    using EventTuple = std::tuple<std::time_t, int, std::string>;

    static std::vector<EventTuple> StoredEvents() {
        CORecEvent events;
        events.m_strSort = "[EventTime],[EventType]";
        events.Open();
        std::vector<EventTuple> rows;
        for (; !events.IsEOF(); events.MoveNext()) {
            rows.emplace_back(events.m_EventTime, events.m_EventType, events.m_EventText);
        }
        return rows;
    }

    static std::vector<std::pair<std::time_t, std::int32_t>> StoredMeasurements() {
        CORecMeas meas;
        meas.Open();
        std::vector<std::pair<std::time_t, std::int32_t>> rows;
        for (; !meas.IsEOF(); meas.MoveNext()) {
            rows.emplace_back(meas.m_MeasTime, meas.m_MeasNo);
        }
        return rows;
    }

    NotificationHub hub;
    MeasurementStore store;
};

TEST_F(MeasurementStoreTest, StartAndStopEventsGoWithTheFirstAndLastStoredMeasurement) {
    const std::time_t t1 = At("2024-05-01 10:00:00");
    const std::time_t t2 = At("2024-05-01 10:01:00");
    MeasRecord first = Record("2024-05-01 10:00:00");
    first.SetFilterValue(0, 412.5f);
    first.SetFilterValue(3, NoValue);
    hub.Post(NotifySequenceStarted);
    hub.PostWithRecord(NotifyNewMeasurement, first);
    EXPECT_EQ(hub.GetLastRecord().GetNumber(), 1);
    hub.PostWithRecord(NotifyNewMeasurement, Record("2024-05-01 10:01:00"));
    EXPECT_EQ(hub.GetLastRecord().GetNumber(), 2);
    hub.Post(NotifySequenceStopped);

    using Row = std::pair<std::time_t, std::int32_t>;
    EXPECT_EQ(StoredMeasurements(), (std::vector<Row>{{t1, 1}, {t2, 2}}));
    EXPECT_EQ(StoredEvents(), (std::vector<EventTuple>{{t1, 5, "Measurement task started"},
                                                       {t2, 6, "Measurement task stopped"}}));
    const MeasRecord& last = MeasurementStore::GetLastStored();
    EXPECT_EQ(last.GetNumber(), 2);
    ASSERT_EQ(last.Events().size(), 1u);
    EXPECT_EQ(last.Events()[0].GetEventType(), EventSequenceStopped);

    CORecMeas meas;
    MeasRecord read;
    meas.BindRecord(&read);
    meas.Open();
    EXPECT_EQ(read.GetNumber(), 1);
    EXPECT_FLOAT_EQ(read.GetFilterValue(0), 412.5f);
    EXPECT_EQ(read.GetFilterValue(3), NoValue);
    EXPECT_TRUE(sink->shown.empty());
}

TEST_F(MeasurementStoreTest, AStopWithoutAStoredMeasurementWritesNothing) {
    hub.Post(NotifySequenceStarted);
    hub.Post(NotifySequenceStopped);
    EXPECT_TRUE(StoredEvents().empty());
    EXPECT_TRUE(StoredMeasurements().empty());
}

TEST_F(MeasurementStoreTest, NumberingContinuesAfterTheStoredRows) {
    {
        CORecMeas meas;
        meas.Open();
        for (int n = 1; n <= 37; ++n) {
            meas.AddNew();
            meas.m_MeasTime = At("2024-04-01 00:00:00") + 60 * n;
            meas.m_MeasNo = n;
            meas.Update();
        }
    }
    hub.PostWithRecord(NotifyNewMeasurement, Record("2024-05-01 10:00:00"));
    EXPECT_EQ(MeasurementStore::GetLastStored().GetNumber(), 38);
    EXPECT_EQ(StoredMeasurements().back().second, 38);
}

TEST_F(MeasurementStoreTest, PendingUserEventAndMonitorAlarmGoWithTheNextMeasurement) {
    system().SetGasConcUnit(GasUnit::MilligramPerM3);
    store.SetPendingUserEvent(MeasEvent(EventUser, "first note", 0.0f));
    store.SetPendingUserEvent(MeasEvent(EventUser, "second note  ", 0.0f));
    MeasRecord flagged = Record("2024-05-01 10:00:00");
    MeasEvent alarm(EventAlarm, "", 0.0f);
    alarm.SetFilterIndex(0);
    flagged.AddEvent(alarm);
    hub.PostWithRecord(NotifyNewMeasurement, flagged);

    const std::time_t t = At("2024-05-01 10:00:00");
    EXPECT_EQ(StoredEvents(),
              (std::vector<EventTuple>{{t, 0, "second note"}, {t, 2, "CO2: n/a mg/m³ (Max)"}}));
    EXPECT_TRUE(store.GetPendingEvents().empty());
    EXPECT_EQ(MeasurementStore::GetLastStored().Events().size(), 2u);

    // A task change drops what is pending.
    store.SetPendingUserEvent(MeasEvent(EventUser, "never stored", 0.0f));
    hub.Post(NotifyTaskChanged);
    EXPECT_TRUE(store.GetPendingEvents().empty());
}

TEST_F(MeasurementStoreTest, ADatabaseFailureIsReportedAndDeliveryGoesOn) {
    std::filesystem::remove(Base() / "data" / (std::string(TaskName) + ".db"));
    CurrentSequence current;
    hub.Attach(&current);
    hub.PostWithRecord(NotifyNewMeasurement, Record("2024-05-01 10:00:00"));
    ASSERT_FALSE(sink->shown.empty());
    EXPECT_EQ(sink->shown[0].stringId, 148);
    EXPECT_EQ(current.Settings().GetLastMeasTime(), At("2024-05-01 10:00:00"));
    EXPECT_FALSE(hub.IsDelivering());
}

// Measurements the database refuses wait for it while the task stays open; a task that closes
// with some still waiting says how many measurements are lost, once, and one whose waiting
// measurements were stored meanwhile says nothing.
TEST_F(MeasurementStoreTest, ClosingTheTaskWithMeasurementsWaitingSaysHowManyAreLost) {
    struct Case {
        const char* name;
        int refused;      // measurements received while the database refuses them
        bool takenLater;  // the database takes them again with one more measurement
        std::string lost; // what closing the task says after "Database error"
    };
    const Case cases[] = {
        {"three waiting", 3, false,
         "The task closes with 3 measurements that could not be stored: they are lost."},
        {"one waiting", 1, false, "The task closes with 1 measurement that could not be stored: it is lost."},
        {"stored meanwhile", 2, true, ""},
    };
    MeasurementStore& programStore = GetMeasurementStore(); // the one the task's closing reaches
    hub.Detach(&store);
    hub.Attach(&programStore);
    int minute = 0;
    const auto measure = [&] {
        MeasRecord record;
        record.SetTime(At("2024-05-01 10:00:00") + 60 * minute++);
        hub.PostWithRecord(NotifyNewMeasurement, record);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        system().SetTaskOpen(true);
        hub.Post(NotifySequenceStarted);
        sink->shown.clear();
        {
            CDatabase database;
            database.Open(ConnectString(TaskName));
            OdbcStatement(database.Handle())
                .Execute("CREATE TRIGGER refuse BEFORE INSERT ON Meas BEGIN SELECT RAISE(ABORT, 'database is "
                         "locked'); END");
        }
        for (int i = 0; i < c.refused; ++i) {
            measure();
        }
        EXPECT_EQ(programStore.CheckStoreState(), c.refused);
        ASSERT_EQ(sink->shown.size(), 1u) << "one message while they wait";
        EXPECT_NE(sink->shown[0].text.find("as soon as the database takes them while the task stays open"),
                  std::string::npos)
            << sink->shown[0].text;
        {
            CDatabase database;
            database.Open(ConnectString(TaskName));
            OdbcStatement(database.Handle()).Execute("DROP TRIGGER refuse");
        }
        if (c.takenLater) {
            measure();
            EXPECT_EQ(programStore.CheckStoreState(), 0);
        }
        sink->shown.clear();
        system().SetTaskOpen(false);
        if (c.lost.empty()) {
            EXPECT_TRUE(sink->shown.empty());
        } else {
            ASSERT_EQ(sink->Ids(), std::vector<int>{148});
            EXPECT_EQ(sink->shown[0].text, "Database error\n\n" + c.lost);
        }
        EXPECT_EQ(programStore.CheckStoreState(), 0);
        sink->shown.clear();
        system().SetTaskOpen(false);
        EXPECT_TRUE(sink->shown.empty()) << "said once";
        programStore.CloseRecordsets();
    }
    hub.Detach(&programStore);
    hub.Attach(&store);
}

// The number of the last stored measurement is read once per opened task; the next task, a
// reopened one and one whose sequence was interrupted and repaired all go on from their own.
TEST_F(MeasurementStoreTest, NumberingGoesOnAfterReopeningAndAfterAnInterruptedSequence) {
    hub.Post(NotifySequenceStarted);
    for (const char* time : {"2024-05-01 10:00:00", "2024-05-01 10:01:00", "2024-05-01 10:02:00"}) {
        hub.PostWithRecord(NotifyNewMeasurement, Record(time));
    }
    // The program ended without a stop; the next start opens the task and repairs it.
    store.CloseRecordsets();
    hub.Post(NotifyTaskChanged);
    EXPECT_FALSE(MeasurementStore::GetLastStored().HasNumber());
    SequenceSettings sequence;
    sequence.LoadTaskSequence();
    ASSERT_TRUE(system().CloseInterruptedSequence(sequence));
    EXPECT_EQ(sequence.GetSequenceNumber(), 2);
    sequence.CloseTaskSequence();

    hub.Post(NotifySequenceStarted);
    hub.PostWithRecord(NotifyNewMeasurement, Record("2024-05-02 08:00:00"));
    hub.Post(NotifySequenceStopped);
    store.CloseRecordsets();
    hub.Post(NotifyTaskChanged);
    hub.Post(NotifySequenceStopped); // a stop with nothing stored since the task was opened
    hub.PostWithRecord(NotifyNewMeasurement, Record("2024-05-02 08:01:00"));

    using Row = std::pair<std::time_t, std::int32_t>;
    EXPECT_EQ(StoredMeasurements(), (std::vector<Row>{{At("2024-05-01 10:00:00"), 1},
                                                      {At("2024-05-01 10:01:00"), 2},
                                                      {At("2024-05-01 10:02:00"), 3},
                                                      {At("2024-05-02 08:00:00"), 4},
                                                      {At("2024-05-02 08:01:00"), 5}}));
    const std::vector<EventTuple> events = StoredEvents();
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[1], EventTuple(At("2024-05-01 10:02:00"), 6, "Measurement task stopped"));
    EXPECT_EQ(events[3], EventTuple(At("2024-05-02 08:00:00"), 6, "Measurement task stopped"));
    EXPECT_TRUE(sink->shown.empty());
}

} // namespace
