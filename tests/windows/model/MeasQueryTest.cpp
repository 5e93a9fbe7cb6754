#include "MeasQuery.h"

#include "MeasRowsFixture.h"
#include "MeasurementStore.h"
#include "WindowSettings.h"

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

TEST_F(MeasQueryTest, NumberBoundsOutsideTheRowsTakeTheNearestRow) {
    AddHundredRows();
    struct Case {
        std::int32_t first, last, averaging;
        std::vector<std::int32_t> numbers;
    } const cases[] = {
        {5, 20, 10, Range(1, 20)},    // widened below the first row
        {95, 300, 0, Range(95, 100)}, // beyond the last row
        {150, 200, 0, {100}},         // wholly beyond: the last row
        {100, 100, 0, {100}},         {1, 1, 0, {1}},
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

TEST_F(MeasQueryTest, TheNewestStoredRecordIsDeliveredOnceAfterTheRows) {
    AddRows(1, {1, 2, 3});
    WindowSettings settings;
    settings.SetNumberMode(true);
    settings.SetRangeFirstNum(1);
    settings.SetRangeLastNum(10);
    MeasQuery query;
    query.SetQueryRange(settings);

    // A measurement stored after the query read its rows.
    NotificationHub hub;
    MeasurementStore store;
    hub.Attach(&store);
    MeasRecord newest = Record("2024-05-01 10:03:00");
    hub.PostWithRecord(NotifyNewMeasurement, newest);
    store.CloseRecordsets();
    ASSERT_EQ(MeasurementStore::GetLastStored().GetNumber(), 4);

    link.receivedData = false;
    EXPECT_EQ(Numbers(query), Range(1, 3));

    link.receivedData = true;
    query.ReadFirstRecord();
    for (int n = 1; n < 3; ++n) {
        query.ReadNextRecord();
    }
    query.ReadNextRecord();
    EXPECT_FALSE(query.IsEndOfQuery());
    EXPECT_EQ(query.GetCurrentRecord().GetNumber(), 4);
    query.ReadNextRecord();
    EXPECT_TRUE(query.IsEndOfQuery());

    // Out of the range it is not delivered.
    settings.SetRangeLastNum(3);
    EXPECT_EQ(Numbers(query), Range(1, 3));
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
