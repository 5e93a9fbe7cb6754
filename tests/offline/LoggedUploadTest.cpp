/*
 * Tests the reads and writes of a logged-record upload against the simulated monitor, through the
 * offline commands and OfflineQueryHelper. The main test loads a logging memory into the monitor's
 * state. It then reads the count and the logging times, and asks for the records in blocks of at
 * most ten into a RecordList sink, carrying lastTime from one block to the next. The other tests
 * cover the bank and gas name of one channel and sending saved units back.
 */
#include "OfflineQueryHelper.h"
#include "OfflineTestSupport.h"

#include <algorithm>

namespace {

// Collects the records as the record upload's list does.
class RecordList : public LoggedRecordSink {
public:
    // Copies each record into the list in the order the upload delivers it.
    void StoreUploadedRecord(const MeasRecord& record) override { records.push_back(record); }
    std::vector<MeasRecord> records;
};

// The events the parser gives for a logged record, in the order of the format.
std::vector<std::pair<int, float>> ExpectedEvents(const SimLoggedRecord& logged) {
    std::vector<std::pair<int, float>> events;
    if (logged.restarted) {
        events.emplace_back(EventPowerFailure, 0.0f);
    }
    for (std::size_t i = 0; i < logged.userEvents.size(); ++i) {
        events.emplace_back(EventUser, 0.0f);
    }
    if (logged.warning) {
        events.emplace_back(EventMonitorWarning, 0.0f);
    }
    for (int filter = 0; filter < 6; ++filter) {
        const SimFilterReading& reading = logged.filters[static_cast<std::size_t>(filter)];
        const float index = static_cast<float>(filter);
        if (reading.alignmentError) {
            events.emplace_back(EventFilterAlignment, index);
        }
        if (reading.alarm) {
            events.emplace_back(EventAlarm, index);
        }
        if (reading.notComputable) {
            events.emplace_back(EventNotComputable, index);
        }
    }
    return events;
}

class LoggedUploadTest : public OfflineFixture {
protected:
    OfflineQueryHelper helper{protocol};
};

// 25 records logged from 1 March 22:00 every ten minutes (so across midnight), with events,
// marks and missing values, read as the upload does: the count, the times, then blocks of
// ten records at most.
TEST_F(LoggedUploadTest, ReadsTwentyFiveRecordsInBlocksOfTenTenAndFive) {
    const std::time_t start = LocalTime(2026, 3, 1, 22, 0, 0);
    const SimLoggingMemory memory = [&] {
        SimLoggingMemory m;
        m.start = start;
        m.stop = LocalTime(2026, 3, 2, 6, 0, 0);
        for (int i = 1; i <= 25; ++i) {
            SimLoggedRecord record;
            record.time = start + i * 600;
            for (std::size_t filter = 0; filter < 6; ++filter) {
                // Record i logs 100 * i + filter on each filter. For example, record 15 would hold
                // 1503 on filter 3, but that value is removed below.
                record.filters[filter].value = static_cast<float>(100 * i + static_cast<int>(filter));
            }
            m.records.push_back(record);
        }
        m.records[0].restarted = true;
        m.records[6].userEvents = {3, 4};
        m.records[10].restarted = true;
        m.records[10].userEvents = {5};
        m.records[10].warning = true;
        m.records[14].filters[0].alignmentError = true;
        m.records[14].filters[2].alarm = true;
        m.records[14].filters[2].notComputable = true;
        m.records[14].filters[3].value.reset();
        m.records[20].filters[5] = {std::nullopt, true, true, false};
        m.records[24].warning = true;
        return m;
    }();
    monitor.WithState([&](MonitorState& state) { state.logging = memory; });

    int count = 0;
    OptionalTime offlineStart;
    OptionalTime offlineStop;
    offline.ReadMemoryCount(count);
    offline.ReadOfflineTimes(offlineStart, offlineStop);
    ASSERT_EQ(count, 25);
    EXPECT_EQ(offlineStart, (OptionalTime{start, 1}));
    EXPECT_EQ(offlineStop, (OptionalTime{memory.stop, 1}));

    RecordList list;
    std::time_t lastTime = offlineStart.time;
    monitor.ClearReceived();
    // first takes 1, 11 and 21, and the last record of each block is min(first + 9, 25): 10, 20
    // and 25. These are the three O_M? lines checked next.
    for (int first = 1; first <= count; first += 10) {
        helper.ReadRecords(first, std::min(first + 9, count), lastTime, list);
    }
    EXPECT_EQ(monitor.ReceivedBytes(), "O_M? 1,10\nO_M? 11,20\nO_M? 21,25\n");
    ASSERT_EQ(list.records.size(), 25U);
    for (std::size_t i = 0; i < 25; ++i) {
        SCOPED_TRACE(i + 1);
        const SimLoggedRecord& logged = memory.records[i];
        const MeasRecord& record = list.records[i];
        EXPECT_EQ(record.GetTime(), logged.time);
        for (std::size_t filter = 0; filter < 6; ++filter) {
            const SimFilterReading& reading = logged.filters[filter];
            // A filter with no logged value or with a not computable event must read as NoValue.
            const float expected = reading.value && !reading.notComputable ? *reading.value : NoValue;
            EXPECT_FLOAT_EQ(record.GetFilterValue(static_cast<int>(filter)), expected) << filter;
        }
        EXPECT_EQ(EventsOf(record), ExpectedEvents(logged));
    }
    // The 13th record is 22:00 + 13 × 10 min = 00:10, and dated 2 March. The last time ends at the
    // 25th record: 22:00 + 250 min = 02:10 on 2 March.
    EXPECT_EQ(list.records[12].GetTime(), LocalTime(2026, 3, 2, 0, 10, 0));
    EXPECT_EQ(lastTime, LocalTime(2026, 3, 2, 2, 10, 0));
}

TEST_F(LoggedUploadTest, BankAndGasNameGoIntoTheChannel) {
    monitor.WithState([](MonitorState& state) {
        // The bank reply "4" for channel 2 is expected as selectedBank 3. The gas name is read for
        // bank 4 and lands in banks[3].
        state.settings["B,F_C"] = "4";
        state.parameters["F_C,4,G_N"] = "NH3";
    });
    FilterChannel channel;
    helper.ReadBankAndGasName(2, channel);
    EXPECT_EQ(channel.selectedBank, 3);
    EXPECT_EQ(channel.banks[3].gasName, "NH3");
    EXPECT_EQ(monitor.ReceivedBytes(), "O_M? B,F_C\nO_M? G_N,F_C\n");

    // A bank number out of range is a read error and changes nothing.
    monitor.WithState([](MonitorState& state) { state.settings["B,F_C"] = "9"; });
    // "9" fails the read, and selectedBank keeps the 3 from the read before.
    EXPECT_TRUE(FailsWithReadError([&] { helper.ReadBankAndGasName(2, channel); }));
    EXPECT_EQ(channel.selectedBank, 3);
}

// The units saved before the upload are sent back: concentration first, then humidity, as
// read at the time the command runs.
TEST_F(LoggedUploadTest, RestoreUnitsSendsTheSavedUnitsBack) {
    // Humidity is set to 7 and concentration to 4. These codes are saved by the queries, then both
    // units are overwritten with 1.
    protocol.SendHumidityUnit(7);
    protocol.SendConcentrationUnit(4);
    UnitCode concentration = 0;
    UnitCode humidity = 0;
    offline.QueryConcentrationUnit(concentration);
    offline.QueryHumidityUnit(humidity);
    protocol.SendConcentrationUnit(1);
    protocol.SendHumidityUnit(1);
    // Six lines: the two sets, the two queries and the two overwrites. Waiting for them before
    // ClearReceived keeps them out of the bytes checked after the restore.
    ASSERT_TRUE(monitor.WaitForLines(6, std::chrono::milliseconds(5000)));
    monitor.ClearReceived();
    helper.RestoreUnits(concentration, humidity);
    ASSERT_TRUE(monitor.WaitForLines(2, std::chrono::milliseconds(5000)));
    EXPECT_EQ(monitor.ReceivedBytes(), "SE C_U,U_PPM\nSE H_U,U_kPa\n");
}

} // namespace
