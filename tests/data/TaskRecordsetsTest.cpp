/*
 * Tests the task recordsets against a fresh task, TESTTASK, made before each test. The tests cover
 * how events are replaced, read by time and sized, and how alarms are kept per sequence. They also
 * check that window and column rows are deleted together, and that sequence rows work in task and
 * prototype mode. Further cases cover bit-exact measurement values, the single task-global row,
 * the seven-value calibration form, and the retry of a query on a broken connection. Writers and
 * readers are separate recordsets, so each check reads what was stored.
 */
#include "TaskRecordsets.h"

#include "DataFixture.h"
#include "DbException.h"
#include "DbTime.h"
#include "OdbcCatalog.h"
#include "QueryWithReconnect.h"
#include "TaskNames.h"

#include <bit>

namespace {

class TaskRecordsetsTest : public DataFixture {
protected:
    void SetUp() override {
        DataFixture::SetUp();
        MakeTask("TESTTASK");
    }

    static std::time_t At(const char* text) { return ParseDbTime(text); }

    // Sorting by time and then by type gives a fixed order to compare against, whatever order the
    // rows were inserted in.
    static std::vector<std::tuple<std::time_t, int, std::string>> AllEvents() {
        CORecEvent events;
        events.m_strSort = "[EventTime],[EventType]";
        events.Open();
        std::vector<std::tuple<std::time_t, int, std::string>> rows;
        for (; !events.IsEOF(); events.MoveNext()) {
            rows.emplace_back(events.m_EventTime, events.m_EventType, events.m_EventText);
        }
        return rows;
    }

