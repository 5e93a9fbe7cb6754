#include "MeasQuery.h"

#include "MeasRowsFixture.h"
#include "MeasurementStore.h"
#include "OdbcTime.h"
#include "WindowSettings.h"
#include "ZoneScope.h"

#include <vector>

namespace {

class MeasQueryTest : public MeasRowsFixture {
protected:
    // The numbers a pass delivers, with the number of events each carried.
    static std::vector<std::pair<std::int32_t, std::size_t>> Pass(MeasQuery& query) {
        std::vector<std::pair<std::int32_t, std::size_t>> read;
        for (query.ReadFirstRecord(); !query.IsEndOfQuery(); query.ReadNextRecord()) {
            read.emplace_back(query.GetCurrentRecord().GetNumber(), query.GetCurrentRecord().Events().size());
        }
        return read;
    }
    static std::vector<std::int32_t> Numbers(MeasQuery& query) {
        std::vector<std::int32_t> numbers;
        for (const auto& [number, events] : Pass(query)) {
            numbers.push_back(number);
        }
        return numbers;
    }
    static std::vector<std::int32_t> Range(std::int32_t first, std::int32_t last) {
        std::vector<std::int32_t> numbers;
        for (std::int32_t n = first; n <= last; ++n) {
            numbers.push_back(n);
        }
        return numbers;
    }

    void AddHundredRows() {
        CORecMeas meas;
        meas.Open(CRecordset::dynaset);
        for (std::int32_t n = 1; n <= 100; ++n) {
            meas.AddNew();
            meas.m_MeasTime = TimeOf(n, 60);
            meas.m_MeasNo = n;
            meas.m_FilterValues.fill(1.0f);
            meas.Update();
        }
    }
};

TEST_F(MeasQueryTest, TheRangeIsWidenedByTheAveragingLength) {
    AddHundredRows();
    WindowSettings settings;
    settings.SetNumberMode(true);
    settings.SetAveraging(true);
    settings.SetAverageLength(10);
    settings.SetRangeFirstNum(50);
    settings.SetRangeLastNum(80);
    MeasQuery query;
    query.SetQueryRange(settings);
    EXPECT_EQ(Numbers(query), Range(40, 80));

    // Beyond the last row the upper bound is the last row's time.
    settings.SetRangeLastNum(130);
    query.SetQueryRange(settings);
    EXPECT_EQ(Numbers(query), Range(40, 100));

    // By time: 10 minutes before the first time.
    settings.SetNumberMode(false);
    settings.SetRangeFirstTime(TimeOf(50, 60));
    settings.SetRangeLastTime(TimeOf(60, 60));
    query.SetQueryRange(settings);
    EXPECT_EQ(Numbers(query), Range(40, 60));
    query.CloseQuery();
    EXPECT_TRUE(sink->shown.empty());
}

// A range of numbers holds the rows of its numbers and no others: one beyond either end of the
// task holds none.
TEST_F(MeasQueryTest, ANumberRangeHoldsTheRowsOfItsNumbersOnly) {
    AddHundredRows();
    struct Case {
        std::int32_t first, last, averaging;
        std::vector<std::int32_t> numbers;
    } const cases[] = {
        {5, 20, 10, Range(1, 20)},    // widened below the first row
        {95, 300, 0, Range(95, 100)}, // partly beyond the last row
        {-10, 3, 0, Range(1, 3)},     // partly before the first row
        {150, 200, 0, {}},            // wholly beyond the last row
        {1000, 2000, 5, {}},          //
        {-100, -50, 0, {}},           // wholly before the first row
        {0, 0, 0, {}},                //
        {100, 100, 0, {100}},
        {1, 1, 0, {1}},
    };
    WindowSettings settings;
    settings.SetNumberMode(true);
    MeasQuery query;
    for (const Case& c : cases) {
        settings.SetAveraging(c.averaging != 0);
        settings.SetAverageLength(c.averaging);
        settings.SetRangeFirstNum(c.first);
        settings.SetRangeLastNum(c.last);
        query.SetQueryRange(settings);
        EXPECT_EQ(Numbers(query), c.numbers) << c.first << ".." << c.last;
    }
    EXPECT_TRUE(sink->shown.empty());
}

TEST_F(MeasQueryTest, EventsComeWithTheirMeasurement) {
    AddRows(1, {1, 2, 3});
    AddEvent(TimeOf(2, 60), EventUser);
    AddEvent(TimeOf(2, 60), EventAlarm);
    AddEvent(TimeOf(3, 60), EventSequenceStopped);
    WindowSettings settings;
    settings.SetNumberMode(true);
    settings.SetRangeFirstNum(1);
    settings.SetRangeLastNum(3);
    MeasQuery query;
    query.SetQueryRange(settings);
    using Read = std::vector<std::pair<std::int32_t, std::size_t>>;
    EXPECT_EQ(Pass(query), (Read{{1, 0}, {2, 2}, {3, 1}}));
}

// The night summer time ends in Berlin: measurements every 10 minutes from 01:30 summer time on,
// so that numbers 4 to 9 are stored at 02:00 to 02:50 and numbers 10 to 15 at the same local
// times again. Events are stored at the times of numbers 3, 6 (02:20, also the time of 12) and 16.
// Each row comes with the instant it was measured at, and the event of 02:20 with the first
// measurement of that time.
TEST_F(MeasQueryTest, RowsComeInTheOrderMeasuredAcrossTheRepeatedHour) {
    const ZoneScope zone("Europe/Berlin");
    constexpr std::time_t firstInstant = 1729985400; // 2024-10-27 01:30:00 summer time
    const auto instantOf = [&](std::int32_t number) { return firstInstant + (number - 1) * 600; };
    {
        CORecMeas meas;
        meas.Open(CRecordset::dynaset);
        for (std::int32_t n = 1; n <= 20; ++n) {
            meas.AddNew();
            meas.m_MeasTime = instantOf(n);
            meas.m_MeasNo = n;
            meas.m_FilterValues.fill(1.0f);
            meas.Update();
        }
    }
    ASSERT_EQ(FormatOdbcTime(instantOf(4)), FormatOdbcTime(instantOf(10)));
    ASSERT_EQ(FormatOdbcTime(instantOf(4)), "{ts '2024-10-27 02:00:00'}");
    for (const std::int32_t n : {3, 6, 16}) {
        AddEvent(instantOf(n), EventUser);
    }
    const auto withEvents = [](const std::vector<std::int32_t>& numbers) {
        std::vector<std::pair<std::int32_t, std::size_t>> read;
        for (const std::int32_t n : numbers) {
            read.emplace_back(n, n == 3 || n == 6 || n == 16 ? 1u : 0u);
        }
        return read;
    };

    struct Case {
        const char* name;
        bool numberMode;
        std::int32_t first, last; // numbers
        std::time_t from, to;     // times
        std::vector<std::int32_t> numbers;
    } const cases[] = {
        {"all numbers", true, 1, 20, 0, 0, Range(1, 20)},
        {"numbers from the first 02:30 to the second", true, 7, 13, 0, 0, Range(7, 13)},
        {"01:45 to 03:05", false, 0, 0, firstInstant + 15 * 60, firstInstant + 155 * 60, Range(3, 16)},
        {"02:30 of the first pass to 02:10 of the second", false, 0, 0, instantOf(7), instantOf(11),
         Range(7, 11)},
        {"02:10 to 02:30 of the second pass", false, 0, 0, instantOf(11), instantOf(13), Range(11, 13)},
        {"02:45 of the first pass to 02:15 of the second", false, 0, 0, instantOf(8) + 300,
         instantOf(11) + 300, Range(9, 11)},
    };
    WindowSettings settings;
    MeasQuery query;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings.SetNumberMode(c.numberMode);
        settings.SetRangeFirstNum(c.first);
        settings.SetRangeLastNum(c.last);
        settings.SetRangeFirstTime(c.from);
        settings.SetRangeLastTime(c.to);
        query.SetQueryRange(settings);
        EXPECT_EQ(Pass(query), withEvents(c.numbers));
        for (query.ReadFirstRecord(); !query.IsEndOfQuery(); query.ReadNextRecord()) {
            EXPECT_EQ(query.GetCurrentRecord().GetTime(), instantOf(query.GetCurrentRecord().GetNumber()));
        }
    }
    query.CloseQuery();
    EXPECT_TRUE(sink->shown.empty());
}

