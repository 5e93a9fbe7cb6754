/*
 * Parses measurement lines as the monitor sends them after a sample query, and checks the
 * resulting record's filter values, events and time. Parse feeds a raw line plus terminator to the
 * simulated monitor, reads it with MeasurementLineReply against a given PC clock, then requires
 * the terminator. EventsOf flattens the events into type and filter pairs. Table cases cover how
 * month and year are chosen for a day-of-month time and which lines are read errors. A last test
 * runs a queued sample through the service-request and sample queries.
 */
#include "MeasRecord.h"
#include "ProtocolFixture.h"

#include <optional>

namespace {

struct LineCase {
    const char* name;
    std::string line;
    // The PC clock passed to Parse.
    std::time_t now;
    std::optional<std::time_t> expectedTime; // none: the line is a read error
};

class MeasurementLineTest : public ProtocolFixture {
protected:
    // Parses one line as received after the sample query, terminator included.
    MeasRecord Parse(const std::string& line, std::time_t clock) {
        // The line is sent with the "\r\n\n" terminator appended.
        monitor.SendRaw(line + "\r\n\n");
        MeasRecord record;
        // The clock supplies the month and year the line lacks.
        MeasurementLineReply(record, clock).Read(protocol.Input());
        // Reading the terminator right after the line fails if the line reader left characters
        // behind.
        ExpectStringReply("\r\n\n").Read(protocol.Input());
        return record;
    }

    // Pairs of event type and filter index, in record order, as ints for comparison.
    static std::vector<std::pair<int, int>> EventsOf(const MeasRecord& record) {
        std::vector<std::pair<int, int>> events;
        for (const MeasEvent& event : record.Events()) {
            events.emplace_back(event.GetEventType(), event.GetFilterIndex());
        }
        return events;
    }
};

// Six filter fields: "F 1.2" and "A3.4" carry flag letters, ten underscores mean no value with an
// event, and the dotted field means no value and no event. Then come further fields, R1, X0, a
// two-letter text and day 31 with its time.
const std::string ExampleLine = "F 1.2,A3.4,__________,. . . . .,5.6,7.8,17,R1,X0,ab,31 23:59:58";

TEST_F(MeasurementLineTest, FillsValuesAndEventsInOrder) {
    const MeasRecord record = Parse(ExampleLine, LocalTime(2001, 5, 31, 23, 59, 59));
    const float expected[] = {1.2f, 3.4f, NoValue, NoValue, 5.6f, 7.8f};
    for (int filter = 0; filter < 6; ++filter) {
        EXPECT_FLOAT_EQ(record.GetFilterValue(filter), expected[filter]) << filter;
    }
    // The line has six values, so filter 6 stays NoValue.
    EXPECT_EQ(record.GetFilterValue(6), NoValue);
    // F gives event 10 on filter 0 and A gives event 2 on filter 1. The underscores give event 9
    // on filter 2, and R1 gives event 7 on filter 0, in that order.
    EXPECT_EQ(EventsOf(record), (std::vector<std::pair<int, int>>{{10, 0}, {2, 1}, {9, 2}, {7, 0}}));
    EXPECT_FALSE(record.HasNumber());
    EXPECT_EQ(record.GetTime(), LocalTime(2001, 5, 31, 23, 59, 58));
    EXPECT_EQ(protocol.Input().Buffered(), 0U);
}

TEST_F(MeasurementLineTest, WarningAndBlanksBeforeValues) {
    // Leading blanks, a tab after the comma, exponent form and two flag letters on one value are
    // accepted. "FA 2" gives events 10 and 2 on filter 1, and X1 gives event 8.
    const MeasRecord record =
        Parse("  1.0E+02,\tFA 2, . . . . .,0,0,0,3,R0,X1,,5 01:02:03", LocalTime(2026, 3, 5, 1, 5, 0));
    EXPECT_FLOAT_EQ(record.GetFilterValue(0), 100.0f);
    EXPECT_FLOAT_EQ(record.GetFilterValue(1), 2.0f);
    EXPECT_EQ(record.GetFilterValue(2), NoValue); // the no-value dots
    EXPECT_EQ(EventsOf(record), (std::vector<std::pair<int, int>>{{10, 1}, {2, 1}, {8, 0}}));
}

// The line holds only the day of the month: the month is the one that gives the latest
// time not after the PC's clock (the monitor's clock may run up to a day ahead).
TEST_F(MeasurementLineTest, MonthIsTheLatestNotAfterThePcClock) {
    const std::string line = ExampleLine;
    // Builds a line with six plain values and no events, ending in the given day and time.
    const auto withDay = [](const std::string& dayAndTime) {
        return "1.0,2.0,3.0,4.0,5.0,6.0,1,R0,X0,ab," + dayAndTime;
    };
    // In MonitorAhead the line's 1 January is taken in the next year, since the monitor may run up
    // to a day ahead. In MonthWithoutDay, February has no 31st, so 2 March gives 31 January;
    // LeapDay finds 29 February in 2024. Day 0, day 32, hour 24, a six-letter text, a missing
    // comma and five underscores are read errors.
    const LineCase cases[] = {
        {"SameDay", line, LocalTime(2001, 5, 31, 23, 59, 59), LocalTime(2001, 5, 31, 23, 59, 58)},
        {"EndOfYear", line, LocalTime(2001, 12, 31, 23, 59, 59), LocalTime(2001, 12, 31, 23, 59, 58)},
        {"NewYear", withDay("1 00:00:10"), LocalTime(2002, 1, 1, 0, 0, 30), LocalTime(2002, 1, 1, 0, 0, 10)},
        // The monitor's clock runs 60 s ahead: its new day arrives before the PC's.
        {"MonitorAhead", withDay("1 00:00:10"), LocalTime(2001, 12, 31, 23, 59, 30),
         LocalTime(2002, 1, 1, 0, 0, 10)},
        // A sequence running across the month end keeps the old month for its last lines.
        {"AcrossMonthEnd", line, LocalTime(2026, 6, 1, 0, 5, 0), LocalTime(2026, 5, 31, 23, 59, 58)},
        {"MonthWithoutDay", withDay("31 12:00:00"), LocalTime(2026, 3, 2, 8, 0, 0),
         LocalTime(2026, 1, 31, 12, 0, 0)},
        {"LeapDay", withDay("29 12:00:00"), LocalTime(2024, 3, 1, 8, 0, 0), LocalTime(2024, 2, 29, 12, 0, 0)},
        {"DayZero", withDay("0 12:00:00"), LocalTime(2026, 3, 2), std::nullopt},
        {"DayPastAnyMonth", withDay("32 12:00:00"), LocalTime(2026, 3, 2), std::nullopt},
        {"HourPastTheDay", withDay("2 24:00:00"), LocalTime(2026, 3, 2), std::nullopt},
        {"TextFieldOfSix", "1,2,3,4,5,6,1,R0,X0,abcdef,2 12:00:00", LocalTime(2026, 3, 2), std::nullopt},
        {"CommaMissing", "1,2,3,4,5,6 1,R0,X0,ab,2 12:00:00", LocalTime(2026, 3, 2), std::nullopt},
        {"ShortUnderscores", "_____,2,3,4,5,6,1,R0,X0,ab,2 12:00:00", LocalTime(2026, 3, 2), std::nullopt},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            const MeasRecord record = Parse(c.line, c.now);
            // A case with no expected time must throw; reaching this line fails it.
            ASSERT_TRUE(c.expectedTime.has_value());
            EXPECT_EQ(record.GetTime(), *c.expectedTime);
        } catch (const CommException& error) {
            EXPECT_FALSE(c.expectedTime.has_value());
            EXPECT_EQ(error.GetOperation(), CommException::Read);
            // What follows the failure stays buffered until the next handshake discards it.
            protocol.IdentifyMonitor();
            EXPECT_EQ(protocol.Input().Buffered(), 0U);
        }
    }
}

