#pragma once

#include "AlarmTestSupport.h"
#include "CurrentSequence.h"
#include "MeasurementStore.h"
#include "NotificationHub.h"
#include "SequenceFixture.h"
#include "WindowData.h"

#include <vector>

// A task whose [Meas] table holds the measurements the test writes (number n at a time of the
// test's choosing, filter A's value, the other slots empty) and a monitor link that measures.
class MeasRowsFixture : public SequenceFixture {
protected:
    void SetUp() override {
        SequenceFixture::SetUp();
        SetMonitorLink(&link);
    }
    void TearDown() override {
        SetMonitorLink(nullptr);
        SequenceFixture::TearDown();
    }

    static constexpr const char* Start = "2024-05-01 10:00:00";

    // Measurement n at Start + (n - 1) × spacing seconds with value a on filter A.
    static std::time_t TimeOf(std::int32_t number, int spacing) { return At(Start) + (number - 1) * spacing; }

    void AddRows(std::int32_t first, const std::vector<float>& values, int spacing = 60) {
        CORecMeas meas;
        meas.Open(CRecordset::dynaset);
        std::int32_t number = first;
        for (const float value : values) {
            meas.AddNew();
            meas.m_MeasTime = TimeOf(number, spacing);
            meas.m_MeasNo = number;
            meas.m_FilterValues.fill(NoValue);
            meas.m_FilterValues[0] = value;
            meas.Update();
            ++number;
        }
    }

    static void AddEvent(std::time_t time, int type) {
        CORecEvent events;
        events.WriteEventText(time, "event", type, 0.0f);
    }

    // New measurements reach the windows as in the programs: the measurement store stores each
    // (measurement number = last + 1) with its events, then the current sequence announces it.
    static void AttachMeasurementStore() {
        GetNotificationHub().Attach(&GetMeasurementStore());
        GetNotificationHub().Attach(&GetCurrentSequence());
        GetNotificationHub().Post(NotifyTaskChanged);
    }
    static void DetachMeasurementStore() {
        GetCurrentSequence().Settings().CloseTaskSequence();
        GetMeasurementStore().CloseRecordsets();
        GetNotificationHub().Detach(&GetCurrentSequence());
        GetNotificationHub().Detach(&GetMeasurementStore());
    }
    // The task's sequence starts: its first measurement gets the start event.
    static void StartSequence() {
        GetCurrentSequence().Settings().LoadTaskSequence();
        GetNotificationHub().Post(NotifySequenceStarted);
    }
    // Measurement number at one-minute spacing with filter A's value, as the monitor connection
    // hands it over.
    static void HandOver(std::int32_t number, float value, std::vector<MeasEvent> events = {}) {
        MeasRecord record;
        record.SetTime(TimeOf(number, 60));
        record.SetFilterValue(0, value);
        record.Events() = std::move(events);
        GetNotificationHub().PostWithRecord(NotifyNewMeasurement, record);
        ASSERT_EQ(MeasurementStore::GetLastStored().GetNumber(), number);
    }

    // The numbers of the records a window keeps.
    static std::vector<std::int32_t> KeptNumbers(const WindowData& data) {
        std::vector<std::int32_t> numbers;
        for (std::size_t i = 0; i < data.CachedRecords(); ++i) {
            numbers.push_back(data.CachedRecord(i).GetNumber());
        }
        return numbers;
    }

    RecordingMonitorLink link;
};