    static void AddMeas(std::time_t time, std::int32_t number) {
        CORecMeas meas;
        meas.Open();
        meas.AddNew();
        meas.m_MeasTime = time;
        meas.m_MeasNo = number;
        meas.Update();
    }
};

TEST_F(TaskRecordsetsTest, AUserEventIsReplacedWhileOtherEventsAreAdded) {
    const std::time_t t = At("2024-05-01 10:00:00");
    CORecEvent events;
    // A second type-0 text at the same time replaces the first ("first" disappears). Texts of
    // other types, and texts at other times, are added beside it.
    EXPECT_TRUE(events.WriteEventText(t, "first", 0, 0.0f));
    EXPECT_TRUE(events.WriteEventText(t, "second", 0, 1.0f));
    EXPECT_TRUE(events.WriteEventText(t, "alarm on A", 2, 0.0f));
    EXPECT_TRUE(events.WriteEventText(t + 1, "later", 0, 2.0f));
    EXPECT_TRUE(events.WriteEventMessage(t + 1, 166, 5, 0.0f));
    using Row = std::tuple<std::time_t, int, std::string>;
    EXPECT_EQ(AllEvents(), (std::vector<Row>{{t, 0, "second"},
                                             {t, 2, "alarm on A"},
                                             {t + 1, 0, "later"},
                                             {t + 1, 5, "Measurement task started"}}));

    // The second delete finds no row but still reports true, and the count drops from four to
    // three only once.
    EXPECT_TRUE(events.DeleteUserEvent(t));
    EXPECT_TRUE(events.DeleteUserEvent(t)); // nothing left to delete
    EXPECT_EQ(AllEvents().size(), 3u);
    EXPECT_TRUE(sink->shown.empty());
}

// The dialogs take event texts up to the size the task's [Event] table declares, counted in
// characters, not bytes.
TEST_F(TaskRecordsetsTest, AnEventTextFitsTheDeclaredSizeOfItsColumn) {
    CDatabase database;
    database.Open(ConnectString("TESTTASK"));
    long declared = 0;
    for (const CatalogColumn& column : CatalogColumns(database, "Event")) {
        if (column.name == "EventText") {
            declared = column.columnSize;
        }
    }
    EXPECT_EQ(declared, static_cast<long>(MaxEventTextLength));
    // Three bytes per character, so MaxEventTextLength of them exceeds that many bytes yet must
    // still fit, because the limit counts characters.
    const std::string euro = "\xE2\x82\xAC";
    std::string euros;
    for (std::size_t i = 0; i < MaxEventTextLength; ++i) {
        euros += euro;
    }
    EXPECT_TRUE(EventTextFits(""));
    EXPECT_TRUE(EventTextFits(std::string(MaxEventTextLength, 'x')));
    EXPECT_TRUE(EventTextFits(euros));
    EXPECT_FALSE(EventTextFits(std::string(MaxEventTextLength + 1, 'x')));
    EXPECT_FALSE(EventTextFits(euros + "x"));
    EXPECT_FALSE(EventTextFits(std::string(10'000, 'x')));
}

TEST_F(TaskRecordsetsTest, ReadEventsAtPassesOverEarlierRowsAndStopsAtTheFirstLaterRow) {
    const std::time_t t = At("2024-05-01 10:00:00");
    CORecEvent writer;
    writer.WriteEventText(t, "a", 2, 0.0f);
    writer.WriteEventText(t, "b", 8, 0.0f);
    writer.WriteEventText(t + 60, "c", 0, 0.0f);

    CORecEvent events;
    events.Open();
    // No rows are at t - 60, and the cursor stays on the first later row, "a", without consuming
    // it.
    EXPECT_TRUE(events.ReadEventsAt(t - 60).empty());
    EXPECT_EQ(events.m_EventText, "a");
    // Both rows at t are returned in order, and the cursor is left on "c", the first row after t.
    EXPECT_EQ(events.ReadEventsAt(t), (std::vector<EventRow>{{2, "a", 0.0f}, {8, "b", 0.0f}}));
    EXPECT_EQ(events.m_EventText, "c");
    EXPECT_EQ(events.ReadEventsAt(t + 60), (std::vector<EventRow>{{0, "c", 0.0f}}));
    EXPECT_TRUE(events.IsEOF());
    EXPECT_TRUE(events.ReadEventsAt(t + 60).empty());

    // Rows of earlier times (events without a measurement of their time) are passed over.
    events.Requery();
    // After Requery the cursor is back on "a". Asking for t + 60 skips "a" and "b" as earlier
    // rows, then returns "c" and reaches the end.
    EXPECT_EQ(events.ReadEventsAt(t + 60), (std::vector<EventRow>{{0, "c", 0.0f}}));
    EXPECT_TRUE(events.IsEOF());
}

TEST_F(TaskRecordsetsTest, SavingAlarmsTouchesOnlyTheirSequence) {
    CORecAlarm alarms;
    const std::vector<AlarmRow> two{{0, 5.0f, 10, 0x05}, {5, 1e3f, 0, 0x3A}};
    const std::vector<AlarmRow> one{{2, 0.5f, 3, 0x01}};
    alarms.SaveAlarmRows(2, one);
    alarms.SaveAlarmRows(3, one);
    // Saving sequence 3 again replaces its one row with the two new ones. Sequences 2 and 4 are
    // untouched, as the reads below confirm.
    alarms.SaveAlarmRows(3, two);
    alarms.SaveAlarmRows(4, one);
    alarms.Close();

    CORecAlarm reader;
    EXPECT_EQ(reader.LoadAlarmRows(3), two);
    EXPECT_EQ(reader.LoadAlarmRows(2), one);
    EXPECT_EQ(reader.LoadAlarmRows(4), one);
    // An empty list clears only sequence 3.
    reader.SaveAlarmRows(3, {});
    EXPECT_TRUE(reader.LoadAlarmRows(3).empty());
    EXPECT_EQ(reader.LoadAlarmRows(2), one);
}

TEST_F(TaskRecordsetsTest, StoredWindowsAndTheirColumnsAreDeletedTogether) {
    {
        CORecOpenWindows windows;
        windows.Open();
        windows.AddNew();
        windows.m_ID = 0;
        windows.m_WindowType = 1;
        // A negative time is stored to check that it round-trips unchanged.
        windows.m_FirstMeasTime = -5;
        windows.m_LastMeasTime = At("2024-05-01 10:00:00");
        windows.Update();
        CORecOpenColumns columns;
        columns.Open();
        for (std::uint8_t filter = 0; filter < 3; ++filter) {
            columns.AddNew();
            columns.m_Filter = filter;
            columns.m_UserColor = 0x00FF8040;
            columns.Update();
        }
    }
    CORecOpenWindows windows;
    windows.Open();
    ASSERT_FALSE(windows.IsEOF());
    EXPECT_EQ(windows.m_FirstMeasTime, -5);
    EXPECT_EQ(windows.m_LastMeasTime, At("2024-05-01 10:00:00"));

    // One call removes the window rows and also empties [OpenColumns], as the check on the columns
    // recordset shows.
    windows.DeleteAllWindows();
    windows.Requery();
    EXPECT_TRUE(windows.IsEOF());
    CORecOpenColumns columns;
    columns.Open();
    EXPECT_TRUE(columns.IsEOF());
}

TEST_F(TaskRecordsetsTest, SequenceRowsOfTheTaskAndOfThePrototype) {
    SequenceRow row;
    CORecSequence sequence;
    sequence.BindSequenceOwner(&row, CORecSequence::TaskMode);
    sequence.Open(CRecordset::dynaset);
    sequence.MoveLast();
    // A new task holds one default sequence row with no start time.
    EXPECT_EQ(row.numCount, 1);
    EXPECT_EQ(row.name, "Sequence 1");
    EXPECT_EQ(row.startTime, 0);
    sequence.Edit();
    row.sampleInterval = 5;
    row.startTime = At("2024-05-01 10:00:00");
    sequence.SaveSequenceRow(&row);
    row.sampleInterval = 6;
    // The row stays in edit mode after a save, so a second save without Edit succeeds and is the
    // value read back (6).
    sequence.SaveSequenceRow(&row); // still in edit mode
    EXPECT_TRUE(sink->shown.empty());

    SequenceRow stored;
    CORecSequence reader;
    reader.BindSequenceOwner(&stored, CORecSequence::TaskMode);
    reader.Open();
    EXPECT_EQ(stored.sampleInterval, 6);
    EXPECT_EQ(stored.startTime, At("2024-05-01 10:00:00"));

    // The prototype's data source is registered before the prototype-mode recordset is opened. Its
    // defaults differ from the task's edited row.
    system().CreateDataSource("MEAS", MeasPrototypeDataSource);
    SequenceRow defaults;
    CORecSequence prototype;
    prototype.BindSequenceOwner(&defaults, CORecSequence::PrototypeMode);
    prototype.Open();
    EXPECT_EQ(defaults.sampleInterval, 1);
    EXPECT_FLOAT_EQ(defaults.airPressure, 101.3f);
}

TEST_F(TaskRecordsetsTest, MeasurementsAndTheTaskGlobalRowRoundTrip) {
    // A float built from a fixed bit pattern is checked bit for bit, so any conversion on the way
    // to the file and back would show.
    const float marker = std::bit_cast<float>(std::uint32_t{0x7F7FC99E});
    {
        CORecMeas meas;
        meas.Open();
        meas.AddNew();
        meas.m_MeasTime = At("2024-05-01 10:00:00");
        meas.m_MeasNo = 17;
        meas.m_FilterValues = {1.5f, marker, 1e30f, -2.5f, 0.1f, 12345.678f, 21.5f};
        meas.Update();

        TaskGlobalRow global;
        CORecMeasGlobal task;
        task.BindOwner(&global);
        task.Open(CRecordset::dynaset);
        ASSERT_FALSE(task.IsEOF());
        task.Edit();
        global.serialNumber = "SN 1;'2'";
        global.gasNames[4] = "SO2";
        global.molWeights[4] = 64.06f;
        // The existing global row is edited, not added; the count of 1 below shows the task still
        // has one global row. The quote and semicolon in the serial number test that text is
        // stored as given.
        task.Update();
    }
    CORecMeas meas;
    meas.Open();
    ASSERT_FALSE(meas.IsEOF());
    EXPECT_EQ(meas.m_MeasNo, 17);
    // Only the six values of the standard form are compared, as bit patterns rather than float
    // equality.
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(std::bit_cast<std::uint32_t>(meas.m_FilterValues[i]),
                  std::bit_cast<std::uint32_t>(
                      (std::array<float, 6>{1.5f, marker, 1e30f, -2.5f, 0.1f, 12345.678f})[i]));
    }
    TaskGlobalRow global;
    CORecMeasGlobal task;
    task.BindOwner(&global);
    task.Open();
    EXPECT_EQ(task.GetRecordCount(), 1);
    EXPECT_EQ(global.serialNumber, "SN 1;'2'");
    EXPECT_EQ(global.gasNames[4], "SO2");
    EXPECT_EQ(global.molWeights[4], 64.06f);

    // The calibration form carries the temperature as a seventh value.
    std::filesystem::copy_file(Base() / "prototyp/meascali.db", Base() / "data/CALITASK.db");
    system().CreateDataSource("CALITASK", CaliTaskDataSource);
    system().SetTaskName("CALITASK");
    {
        // A recordset constructed with 7 reads and writes the seventh value, which round-trips
        // here.
        CORecMeas cali(7);
        cali.Open();
        cali.AddNew();
        cali.m_MeasTime = At("2024-05-01 10:00:00");
        cali.m_FilterValues = {1, 2, 3, 4, 5, 6, 21.5f};
        cali.Update();
    }
    CORecMeas cali(7);
    cali.Open();
    EXPECT_EQ(cali.m_FilterValues[6], 21.5f);
}

TEST_F(TaskRecordsetsTest, AFailedQueryIsRetriedOnANewConnection) {
    CORecAlarm alarms;
    alarms.Open();
    // The connection is closed under the open recordset, and QueryWithReconnect must reopen it and
    // run the query again.
    alarms.Database().Close(); // the connection broke
    EXPECT_NO_THROW(QueryWithReconnect(alarms));
    EXPECT_TRUE(alarms.IsOpen());

    // A well-formed name with no database behind it: the retry fails as well, and the exception
    // reaches the caller.
    system().SetTaskName("NOSUCHDB");
    CORecAlarm missing;
    EXPECT_THROW(QueryWithReconnect(missing), CDBException);
}

} // namespace