TEST_F(MeasurementLineTest, SampleQueryReadsEveryEventForm) {
    // PC clock 5 s after the sample's time, on the same day.
    now = LocalTime(2026, 5, 31, 12, 0, 5);
    SimMeasurement sample;
    sample.time = LocalTime(2026, 5, 31, 12, 0, 0);
    // Each reading is a value, two flags and the not-computable flag. Filter 3 has no value and no
    // flag, so it reads as NoValue with no event.
    sample.filters[0] = {1.5f, true, false, false};
    sample.filters[1] = {2.5f, false, true, false};
    sample.filters[2] = {std::nullopt, false, false, true};
    sample.filters[3] = {std::nullopt, false, false, false};
    sample.filters[4] = {-0.25f, false, false, false};
    sample.filters[5] = {8000.0f, false, false, false};
    sample.powerFailure = 1;
    sample.warning = 1;
    monitor.WithState([&](MonitorState& state) { state.samples.push_back(sample); });

    int ready = 0;
    // Bit 0 of the memory answer is set while a sample is queued, and clear once it has been read.
    protocol.QueryServiceRequestMemory(1, ready);
    EXPECT_EQ(ready & 1, 1);
    MeasRecord record;
    protocol.ReadSample(record);
    EXPECT_FLOAT_EQ(record.GetFilterValue(0), 1.5f);
    EXPECT_FLOAT_EQ(record.GetFilterValue(1), 2.5f);
    EXPECT_EQ(record.GetFilterValue(2), NoValue);
    EXPECT_EQ(record.GetFilterValue(3), NoValue);
    EXPECT_FLOAT_EQ(record.GetFilterValue(4), -0.25f);
    EXPECT_FLOAT_EQ(record.GetFilterValue(5), 8000.0f);
    // The warning adds event 8 after the power failure's event 7.
    EXPECT_EQ(EventsOf(record), (std::vector<std::pair<int, int>>{{10, 0}, {2, 1}, {9, 2}, {7, 0}, {8, 0}}));
    EXPECT_EQ(record.GetTime(), sample.time);

    protocol.QueryServiceRequestMemory(1, ready);
    EXPECT_EQ(ready & 1, 0);
}

} // namespace
