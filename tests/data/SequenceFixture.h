#pragma once

#include "DataFixture.h"
#include "DbTime.h"
#include "MonitorSetupSource.h"
#include "NotificationHub.h"
#include "SequenceSettings.h"

#include <map>

// A measurement task made from the prototype, the texts of the sequence and store code, units
// in ppm, kPa, metres and °C, and a monitor set-up that the gas look-ups read: filter A
// installed with "CO2" in bank 1 and "CH4" in bank 2, filter B without an optical filter,
// filter C with a placeholder bank only.
class SequenceFixture : public DataFixture {
protected:
    void SetUp() override {
        DataFixture::SetUp();
        SetStringTable(std::make_shared<MapStringTable>(std::map<int, std::string>{
            {144, "Unable to create datasource"},
            {148, "Database error"},
            {160, "Unable to open measurement task"},
            {164, "Sequence %d"},
            {165, "Measurement task stopped"},
            {166, "Measurement task started"},
        }));
        UseStoredUnits();

        setup.serialNumber.Assign("SN4711");
        setup.channels[0].uaNumber.Assign("UA982");
        setup.channels[0].banks[0].gasName.Assign("CO2  ");
        setup.channels[0].banks[0].molecularWeight = 44.01f;
        setup.channels[0].banks[1].gasName.Assign("CH4");
        setup.channels[0].banks[1].molecularWeight = 16.04f;
        setup.channels[1].uaNumber.Assign("_____");
        setup.channels[1].banks[0].gasName.Assign("NO");
        setup.channels[2].uaNumber.Assign("UA973");
        setup.channels[2].banks[0].gasName.Assign("_spare");
        SetMonitorSetupSource(&setup);
        MakeTask(TaskName);
    }

    void TearDown() override {
        SetMonitorSetupSource(nullptr);
        DataFixture::TearDown();
    }

    static std::time_t At(const char* text) { return ParseDbTime(text); }

    static MeasRecord Record(const char* time, std::int32_t number = 0) {
        MeasRecord record;
        record.SetTime(At(time));
        record.SetNumber(number);
        return record;
    }

    static constexpr const char* TaskName = "SEQTASKA";
    MonitorSetup setup;
};
