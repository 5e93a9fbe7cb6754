#pragma once

#include "AlarmOutputs.h"
#include "CurrentSequence.h"
#include "MeasRecord.h"
#include "MessageBoxSink.h"
#include "MonitorSetupSource.h"
#include "OnlineStringsFile.h"
#include "SystemDatabase.h"
#include "Units.h"

#include <gtest/gtest.h>

// The online program's texts, a recording message sink, units in ppm, and a monitor whose filters
// A ("CO2") and D ("SO2") and the water filter are installed and measured by the current sequence.
class FixedWindowsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        SystemDatabase& system = GetSystemDatabase();
        system.SetGasConcUnit(4);
        system.SetHumidityUnit(4);
        setup.channels[0].uaNumber.Assign("UA982");
        setup.channels[0].banks[0].gasName.Assign("CO2");
        setup.channels[1].uaNumber.Assign("_____");
        setup.channels[3].uaNumber.Assign("UA973");
        setup.channels[3].banks[0].gasName.Assign("SO2");
        SetMonitorSetupSource(&setup);
        for (const int filter : {0, 3, 5}) {
            Sequence().SetFilterActive(filter, true);
        }
    }

    void TearDown() override {
        GetCurrentSequence().Settings() = SequenceSettings();
        SetMonitorSetupSource(nullptr);
    }

    static SequenceSettings& Sequence() { return GetCurrentSequence().Settings(); }

    // A maximum alarm on the filter with its limit in ppm.
    static AlarmDefinition MaxAlarm(int filter, float limit) {
        AlarmDefinition alarm;
        alarm.SetAlarmFilter(filter);
        alarm.SetAlarmLimit(limit);
        return alarm;
    }

    // A record with the given values of filters A and D; the others missing.
    static MeasRecord Record(int number, float a, float d = 0.0f) {
        MeasRecord record;
        for (int slot = 0; slot < 7; ++slot) {
            record.SetFilterValue(slot, NoValue);
        }
        record.SetNumber(number);
        record.SetTime(1700000000 + number);
        record.SetFilterValue(0, a);
        record.SetFilterValue(3, d);
        return record;
    }

    // Evaluates the current sequence's alarms without switching any output.
    void Evaluate(const MeasRecord& record) {
        for (AlarmDefinition& alarm : Sequence().Alarms()) {
            alarm.EvaluateAlarm(record, outputs);
        }
    }

    int LastId() const { return sink.Shown().empty() ? 0 : sink.Shown().back().stringId; }

    ScopedProgramStrings strings{OnlineStringsFromSource()};
    RecordingMessageBoxSink sink;
    ScopedMessageBoxSink scopedSink{sink};
    MonitorSetup setup;
    AlarmOutputs outputs{{[](int) {}, [](int) {}, [](int) {}, [](int) {}}};
};
