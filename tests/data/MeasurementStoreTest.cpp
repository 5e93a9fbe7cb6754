/*
 * Tests MeasurementStore as an observer of a NotificationHub. Measurements posted to the hub are
 * numbered and written to the task's Meas table, and sequence and pending events go into the Event
 * table alongside them. SetUp attaches the fixture's store, and the helpers read the stored rows
 * back. The tests cover numbering that continues from stored rows and across reopened or repaired
 * tasks, pending user events, and a missing database file. They also cover measurements that wait
 * while the database refuses them, up to the task's close.
 */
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
    // Closes the store's recordsets before the fixture's own teardown runs.
    void TearDown() override {
        store.CloseRecordsets();
        SequenceFixture::TearDown();
    }

    using EventTuple = std::tuple<std::time_t, int, std::string>;

    // Sorted by time, then type, so a start and a stop at the same time come out start first.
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
    // The start event waits until the first measurement is stored and takes that measurement's
    // time (t1).
    hub.Post(NotifySequenceStarted);
    hub.PostWithRecord(NotifyNewMeasurement, first);
    // The hub's last record carries the number the store gave it, starting at 1.
    EXPECT_EQ(hub.GetLastRecord().GetNumber(), 1);
    hub.PostWithRecord(NotifyNewMeasurement, Record("2024-05-01 10:01:00"));
    EXPECT_EQ(hub.GetLastRecord().GetNumber(), 2);
    // The stop event takes the time of the last stored measurement (t2), and that stored record
    // holds it as its only event.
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
    // A record bound to the recordset is filled from the first row on Open, and NoValue comes back
    // unchanged.
    meas.BindRecord(&read);
    meas.Open();
    EXPECT_EQ(read.GetNumber(), 1);
    EXPECT_FLOAT_EQ(read.GetFilterValue(0), 412.5f);
    EXPECT_EQ(read.GetFilterValue(3), NoValue);
    EXPECT_TRUE(sink->shown.empty());
}

TEST_F(MeasurementStoreTest, AStopWithoutAStoredMeasurementWritesNothing) {
    hub.Post(NotifySequenceStarted);
    // A start followed by a stop with nothing stored writes nothing, because the start event only
    // goes out with a measurement.
    hub.Post(NotifySequenceStopped);
    EXPECT_TRUE(StoredEvents().empty());
    EXPECT_TRUE(StoredMeasurements().empty());
}

