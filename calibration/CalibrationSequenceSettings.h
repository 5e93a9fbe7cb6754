#pragma once

#include "AppendingSequence.h"
#include "CalibrationSequenceRecordset.h"
#include "MonitorSetup.h"
#include "SequenceRepair.h"
#include "TaskRecordsets.h"

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>

class CalibrationMonitorSource;
class GasMonitorModel;
class MeasRecord;
class QComboBox;

// The calibration modes of a sequence.
namespace CaliMode {
inline constexpr int ZeroPoint = 0, HumiditySpan = 1, HumidityInterference = 2, OnePointSpan = 3,
                     TwoPointSpan = 4;
} // namespace CaliMode

// One sequence of a calibration task: its [Sequence] row (which calibration it serves, for which
// filter, with which gas concentrations, flushing and integration times) and the task's [Global]
// row. The program's current sequence is one instance; a past sequence is looked up on an
// instance of its own, loaded with LoadTaskSequence and one of the find operations.
class CalibrationSequenceSettings : public AppendingSequence {
public:
    static constexpr int NoBank = 255;

    CalibrationSequenceSettings();
    CalibrationSequenceSettings(const CalibrationSequenceSettings&) = delete;
    CalibrationSequenceSettings& operator=(const CalibrationSequenceSettings&) = delete;

    // Takes the values of another instance (its rows and monitor), not its database connection:
    // a sheet edits such a copy.
    void AssignValues(const CalibrationSequenceSettings& other);
    // Takes the settings columns of a row (not the number, name, times and measurement numbers).
    void CopySettings(const CalibrationSequenceRow& from) { CopyCalibrationSettings(from, row_); }

    // The monitor connection the gas look-ups read (not owned); none: no monitor identified.
    void SetMonitor(const CalibrationMonitorSource* monitor) { monitor_ = monitor; }

    // Plain fields.
    std::int32_t GetSequenceNumber() const override { return row_.numCount; }
    const std::string& GetSequenceName() const { return row_.name; }
    void SetFirstMeasTime(std::time_t time) override { row_.startTime = time; }
    std::time_t GetFirstMeasTime() const { return row_.startTime; }
    void SetFirstMeasNo(std::int32_t number) override { row_.startNum = number; }
    std::int32_t GetFirstMeasNo() const { return row_.startNum; }
    void SetLastMeasTime(std::time_t time) override { row_.stopTime = time; }
    std::time_t GetLastMeasTime() const { return row_.stopTime; }
    void SetLastMeasNo(std::int32_t number) override { row_.stopNum = number; }
    std::int32_t GetLastMeasNo() const { return row_.stopNum; }
    void SetCaliMode(int mode) { row_.caliMode = static_cast<std::uint8_t>(mode); }
    int GetCaliMode() const { return row_.caliMode; }
    void SetWaterSpan(bool on);
    bool IsWaterSpan() const;
    void SetHumidityInterference(bool on);
    bool IsHumidityInterference() const;
    void SetSpanFilter(int filter) { row_.spanFilter = static_cast<std::int16_t>(filter); }
    int GetSpanFilter() const { return row_.spanFilter; }
    void SetCaliCross(bool on) { row_.caliCross = on ? 1 : 0; }
    bool GetCaliCross() const { return row_.caliCross != 0; }
    void SetCaliTwoPoint(bool on) { row_.caliTwoPoint = on ? 1 : 0; }
    bool GetCaliTwoPoint() const { return row_.caliTwoPoint != 0; }
    void SetCaliHighConc(bool on) { row_.caliHighConc = on ? 1 : 0; }
    bool GetCaliHighConc() const { return row_.caliHighConc != 0; }
    void SetFlushMode(bool on) { row_.flushMode = on ? 1 : 0; }
    bool IsFlushMode() const { return row_.flushMode != 0; }
    void SetChamberTime(int seconds) { row_.chamberTime = static_cast<std::uint8_t>(seconds); }
    int GetChamberTime() const { return row_.chamberTime; }
    void SetTubeTime(int seconds) { row_.tubeTime = static_cast<std::uint8_t>(seconds); }
    int GetTubeTime() const { return row_.tubeTime; }
    void SetActiveBank(int n, int bank);
    // The active bank 0-4 of gas filter n; NoBank for any other filter.
    int GetActiveBank(int n) const;
    void SetMeasTimeMode(int mode) { row_.measTimeMode = static_cast<std::uint8_t>(mode); }
    int GetMeasTimeMode() const { return row_.measTimeMode; }
    void SetMeasTimeIndex(int n, int index);
    int GetMeasTimeIndex(int n) const;
    // Seconds: 1, 5 or 20 in modes 0 to 2, else by the filter's index.
    float GetFilterIntegrationTime(int n) const;
    const CalibrationSequenceRow& Row() const { return row_; }
    const TaskGlobalRow& GlobalRow() const { return global_; }

