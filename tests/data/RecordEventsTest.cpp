/*
 * Tests that events written for a measurement record are stored in the task database and also
 * appended to the record. Reading them back replaces whatever events the record held. When the
 * task file is missing, the write reports failure, yet the record still gets the event and one
 * message is shown.
 */
#include "SequenceFixture.h"
#include "TaskRecordsets.h"

namespace {

class RecordEventsTest : public SequenceFixture {};

TEST_F(RecordEventsTest, EventsWrittenForARecordAreStoredAndAppendedToIt) {
    MeasRecord record = Record("2024-05-01 10:00:00", 3);
    MeasEvent notComputable(EventNotComputable, "", 0.0f);
    notComputable.SetFilterIndex(2);
    CORecEvent events;
    EXPECT_TRUE(events.WriteEvent(record, notComputable));
    EXPECT_TRUE(events.WriteEventText(record, "note", EventUser, 1.0f));
    EXPECT_TRUE(events.WriteEventMessage(record, 166, EventSequenceStarted, 0.0f));
    ASSERT_EQ(record.Events().size(), 3u);
    // Filter index 2 appears as filter C in the text of the not-computable event.
    EXPECT_EQ(record.Events()[0].GetText(), "Unable to calculate gas concentration on filter C");

    CORecEvent reader;
    reader.m_strSort = "[EventTime],[EventType]";
    reader.Open();
    MeasRecord read = Record("2024-05-01 10:00:00");
    read.AddEvent(MeasEvent(EventMark, "stale", 0.0f));
    // After the read the stale event is gone: the record holds only the three stored events,
    // sorted by time and then by type.
    reader.ReadEventsAt(read);
    ASSERT_EQ(read.Events().size(), 3u);
    EXPECT_EQ(read.Events()[0], MeasEvent(EventUser, "note", 1.0f));
    EXPECT_EQ(read.Events()[1], MeasEvent(EventSequenceStarted, "Measurement task started", 0.0f));
    EXPECT_EQ(read.Events()[2].GetText(), "Unable to calculate gas concentration on filter C");
    EXPECT_EQ(read.Events()[2].GetFilterIndex(), 2);
}

TEST_F(RecordEventsTest, AnEventThatCannotBeStoredStillJoinsTheRecord) {
    std::filesystem::remove(Base() / "data" / (std::string(TaskName) + ".db"));
    MeasRecord record = Record("2024-05-01 10:00:00", 3);
    CORecEvent events;
    EXPECT_FALSE(events.WriteEventText(record, "lost", EventUser, 0.0f));
    ASSERT_EQ(record.Events().size(), 1u);
    EXPECT_EQ(record.Events()[0].GetText(), "lost");
    EXPECT_EQ(sink->shown.size(), 1u);
}

} // namespace