TEST_F(MeasQueryTest, TheNewestStoredRecordIsDeliveredOnceAfterTheRows) {
    AddRows(1, {1, 2, 3});
    WindowSettings settings;
    settings.SetNumberMode(true);
    settings.SetRangeFirstNum(1);
    settings.SetRangeLastNum(10);
    MeasQuery query;
    query.SetQueryRange(settings);

    // Measurements stored after the query read its rows.
    NotificationHub hub;
    MeasurementStore store;
    hub.Attach(&store);
    const auto storeNewest = [&](const char* time, std::int32_t number) {
        hub.PostWithRecord(NotifyNewMeasurement, Record(time));
        store.CloseRecordsets();
        ASSERT_EQ(MeasurementStore::GetLastStored().GetNumber(), number);
    };
    storeNewest("2024-05-01 10:03:00", 4);

    link.receivedData = false;
    EXPECT_EQ(Numbers(query), Range(1, 3));

    // The range read again holds the stored rows; the one stored after them comes once.
    link.receivedData = true;
    query.SetQueryRange(settings);
    storeNewest("2024-05-01 10:04:00", 5);
    query.ReadFirstRecord();
    for (int n = 1; n < 4; ++n) {
        query.ReadNextRecord();
    }
    EXPECT_EQ(query.GetCurrentRecord().GetNumber(), 4);
    query.ReadNextRecord();
    EXPECT_FALSE(query.IsEndOfQuery());
    EXPECT_EQ(query.GetCurrentRecord().GetNumber(), 5);
    query.ReadNextRecord();
    EXPECT_TRUE(query.IsEndOfQuery());

    // Out of the range it is not delivered.
    settings.SetRangeLastNum(5);
    query.SetQueryRange(settings);
    storeNewest("2024-05-01 10:05:00", 6);
    EXPECT_EQ(Numbers(query), Range(1, 5));
}

TEST_F(MeasQueryTest, AnEmptyTableEndsAtOnce) {
    WindowSettings settings;
    settings.SetNumberMode(true);
    MeasQuery query;
    query.SetQueryRange(settings);
    EXPECT_TRUE(Numbers(query).empty());
    EXPECT_TRUE(sink->shown.empty());
}

} // namespace
