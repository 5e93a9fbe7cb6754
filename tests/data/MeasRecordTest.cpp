/*
 * Tests MeasRecord and MeasEvent without a database. It covers the NoValue marker's bits, a new
 * record's defaults, and how many filter slots are in use. It also covers deep copies of the event
 * list, how event texts are built and trimmed, and the time text format.
 */
#include "MeasRecord.h"

#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>

namespace {

TEST(MeasRecordTest, NoValueMarkerHasItsBitPattern) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &NoValue, sizeof bits);
    // Checked bit for bit, because other tests compare values with NoValue exactly.
    EXPECT_EQ(bits, 0x7F7FC99EU);
    EXPECT_FLOAT_EQ(NoValue, 3.4e38f);
}

TEST(MeasRecordTest, NewRecordHoldsNoMeasurement) {
    const MeasRecord record;
    EXPECT_EQ(record.GetNumber(), 0);
    EXPECT_FALSE(record.HasNumber());
    for (int slot = 0; slot < 6; ++slot) {
        EXPECT_EQ(record.GetFilterValue(slot), 0.0f);
    }
    EXPECT_EQ(record.GetFilterValue(6), NoValue); // not in use outside calibration
    EXPECT_TRUE(record.Events().empty());
    EXPECT_FALSE(record.HasEvent(6));
}

TEST(MeasRecordTest, CalibrationUsesTheSeventhSlot) {
    // The number of slots in use is read when a record is made. A record built while seven are in
    // use keeps slot 6 at 0.0 after the count is set back to six, which also leaves the other
    // tests at six.
    MeasRecord::SetSlotsInUse(7);
    const MeasRecord record;
    MeasRecord::SetSlotsInUse(6);
    EXPECT_EQ(record.GetFilterValue(6), 0.0f);
}

TEST(MeasRecordTest, CopyKeepsEventsInOrderAndLeavesTheSource) {
    MeasRecord source;
    source.SetNumber(12);
    source.SetTime(1000);
    source.SetFilterValue(5, 8000.0f);
    source.AddEvent(MeasEvent(EventAlarm, "", 1.0f));
    source.AddEvent(MeasEvent(EventUser, "first", 0.0f));
    source.AddEvent(MeasEvent(EventSequenceStarted, "Measurement task started", 0.0f));
    MeasRecord copy;
    // Assignment copies the event list, so editing the copy's second event leaves the source's
    // text unchanged.
    copy = source;
    EXPECT_EQ(copy.Events(), source.Events());
    EXPECT_EQ(copy.Events()[1].GetText(), "first");
    copy.Events()[1].SetEventText("changed");
    EXPECT_EQ(source.Events()[1].GetText(), "first");
    EXPECT_EQ(copy.GetNumberText(), "12");
    EXPECT_EQ(copy.GetFilterValue(5), 8000.0f);
    EXPECT_TRUE(copy.HasEvent(EventSequenceStarted));
}

TEST(MeasRecordTest, EventTexts) {
    const struct {
        int type;
        float value;
        const char* own;
        const char* shown;
    } cases[] = {
        {EventNotComputable, 5.0f, "", "Unable to calculate gas concentration on filter W"},
        {EventNotComputable, 2.0f, "", "Unable to calculate gas concentration on filter C"},
        {EventFilterAlignment, 0.0f, "", "Filter alignment error on filter A"},
        {EventPowerFailure, 0.0f, "old", "Gas monitor power failure"},
        {EventMonitorWarning, 0.0f, "", "Gas monitor warning"},
        {EventUser, 0.0f, "Valve opened   ", "Valve opened"},
        {EventUser, 0.0f, "   ", ""},
        {EventUser, 0.0f, "tab\t ", "tab\t"},
        {EventAlarm, 1.0f, "Alarm on B  ", "Alarm on B"},
    };
    // A filter event's value picks the filter (2 names C, 5 names W), and a power failure ignores
    // its own text. User and alarm texts lose trailing spaces but keep a tab.
    for (const auto& c : cases) {
        MeasEvent event(c.type, c.own, c.value);
        EXPECT_EQ(GetEventText(event), c.shown);
        EXPECT_EQ(event.GetText(), c.shown); // the built text replaces the event's own
    }
}

TEST(MeasRecordTest, UserEventTextIsTheFirstUserEvent) {
    MeasRecord record;
    record.AddEvent(MeasEvent(EventAlarm, "alarm", 0.0f));
    record.AddEvent(MeasEvent(EventSequenceStarted, "started", 0.0f));
    // With no user event the text is empty. Otherwise only the first user event counts, with its
    // trailing blanks removed.
    EXPECT_EQ(GetUserEventText(record), "");
    record.AddEvent(MeasEvent(EventUser, "note  ", 1.0f));
    record.AddEvent(MeasEvent(EventUser, "second", 2.0f));
    EXPECT_EQ(GetUserEventText(record), "note");
}

TEST(MeasRecordTest, ValueWordCarriesFilterIndexOrMarkCharacter) {
    MeasEvent event;
    // The filter index is kept as the event's float value, so index 4 reads back as 4.0.
    event.SetFilterIndex(4);
    EXPECT_EQ(event.GetEventValue(), 4.0f);
    EXPECT_EQ(event.GetFilterIndex(), 4);
    MeasEvent mark;
    mark.SetEventType(EventMark);
    mark.SetValueWord('K');
    EXPECT_EQ(mark.GetMarkChar(), 'K');
}

TEST(MeasRecordTest, TimeTextUsesTwoDigitYear) {
    // Fixing TZ makes mktime and the text agree on local time. tm_mon 4 is the fifth month, shown
    // as 05 after the two-digit year.
    setenv("TZ", "Europe/Vienna", 1);
    tzset();
    std::tm local{};
    local.tm_year = 2026 - 1900;
    local.tm_mon = 4;
    local.tm_mday = 7;
    local.tm_hour = 13;
    local.tm_min = 4;
    local.tm_sec = 5;
    local.tm_isdst = -1;
    MeasRecord record;
    record.SetTime(std::mktime(&local));
    EXPECT_EQ(record.GetTimeText(), "26-05-07 13:04:05");
}

} // namespace
