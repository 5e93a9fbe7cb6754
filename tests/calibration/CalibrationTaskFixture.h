#pragma once

#include "CalibrationMonitorSource.h"
#include "CalibrationSequenceRecordset.h"
#include "DataFixture.h"
#include "DbTime.h"
#include "GasMonitorModel.h"

#include <map>
#include <vector>

// The monitor connection as the sequence settings see it: a model and the identified flag.
class TestMonitorSource final : public CalibrationMonitorSource {
public:
    bool IsIdentified() const override { return identified; }
    const GasMonitorModel& Model() const override { return model; }

    bool identified = true;
    GasMonitorModel model;
};

// A local time "YYYY-MM-DD HH:MM:SS"; none (0) for nullptr.
inline std::time_t At(const char* text) {
    return text != nullptr ? ParseDbTime(text) : 0;
}

// Makes a calibration task from the calibration prototype in the program folder and makes it the
// current task.
inline void MakeCalibrationTask(const std::filesystem::path& programFolder, const std::string& name) {
    std::filesystem::copy_file(programFolder / "prototyp/meascali.db",
                               programFolder / "data" / (name + ".db"));
    GetSystemDatabase().CreateDataSource(name, CaliTaskDataSource);
    GetSystemDatabase().SetTaskName(name);
}

// A calibration task made from the calibration prototype as the current task, with the texts of
// the sequence code and units in ppm, kPa, metres and °C.
class CalibrationTaskFixture : public DataFixture {
protected:
    static constexpr const char* TaskName = "CALTASKA";

    void SetUp() override {
        DataFixture::SetUp();
        SetStringTable(std::make_shared<MapStringTable>(std::map<int, std::string>{
            {144, "Unable to create datasource"},
            {148, "Database error"},
            {160, "Unable to open measurement task"},
            {164, "Sequence %d"},
        }));
        UseStoredUnits();
        std::filesystem::copy_file(Base() / "prototyp/meascali.db",
                                   Base() / "data" / (std::string(TaskName) + ".db"));
        system().CreateDataSource(TaskName, CaliTaskDataSource);
        system().SetTaskName(TaskName);
    }

    // Replaces the task's sequences by these rows.
    static void WriteSequences(const std::vector<CalibrationSequenceRow>& rows) {
        CORecCalibrationSequence set;
        set.Open(CRecordset::dynaset);
        while (!set.IsEOF()) {
            set.Delete();
        }
        CalibrationSequenceRow row;
        set.BindRow(&row);
        for (const CalibrationSequenceRow& wanted : rows) {
            set.AddNew();
            row = wanted;
            set.Update();
        }
        set.Close();
    }

    static std::vector<CalibrationSequenceRow> ReadSequences() {
        CORecCalibrationSequence set;
        set.Open(CRecordset::snapshot);
        std::vector<CalibrationSequenceRow> rows;
        for (; !set.IsEOF(); set.MoveNext()) {
            rows.push_back(set.Row());
        }
        return rows;
    }

    // One sequence of ten measurements per calibration mode, one measurement a minute from the
    // start: sequence i + 1 holds the numbers 10i + 1 to 10i + 10, spans filter B with bit 0 of
    // CalcSpan set; sequence high + 1 measures the high concentration.
    static std::vector<CalibrationSequenceRow> TenMeasurementSequences(const std::vector<int>& modes,
                                                                       std::time_t start, std::size_t high) {
        std::vector<CalibrationSequenceRow> rows;
        for (std::size_t i = 0; i < modes.size(); ++i) {
            const auto first = static_cast<std::int32_t>(i * 10 + 1);
            CalibrationSequenceRow row = Sequence(first / 10 + 1, nullptr, nullptr, first, first + 9);
            row.startTime = start + (first - 1) * 60;
            row.stopTime = start + (first + 8) * 60;
            row.caliMode = static_cast<std::uint8_t>(modes[i]);
            row.calcSpan = 1;
            row.spanFilter = 1;
            row.caliHighConc = i == high ? 1 : 0;
            rows.push_back(row);
        }
        return rows;
    }

    static CalibrationSequenceRow Sequence(std::int32_t number, const char* start, const char* stop,
                                           std::int32_t first, std::int32_t last) {
        CalibrationSequenceRow row;
        row.numCount = number;
        row.name = "Sequence " + std::to_string(number);
        row.startTime = At(start);
        row.stopTime = At(stop);
        row.startNum = first;
        row.stopNum = last;
        row.airPressure = 101.325f;
        return row;
    }
};
