#include "DbTime.h"

#include "ZoneScope.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace {

// Every minute of the given local days, parsed in order as a scan reads them, gives the times
// that the C library gives for each text on its own, around both clock changes of the year.
TEST(DbTimeTest, ParserMatchesTheCLibraryAcrossClockChanges) {
    struct Case {
        const char* zone;
        int year, month, firstDay, days;
    } const cases[] = {
        {"Europe/Berlin", 2024, 3, 30, 3},
        {"Europe/Berlin", 2024, 10, 26, 3},
        {"America/New_York", 2023, 11, 4, 2},
        {"Australia/Lord_Howe", 2024, 4, 6, 2}, // a 30-minute change
        {"UTC", 2024, 2, 28, 2},
    };
    for (const Case& c : cases) {
        ZoneScope zone(c.zone);
        DbTimeParser parser;
        for (int day = c.firstDay; day < c.firstDay + c.days; ++day) {
            for (int minute = 0; minute < 24 * 60; minute += 1) {
                char text[32];
                std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", c.year, c.month, day,
                              minute / 60, minute % 60, minute % 7);
                ASSERT_EQ(parser.Parse(text), ParseDbTime(text)) << c.zone << " " << text;
            }
        }
    }
}

TEST(DbTimeTest, StoredTextsParseToTheirInstants) {
    ZoneScope zone("Europe/Berlin");
    struct Case {
        const char* text;
        std::time_t expected;
    } const cases[] = {
        {"2024-03-31 01:59:59", 1711846799}, // the last second of winter time
        {"2024-03-31 03:00:00", 1711846800}, // the first of summer time
        {"2024-10-27 01:59:59", 1729987199},
        {"2024-10-27 03:00:00", 1729994400},
        {"2024-06-01T12:00:00", 1717236000},
        {"2024-06-01 12:00:00.000", 1717236000}, // fractions are ignored
        {"2024-02-30 12:00:00", 1709290800},     // carried over into March as mktime does
        {"", 0},
        {"2024-06-01", 0},
        {"2024/06/01 12:00:00", 0},
        {"garbage that is long enough", 0},
    };
    DbTimeParser parser;
    for (const Case& c : cases) {
        EXPECT_EQ(parser.Parse(c.text), c.expected) << c.text;
        EXPECT_EQ(ParseDbTime(c.text), c.expected) << c.text;
    }
    // A year in odd steps; a text of the repeated hour names two instants and reads as the first.
    for (std::time_t t = 1704067200; t < 1735689600; t += 3541) {
        const std::string text = FormatDbTime(t);
        const std::time_t parsed = parser.Parse(text);
        ASSERT_EQ(FormatDbTime(parsed), text);
        const bool secondPass = RepeatedHourSecondPass(t - 3600) == std::optional<std::time_t>(t);
        ASSERT_EQ(parsed, secondPass ? t - 3600 : t) << text;
    }
}

// The C library's own reading of a time of the repeated hour depends on the times it read
// before; a stored text reads as the first pass whatever came before it. The second pass of a
// time, and the hour the clock skips, are known.
TEST(DbTimeTest, TheRepeatedHourReadsAsItsFirstPassWhateverWasReadBefore) {
    ZoneScope zone("Europe/Berlin");
    constexpr std::time_t firstPass = 1729989000; // 2024-10-27 02:30:00 summer time
    for (const char* before : {"2024-10-27 03:10:00", "2024-07-01 12:00:00", "2024-12-01 12:00:00"}) {
        ParseDbTime(before);
        EXPECT_EQ(ParseDbTime("2024-10-27 02:30:00"), firstPass) << before;
        DbTimeParser parser;
        parser.Parse(before);
        EXPECT_EQ(parser.Parse("2024-10-27 02:30:00"), firstPass) << before;
    }
    EXPECT_EQ(RepeatedHourSecondPass(firstPass), std::optional<std::time_t>(firstPass + 3600));
    EXPECT_EQ(RepeatedHourSecondPass(firstPass + 3600), std::nullopt);
    EXPECT_EQ(RepeatedHourSecondPass(firstPass - 3600), std::nullopt);  // 01:30
    EXPECT_EQ(RepeatedHourSecondPass(firstPass - 86400), std::nullopt); // the day before
    const auto skipped = [](int month, int day, int hour, int minute) {
        std::tm fields{};
        fields.tm_year = 124;
        fields.tm_mon = month - 1;
        fields.tm_mday = day;
        fields.tm_hour = hour;
        fields.tm_min = minute;
        return IsSkippedLocalTime(fields);
    };
    EXPECT_TRUE(skipped(3, 31, 2, 0));
    EXPECT_TRUE(skipped(3, 31, 2, 59));
    EXPECT_FALSE(skipped(3, 31, 1, 59));
    EXPECT_FALSE(skipped(3, 31, 3, 0));
    EXPECT_FALSE(skipped(10, 27, 2, 30));
    EXPECT_FALSE(skipped(3, 30, 2, 30));
}

} // namespace