    // Values in the units of the system settings (20 °C and the sequence's air pressure), stored
    // in ppm and kPa.
    void SetHumiSpan(float value);
    float GetHumiSpan() const;
    float GetHumiSpanIn(UnitCode unit) const;
    void SetConcSpanHigh(float value);
    float GetConcSpanHigh() const;
    void SetConcSpanLow(float value);
    float GetConcSpanLow() const;
    float GetConcSpanHighIn(UnitCode unit) const;
    float GetConcSpanLowIn(UnitCode unit) const;
    void SetAirPressure(float value); // in the pressure unit of the system settings
    float GetAirPressure(UnitCode unit) const;
    void SetTubeLength(float value); // in the length unit of the system settings
    float GetTubeLength() const;

    // Gases and filters of the connected monitor.
    bool IsFilterInstalled(int n) const;
    // Whether a sequence of this calibration mode measures filter n.
    bool IsFilterActive(int n) const;
    float GetFilterMolWeight(int n) const;
    // The channel label: "B: CO2", or the letter with the UA-number text; "W: Water Vapour",
    // "Temperature".
    std::string GetFilterGasLabel(int n) const;
    // "UA" and the connected monitor's UA number of filter n, "n/a" without one; "WF0815" for W.
    // Reads only: the task's stored UA numbers are written where a task is made (SetUaNumbers).
    std::string GetUaNumberText(int n) const;
    std::string GetBankGasName(int n, int bank) const;
    void SetTaskSerialNum(const std::string& serial) { global_.serialNumber = serial; }
    const std::string& GetTaskSerialNum() const { return global_.serialNumber; }
    void SetUaNumbers(const MonitorSetup& setup);

    // Task database. A missing task file throws COException ("Unable to open measurement task");
    // database errors are shown with their text and leave the values held. An active bank outside
    // 0-4 in the stored row is read as bank 0. The rows are read and written on the task
    // connection: saving and appending are each one change (TaskChange), a part of the change under
    // way (the measurement being stored) when there is one. Closing closes the task connection
    // too when no change is under way.
    void LoadTaskSequence();
    // The same, throwing the database exception instead of showing it.
    void OpenTaskSequence();
    void SaveSequence() override;
    void AppendSequence() override;
    // After a change that failed and was rolled back: the rows are read again, while the values
    // held stay those of the sequence as it was before the change (also what the database has
    // not taken yet: a later save stores it).
    void ReloadAfterFailedChange() override;
    void CloseTaskSequence();
    // The first sequence (lowest number) that stopped at or after the record's time.
    bool LoadSequenceAt(const MeasRecord& record);
    bool FindSequenceByTimes(std::time_t start, std::time_t stop);
    bool FindSequenceByNumbers(std::int32_t start, std::int32_t stop);
    // The n-th sequence (from 1) in number order; false for n below 1 or beyond the last.
    bool LoadSequenceByIndex(int n);
    // "(All)" and every sequence's name in number order but the last (the one not measured yet);
    // the last entry selected.
    static void FillSequenceCombo(QComboBox& combo);

    // Writes the settings into a monitor setup for the start of a calibration sequence.
    void FillMonitorSetup(MonitorSetup& setup) const;

private:
    // A span concentration between the gas unit of the system settings and ppm.
    float ConcentrationToPpm(float value) const;
    float ConcentrationFromPpm(float ppm) const;
    const GasMonitorModel* Monitor() const;
    // Opens the last [Sequence] row and the [Global] row on the task connection for editing;
    // throws CDBException.
    void OpenTaskRows();
    void CloseRecordsets();
    bool IsIdentified() const;
    // Runs a find: the filter and sort set, the rows read; the first is loaded.
    bool Find(const std::string& filter);
    void NormaliseActiveBanks();

    CalibrationSequenceRow row_;
    TaskGlobalRow global_;
    // The row as it was before an append that is not stored yet.
    std::optional<CalibrationSequenceRow> appendedFrom_;
    CORecCalibrationSequence sequenceSet_;
    CORecMeasGlobal globalSet_;
    const CalibrationMonitorSource* monitor_ = nullptr;
};
