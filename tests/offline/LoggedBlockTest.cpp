/*
 * Tests how ReadLoggedRecords parses one reply block of logged records, case by case. Each case
 * gives the time before the block, the block text and either the records expected or none for a
 * read error. Every line carries only a time of day, so the date is taken from the last time and
 * moves to the next calendar day whenever the time of day goes back past midnight. On a read error
 * both the list and the last time must stay as they were. A retry test checks that a block read
 * again after a failure is dated from the same starting time.
 */
#include "OfflineTestSupport.h"

#include <array>
#include <optional>

namespace {

using Events = std::vector<std::pair<int, float>>;

// A local time in 2026, turned into a time stamp only once the test runs in its time zone.
struct Stamp {
    // Time() calls LocalTime on every use, so the daylight saving changes of the zone the test
    // runs in are applied.
    int month, day, hour, minute, second;
    std::time_t Time() const { return LocalTime(2026, month, day, hour, minute, second); }
};

struct ExpectedRecord {
    Stamp time;
    std::array<float, 6> values;
    Events events;
};

struct BlockCase {
    const char* name;
    Stamp lastTime;
    std::string block;
    std::optional<std::vector<ExpectedRecord>> records; // none: the block is a read error
};

std::ostream& operator<<(std::ostream& stream, const BlockCase& c) {
    return stream << c.name;
}

// Short name so that missing values fit in the case tables.
constexpr float No = NoValue;
// Value forms as the EveryValueForm case expects them: an F before a number adds a filter
// alignment event, and an A adds an alarm. Underscores give no value plus a not computable event,
// after any A. ". . ." gives no value and no event.
const std::string SixValues = "  1.0E+00  2.0E+00  3.0E+00  4.0E+00  5.0E+00  6.0E+00";
const std::array<float, 6> OneToSix{1, 2, 3, 4, 5, 6};

// A record line: its head (number, mark, time of day), six value fields, CR LF.
std::string Line(const std::string& head, const std::string& fields = SixValues) {
    return head + fields + "\r\n";
}

Stamp March(int day, int hour, int minute, int second) {
    return {3, day, hour, minute, second};
}

// Paired with the record "2X", this line yields EventPowerFailure for "Tarn Restarted" and
// EventUser for "User Event Number 3". The mark X then adds EventMonitorWarning, in that order.
const std::string EventLine = "        22:14:59  Tarn Restarted. User Event Number 3.\r\n";

// In Midnight, the last time is 1 March 23:00. 23:59:50 stays on 1 March, while 00:00:10 is
// earlier than that time of day and so is dated 2 March.
const BlockCase Cases[] = {
    {"PlainRecord", March(1, 22, 0, 0), Line("    1 22:15:00") + "\n",
     std::vector<ExpectedRecord>{{March(1, 22, 15, 0), OneToSix, {}}}},
    {"EventLineBeforeItsRecordAndTheMarkX", March(1, 22, 0, 0), EventLine + Line("    2X 22:15:00") + "\n",
     std::vector<ExpectedRecord>{{March(1, 22, 15, 0),
                                  OneToSix,
                                  {{EventPowerFailure, 0}, {EventUser, 0}, {EventMonitorWarning, 0}}}}},
    {"EveryValueForm", March(1, 22, 0, 0),
     Line("    3 22:15:00", "  1.5E+02 F1.2E+02  A________  . . .  FA-3.0E+00     ________") + "\n",
     std::vector<ExpectedRecord>{{March(1, 22, 15, 0),
                                  {150, 120, No, No, -3, No},
                                  {{EventFilterAlignment, 1},
                                   {EventAlarm, 2},
                                   {EventNotComputable, 2},
                                   {EventFilterAlignment, 4},
                                   {EventAlarm, 4},
                                   {EventNotComputable, 5}}}}},
    {"Midnight", March(1, 23, 0, 0), Line("   12X 23:59:50") + Line("   13 00:00:10") + "\n",
     std::vector<ExpectedRecord>{{March(1, 23, 59, 50), OneToSix, {{EventMonitorWarning, 0}}},
                                 {March(2, 0, 0, 10), OneToSix, {}}}},
    // The day the clocks go forward has 23 hours, the day they go back 25: the date after
    // midnight is the next calendar day all the same.
    {"MidnightAfterClocksWentForward", Stamp{3, 29, 23, 0, 0},
     Line("   12 23:59:50") + Line("   13 00:00:10") + Line("   14 00:00:20") + "\n",
     std::vector<ExpectedRecord>{{Stamp{3, 29, 23, 59, 50}, OneToSix, {}},
                                 {Stamp{3, 30, 0, 0, 10}, OneToSix, {}},
                                 {Stamp{3, 30, 0, 0, 20}, OneToSix, {}}}},
    {"MidnightAfterClocksWentBack", Stamp{10, 25, 23, 0, 0},
     Line("   12 23:59:50") + Line("   13 00:00:10") + "\n",
     std::vector<ExpectedRecord>{{Stamp{10, 25, 23, 59, 50}, OneToSix, {}},
                                 {Stamp{10, 26, 0, 0, 10}, OneToSix, {}}}},
    {"OnlyTheFinalLineFeed", March(1, 22, 0, 0), "\n", std::vector<ExpectedRecord>{}},
    // Malformed lines of each kind; the good lines before them are not taken over.
    {"EventTextOfAnotherKind", March(1, 22, 0, 0),
     "        22:14:59  Power off.\r\n" + Line("    1 22:15:00") + "\n", std::nullopt},
    {"RestartTextCutShort", March(1, 22, 0, 0),
     "        22:14:59  Tarn Restart\r\n" + Line("    1 22:15:00") + "\n", std::nullopt},
    {"UserEventWithoutNumber", March(1, 22, 0, 0),
     "        22:14:59  User Event Number .\r\n" + Line("    1 22:15:00") + "\n", std::nullopt},
    {"EventLineWithoutRecord", March(1, 22, 0, 0), Line("    1 22:15:00") + EventLine + "\n", std::nullopt},
    {"RecordWithoutNumber", March(1, 22, 0, 0), Line("    X 22:15:00") + "\n", std::nullopt},
    {"TimeWithoutSeconds", March(1, 22, 0, 0), Line("    1 22:15") + "\n", std::nullopt},
    {"SevenUnderscores", March(1, 22, 0, 0),
     Line("    1 22:15:00", "  _______  2.0E+00  3.0E+00  4.0E+00  5.0E+00  6.0E+00") + "\n", std::nullopt},
    {"TwoDots", March(1, 22, 0, 0),
     Line("    1 22:15:00", "  . .  2.0E+00  3.0E+00  4.0E+00  5.0E+00  6.0E+00") + "\n", std::nullopt},
    {"LetterForValue", March(1, 22, 0, 0),
     Line("    1 22:15:00", "  1.0E+00  B  3.0E+00  4.0E+00  5.0E+00  6.0E+00") + "\n", std::nullopt},
    {"FiveFields", March(1, 22, 0, 0),
     Line("    1 22:15:00", "  1.0E+00  2.0E+00  3.0E+00  4.0E+00  5.0E+00") + "\n", std::nullopt},
    {"SevenFields", March(1, 22, 0, 0), Line("    1 22:15:00", SixValues + "  7.0E+00") + "\n", std::nullopt},
    {"LineEndedByLineFeedAlone", March(1, 23, 0, 0),
     Line("   12 23:59:50") + "   13 00:00:10" + SixValues + "\n\n", std::nullopt},
};

class LoggedBlockTest : public OfflineFixture, public ::testing::WithParamInterface<BlockCase> {};

// Each block is the reply to "O_M? 1,10"; records already in the list stay in front.
TEST_P(LoggedBlockTest, ParsesTheBlockOrLeavesRecordsAndDateBaseAlone) {
    const BlockCase& c = GetParam();
    // The simulated monitor answers every line starting with "O_M? " with the case's block.
    Answer("O_M? ", c.block);
    // One default record is already in the list. Parsed records must follow it, and a failed read
    // must leave the list at size 1.
    std::vector<MeasRecord> records(1);
    std::time_t lastTime = c.lastTime.Time();
    if (!c.records) {
        EXPECT_TRUE(FailsWithReadError([&] { offline.ReadLoggedRecords(1, 10, records, lastTime); }));
        EXPECT_EQ(records.size(), 1U);
        EXPECT_EQ(lastTime, c.lastTime.Time());
        return;
    }
    offline.ReadLoggedRecords(1, 10, records, lastTime);
    EXPECT_EQ(monitor.ReceivedBytes(), "O_M? 1,10\n");
    // Nothing may stay in the input buffer: the parser stopped exactly at the block's final line
    // feed.
    EXPECT_EQ(protocol.Input().Buffered(), 0U); // the block's own end was read, nothing after it
    ASSERT_EQ(records.size(), c.records->size() + 1);
    for (std::size_t i = 0; i < c.records->size(); ++i) {
        SCOPED_TRACE(i);
        const ExpectedRecord& expected = (*c.records)[i];
        const MeasRecord& record = records[i + 1];
        EXPECT_EQ(record.GetTime(), expected.time.Time());
        for (int filter = 0; filter < 6; ++filter) {
            EXPECT_FLOAT_EQ(record.GetFilterValue(filter), expected.values[static_cast<std::size_t>(filter)])
                << filter;
        }
        EXPECT_EQ(EventsOf(record), expected.events);
        // Parsed records carry no number, even though every record line has one.
        EXPECT_FALSE(record.HasNumber());
    }
    // The last time becomes the time of the last parsed record. An empty block, such as
    // OnlyTheFinalLineFeed, leaves it as it was.
    EXPECT_EQ(lastTime, (c.records->empty() ? c.lastTime : c.records->back().time).Time());
}

// The third argument names each instance after its case, so case names must be valid test name
// characters.
INSTANTIATE_TEST_SUITE_P(Blocks, LoggedBlockTest, ::testing::ValuesIn(Cases),
                         [](const auto& info) { return std::string(info.param.name); });

class LoggedBlockRetryTest : public OfflineFixture {};

// A block that breaks off after crossing midnight and is read again is dated as the first
// time, not a day later.
TEST_F(LoggedBlockRetryTest, BlockReadAgainAfterAFailureKeepsItsDates) {
    const std::string good = Line("   12 23:59:50") + Line("   13 00:00:10");
    int replies = 0;
    monitor.AddCommand("O_M? ", [&](MonitorState&, std::string_view) -> std::optional<SimReply> {
        // The first reply breaks off at a garbled third line after crossing midnight. The second
        // gives the same two good lines and ends properly. replies counts the calls.
        return SimReply{++replies == 1 ? good + "   14 garbled\r\n\n" : good + "\n", false};
    });
    std::vector<MeasRecord> records;
    // The failed read must leave lastTime at 1 March 23:00. Otherwise the retry would date
    // 23:59:50 on 2 March and 00:00:10 on 3 March.
    std::time_t lastTime = March(1, 23, 0, 0).Time();
    EXPECT_TRUE(FailsWithReadError([&] { offline.ReadLoggedRecords(11, 20, records, lastTime); }));
    protocol.IdentifyMonitor(); // as the command runner does before it tries again
    offline.ReadLoggedRecords(11, 20, records, lastTime);
    ASSERT_EQ(records.size(), 2U);
    EXPECT_EQ(records[0].GetTime(), March(1, 23, 59, 50).Time());
    EXPECT_EQ(records[1].GetTime(), March(2, 0, 0, 10).Time());
    EXPECT_EQ(lastTime, March(2, 0, 0, 10).Time());
}

} // namespace