TEST_F(MeasurementStoreTest, NumberingContinuesAfterTheStoredRows) {
    {
        CORecMeas meas;
        meas.Open();
        // These 37 rows, numbered 1 to 37, are written directly, so the store must continue at 38.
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
    // The second pending user event replaces the first, and its trailing blanks are dropped.
    store.SetPendingUserEvent(MeasEvent(EventUser, "second note  ", 0.0f));
    MeasRecord flagged = Record("2024-05-01 10:00:00");
    MeasEvent alarm(EventAlarm, "", 0.0f);
    alarm.SetFilterIndex(0);
    flagged.AddEvent(alarm);
    // The record's own alarm is stored with it, its text built with the concentration unit set
    // above, and the pending note goes out at the same time.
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
    // Removing the task's database file makes storing fail.
    std::filesystem::remove(Base() / "data" / (std::string(TaskName) + ".db"));
    CurrentSequence current;
    hub.Attach(&current);
    hub.PostWithRecord(NotifyNewMeasurement, Record("2024-05-01 10:00:00"));
    // Message 148 is shown, yet CurrentSequence, the other observer, still receives the
    // measurement, and the hub is no longer delivering afterwards.
    ASSERT_FALSE(sink->shown.empty());
    EXPECT_EQ(sink->shown[0].stringId, 148);
    EXPECT_EQ(current.Settings().GetLastMeasTime(), At("2024-05-01 10:00:00"));
    EXPECT_FALSE(hub.IsDelivering());
}

// Measurements the database refuses wait for it while the task stays open. Closing the task
// tries to store them first: a task that closes with some still refused names the measurements
// lost, once, and one whose waiting measurements the database takes again (with a further
// measurement, or at the close) says nothing.
TEST_F(MeasurementStoreTest, ClosingTheTaskStoresWhatWaitsOrNamesTheMeasurementsLost) {
    enum class TakenAgain { Never, WithAMeasurement, AtTheClose };
    struct Case {
        const char* name;
        int refused;      // measurements received while the database refuses them
        TakenAgain taken; // when the database takes them again
    };
    const Case cases[] = {
        {"three refused", 3, TakenAgain::Never},
        {"one refused", 1, TakenAgain::Never},
        {"taken with a measurement", 2, TakenAgain::WithAMeasurement},
        {"taken at the close", 2, TakenAgain::AtTheClose},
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
    // An insert trigger on Meas makes every insert abort with "database is locked"; dropping the
    // trigger lets inserts through again.
    const auto refuse = [](bool on) {
        CDatabase database;
        database.Open(ConnectString(TaskName));
        OdbcStatement(database.Handle())
            .Execute(
                on ? "CREATE TRIGGER refuse BEFORE INSERT ON Meas BEGIN SELECT RAISE(ABORT, 'database is "
                     "locked'); END"
                   : "DROP TRIGGER refuse");
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        system().SetTaskOpen(true);
        hub.Post(NotifySequenceStarted);
        // Earlier cases leave stored rows, so the counts below are checked relative to this one.
        const std::size_t storedBefore = StoredMeasurements().size();
        sink->shown.clear();
        refuse(true);
        for (int i = 0; i < c.refused; ++i) {
            measure();
        }
        // Refused measurements wait, and CheckStoreState returns how many are waiting.
        EXPECT_EQ(programStore.CheckStoreState(), c.refused);
        ASSERT_EQ(sink->shown.size(), 1u) << "one message while they wait";
        EXPECT_NE(sink->shown[0].text.find("as soon as the database takes them while the task stays open"),
                  std::string::npos)
            << sink->shown[0].text;
        // Refused measurements still receive numbers, so this is the number of the last refused
        // one, and the lost range ends with it.
        const std::int32_t last = MeasurementStore::GetLastStored().GetNumber();
        if (c.taken != TakenAgain::Never) {
            refuse(false);
        }
        if (c.taken == TakenAgain::WithAMeasurement) {
            measure();
            EXPECT_EQ(programStore.CheckStoreState(), 0);
        }
        sink->shown.clear();
        // Closing the task tries the waiting measurements once more.
        system().SetTaskOpen(false);
        if (c.taken != TakenAgain::Never) {
            EXPECT_TRUE(sink->shown.empty());
            EXPECT_EQ(StoredMeasurements().size(), storedBefore + static_cast<std::size_t>(c.refused) +
                                                       (c.taken == TakenAgain::WithAMeasurement ? 1 : 0));
        } else {
            // The trigger is dropped only after the close, so the last attempt still fails; the
            // next case starts without it.
            refuse(false);
            // For example, three refused measurements numbered 1 to 3 give "3 measurements that
            // could not be stored (1 to 3): they are lost."
            const std::string lost =
                c.refused == 1
                    ? "1 measurement that could not be stored (" + std::to_string(last) + "): it is lost."
                    : std::to_string(c.refused) + " measurements that could not be stored (" +
                          std::to_string(last - c.refused + 1) + " to " + std::to_string(last) +
                          "): they are lost.";
            ASSERT_EQ(sink->Ids(), std::vector<int>{148});
            const std::string& text = sink->shown[0].text;
            EXPECT_TRUE(text.starts_with("Database error\n\nstoring measurement ")) << text;
            EXPECT_NE(text.find("database is locked\n\nThe task closes with " + lost), std::string::npos)
                << text;
            EXPECT_TRUE(text.ends_with(lost)) << text;
            EXPECT_EQ(StoredMeasurements().size(), storedBefore);
        }
        EXPECT_EQ(programStore.CheckStoreState(), 0);
        sink->shown.clear();
        // A second close must not repeat the message.
        system().SetTaskOpen(false);
        EXPECT_TRUE(sink->shown.empty()) << "said once";
        programStore.CloseRecordsets();
    }
    // Restores the fixture's store so TearDown closes the right one.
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
    // The task change clears the last stored record, and its number is read again from the table.
    hub.Post(NotifyTaskChanged);
    EXPECT_FALSE(MeasurementStore::GetLastStored().HasNumber());
    SequenceSettings sequence;
    sequence.LoadTaskSequence();
    // The repair writes the missing stop event at the time of the last stored measurement.
    ASSERT_TRUE(system().CloseInterruptedSequence(sequence));
    EXPECT_EQ(sequence.GetSequenceNumber(), 2);
    sequence.CloseTaskSequence();

    hub.Post(NotifySequenceStarted);
    hub.PostWithRecord(NotifyNewMeasurement, Record("2024-05-02 08:00:00"));
    hub.Post(NotifySequenceStopped);
    store.CloseRecordsets();
    hub.Post(NotifyTaskChanged);
    // Nothing has been stored since the reopening, so this stop writes no event.
    hub.Post(NotifySequenceStopped); // a stop with nothing stored since the task was opened
    // Numbering goes on at 5 from the stored rows.
    hub.PostWithRecord(NotifyNewMeasurement, Record("2024-05-02 08:01:00"));

    using Row = std::pair<std::time_t, std::int32_t>;
    EXPECT_EQ(StoredMeasurements(), (std::vector<Row>{{At("2024-05-01 10:00:00"), 1},
                                                      {At("2024-05-01 10:01:00"), 2},
                                                      {At("2024-05-01 10:02:00"), 3},
                                                      {At("2024-05-02 08:00:00"), 4},
                                                      {At("2024-05-02 08:01:00"), 5}}));
    const std::vector<EventTuple> events = StoredEvents();
    // There are four events: the first start, the repaired stop, and the second sequence's start
    // and stop, both at its one measurement's time.
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[1], EventTuple(At("2024-05-01 10:02:00"), 6, "Measurement task stopped"));
    EXPECT_EQ(events[3], EventTuple(At("2024-05-02 08:00:00"), 6, "Measurement task stopped"));
    EXPECT_TRUE(sink->shown.empty());
}

} // namespace
