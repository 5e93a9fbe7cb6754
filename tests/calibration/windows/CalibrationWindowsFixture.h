#pragma once

#include "CalibrationResources.h"
#include "CalibrationSequenceSettings.h"
#include "CalibrationTaskFixture.h"
#include "CalibrationWindowForms.h"
#include "CursorSource.h"
#include "MarkedIntervals.h"
#include "TaskRecordsets.h"

#include <QTest>
#include <map>
#include <memory>
#include <vector>

// A calibration task with six sequences of ten measurements each (one a minute): zero point,
// humidity interference that also serves as humidity span, a one-point span of filter B, a
// two-point span of B at low and at high concentration, and a humidity span. Every measurement holds 500000,
// 400000, 300000, 200000, 600000 and 800000 µV for A-E and W and 30 °C, but filter B has no value in
// measurements 6 to 10. The monitor has filters A (CO2), B, C and E; D is not installed. The
// windows run in their calibration forms, with the current sequence the zero-point one.
class CalibrationWindowsFixture : public CalibrationTaskFixture {
protected:
    static constexpr const char* Start = "2026-03-02 10:00:00";
    static constexpr std::int32_t Measurements = 60;

    void SetUp() override {
        CalibrationTaskFixture::SetUp();
        AddTexts();
        const char* numbers[] = {"0936", "0947", "____", "", "0953"};
        for (int n = 0; n < GasFilterCount; ++n) {
            monitor.model.Channel(n).uaNumber.Assign(numbers[n]);
        }
        monitor.model.GetCalibrationValues().banks[0].gasName.Assign("CO2");
        ASSERT_TRUE(monitor.model.LookupFilter(0, "0936"));
        ASSERT_TRUE(monitor.model.LookupFilter(1, "0947"));
        ASSERT_TRUE(monitor.model.LookupFilter(2, "____"));
        ASSERT_TRUE(monitor.model.LookupFilter(4, "0953"));
        monitor.model.MonitorValue(10) = 213.5f;

        WriteSequences(TenMeasurementSequences({CaliMode::ZeroPoint, CaliMode::HumidityInterference,
                                                CaliMode::OnePointSpan, CaliMode::TwoPointSpan,
                                                CaliMode::TwoPointSpan, CaliMode::HumiditySpan},
                                               TimeOf(1), 4));
        WriteMeasurements();

        current.SetMonitor(&monitor);
        current.LoadTaskSequence();
        ASSERT_TRUE(current.LoadSequenceByIndex(1));
        links.currentSequence = [this]() -> const CalibrationSequenceSettings& { return current; };
        links.monitor = &monitor;
        InstallCalibrationWindowForms(links);
        CursorSourceInstance().SetCursorWindowOpen(true);
    }

    void TearDown() override {
        CursorSourceInstance().SetCursorWindowOpen(false);
        GetMarkedIntervals().UnmarkAllIntervals();
        RemoveCalibrationWindowForms();
        current.CloseTaskSequence();
        CalibrationTaskFixture::TearDown();
    }

    static std::time_t TimeOf(std::int32_t number) { return At(Start) + (number - 1) * 60; }

    static void AddTexts() {
        SetStringTable(std::make_shared<MapStringTable>(std::map<int, std::string>{
            {148, "Database error"},
            {160, "Unable to open measurement task"},
            {164, "Sequence %d"},
            {191, "Please select a valid interval"},
            {192, "Please select an interval"},
            {214, "Unable to find sequence"},
        }));
    }

    static void WriteMeasurements() {
        CORecMeas meas(MeasRecord::SlotCount);
        meas.Open(CRecordset::dynaset);
        const float microvolts[] = {500000, 400000, 300000, 200000, 600000, 800000};
        for (std::int32_t n = 1; n <= Measurements; ++n) {
            meas.AddNew();
            meas.m_MeasTime = TimeOf(n);
            meas.m_MeasNo = n;
            for (std::size_t i = 0; i < 6; ++i) {
                meas.m_FilterValues[i] = microvolts[i];
            }
            if (n >= 6 && n <= 10) {
                meas.m_FilterValues[1] = NoValue;
            }
            meas.m_FilterValues[6] = 30.0f;
            meas.Update();
        }
        meas.Close();
    }

    // The windows load their own texts from the calibration program's string table.
    ScopedProgramStrings programStrings{CalibrationStrings()};
    TestMonitorSource monitor;
    CalibrationSequenceSettings current;
    CalibrationWindowLinks links;
};
