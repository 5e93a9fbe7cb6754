#pragma once

#include "AlarmTestSupport.h"
#include "CurrentSequence.h"
#include "SequenceFixture.h"

#include <initializer_list>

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

    void AddRows(std::int32_t first, std::initializer_list<float> values, int spacing = 60) {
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

    RecordingMonitorLink link;
};
