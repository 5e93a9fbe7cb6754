#pragma once

#include "AlarmDefinition.h"
#include "AppendingSequence.h"
#include "MonitorSetup.h"
#include "SystemDatabase.h"
#include "TaskRecordsets.h"

#include <cstdint>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class MeasRecord;
class TaskChange;

// The open task's current measurement sequence: the last [Sequence] row (this recordset, bound to
// its own row), the task's [Global] row (monitor serial, optical-filter part numbers, frozen gas
// names and molecular weights) and the alarms of the sequence. The gas look-ups read the
// connected monitor's set-up (GetMonitorSetup).
class SequenceSettings : public CORecSequence, public AppendingSequence {
public:
    static constexpr int NoBank = 255;

    SequenceSettings();
    // Copies as AssignSequenceSettings; the copy is not connected to the database.
    SequenceSettings(const SequenceSettings& other);
    SequenceSettings& operator=(const SequenceSettings& other);

    // Copies the sequence number, name, start and stop, the part numbers, every settings column
    // and the alarms; not the serial number, the gas names or the molecular weights.
    void AssignSequenceSettings(const SequenceSettings& other);
    // Copies the sampling settings only (mode mask, interval, air pressure, averaging time, tube
    // length, flushing times, integration times, compensation and reserved flags).
    void CopySamplingSettings(const SequenceSettings& other);
    // Copies what the task keeps of its gases and monitor ([Global]: the serial number, the frozen
    // gas names and molecular weights), which AssignSequenceSettings leaves out; a copy that pages
    // show needs them for its locked filters.
    void CopyTaskGases(const SequenceSettings& other);
    // Takes what the user sets for a sequence (the sequence-settings sheet): the sampling
    // settings, the active filters and banks and the alarms.
    void TakeEnteredSettings(const SequenceSettings& entered);
    // While the sequence measured last waits to be closed, its stored settings stay as it was
    // measured with them: settings entered meanwhile belong to the next sequence, and are kept
    // here until the close appends that one with them.
    void KeepForNextSequence(const SequenceSettings& entered);
    // The settings kept for the next sequence, or nullptr.
    const SequenceSettings* NextSequenceSettings() const { return next_.get(); }

    // Plain fields.
    std::int32_t GetSequenceNumber() const override { return row_.numCount; }
    void SetSequenceName(const std::string& name) { row_.name = name; }
    const std::string& GetSequenceName() const { return row_.name; }
    void SetFirstMeasTime(std::time_t time) override { row_.startTime = time; }
    std::time_t GetFirstMeasTime() const { return row_.startTime; }
    void SetFirstMeasNo(std::int32_t number) override { row_.startNum = number; }
    std::int32_t GetFirstMeasNo() const { return row_.startNum; }
    void SetLastMeasTime(std::time_t time) override { row_.stopTime = time; }
    std::time_t GetLastMeasTime() const { return row_.stopTime; }
    void SetLastMeasNo(std::int32_t number) override { row_.stopNum = number; }
    std::int32_t GetLastMeasNo() const { return row_.stopNum; }
    void SetFilterGasName(int n, const std::string& name);
    void SetFilterMolWeight(int n, float value);
    void SetFilterActive(int n, bool on);
    bool IsFilterActive(int n) const;
    void SetActiveBank(int n, int bank);
    int GetActiveBank(int n) const;
    bool IsFilterLocked(int n) const;
    void SetMeasTimeIndex(int n, int index);
    int GetMeasTimeIndex(int n) const;
    void SetMeasTimeMode(int mode) { row_.measTimeMode = static_cast<std::uint8_t>(mode); }
    int GetMeasTimeMode() const { return row_.measTimeMode; }
    void EnableWaterCompensation(bool on);
    bool IsWaterCompensation() const;
    void EnableCrossCompensation(bool on);
    bool IsCrossCompensation() const;
    void EnableIntervalSampling(bool on);
    bool IsIntervalSampling() const;
    void EnableDisplayAveraging(bool on);
    bool IsDisplayAveraging() const;
    void EnableFixedTimeFlushing(bool on);
    bool IsFixedTimeFlushing() const;
    void SetSampleInterval(int minutes) { row_.sampleInterval = static_cast<std::uint8_t>(minutes); }
    int GetSampleInterval() const { return row_.sampleInterval; }
    void SetDisplayAveragingTime(int minutes) { row_.rollingAvg = minutes; }
    int GetDisplayAveragingTime() const { return row_.rollingAvg; }
    void SetChamberTime(int seconds) { row_.chamberTime = static_cast<std::uint8_t>(seconds); }
    int GetChamberTime() const { return row_.chamberTime; }
    void SetTubeTime(int seconds) { row_.tubeTime = static_cast<std::uint8_t>(seconds); }
    int GetTubeTime() const { return row_.tubeTime; }
    void SetTaskSerialNum(const std::string& serial) { global_.serialNumber = serial; }
    // The stored serial number, unchanged.
    const std::string& GetTaskSerialNum() const { return global_.serialNumber; }
    void SetOfflineSequence(bool on);
    bool IsOfflineSequence() const;
    const SequenceRow& Row() const { return row_; }
    const TaskGlobalRow& GlobalRow() const { return global_; }

    // Values in the current display units, stored in kPa and metres.
    void SetSequenceAirPressure(float value);
    float GetSequenceAirPressure() const;
    void SetSequenceTubeLength(float value);
    float GetSequenceTubeLength() const;

    // Gases against the monitor's current set-up.
    bool IsBankUsed(int n, int bank) const;
    bool IsFilterInstalled(int n) const;
    // A program without a monitor (presentation) knows the filters only from the task: a filter
    // counts as installed when it is locked (W too), and gas names and molecular weights come
    // only from the stored ones. Process-wide; off unless the program turns it on.
    static void SetStoredFiltersOnly(bool on);
    static bool IsStoredFiltersOnly();
    std::string GetBankGasName(int n, int bank) const;
    std::string GetFilterGasName(int n) const;
    float GetFilterMolWeight(int n) const;
    // A gas filter not locked yet first has its gas name and molecular weight frozen.
    void LockFilter(int n, bool on);
    // Seconds.
    float GetFilterIntegrationTime(int n) const;
    // Takes the serial number of the monitor's set-up and returns it.
    std::string TakeMonitorSerial();

    // The alarms of the sequence, in order.
    std::vector<AlarmDefinition>& Alarms() { return alarms_; }
    const std::vector<AlarmDefinition>& Alarms() const { return alarms_; }
    // While the monitor connection measures: every alarm is tested against the new measurement,
    // and each output whose request changed is switched (on while any alarm asks for it).
    void EvaluateAlarms(const MeasRecord& record, AlarmOutputs& outputs = GetAlarmOutputs());
    // Switches off every output that was on and clears the alarms' active flags; the latched
    // flags stay.
    void ResetAlarms(AlarmOutputs& outputs = GetAlarmOutputs());

    // Task database. A missing task file throws COException ("Unable to open measurement task");
    // database errors are shown with their text and leave the object as far as it got. Saving
    // (the row, the task's monitor and gases, the alarms) and appending are each one change
    // (TaskChange): stored whole or not at all.
    void LoadTaskSequence();
    // The same, throwing the database exception instead of showing it.
    void OpenTaskSequence();
    // Loads as OpenTaskSequence, for a look at the task's sequences (FindSequenceAt) that changes
    // nothing: on connections of its own and without edit mode, so that the task connection, on
    // which the current sequence and the measurement store write, stays as it is.
    void ReadTaskSequence();
    // After a change that failed and was rolled back: the rows are read again, so that the next
    // save writes the stored rows, while the values held stay those of the sequence as it was
    // before the change (also what the database has not taken yet: it is stored later).
    void ReloadAfterFailedChange() override;
    void SaveSequence() override;
    void AppendSequence() override;
    void CloseTaskSequence();
    // Makes the last sequence that started at or before the record's time current, with its
    // alarms; false when there is none. The filter and sort stay set. Throws CDBException.
    bool FindSequenceAt(const MeasRecord& record);

    // Writes the settings into a monitor set-up for a download.
    void FillMonitorSetup(MonitorSetup& setup) const;

private:
    // The monitor's bank, or nullptr for a filter or bank outside the set-up.
    static const FilterBank* MonitorBank(int n, int bank);
    // Makes the data source of the stored task; a missing task file throws COException and makes
    // none.
    static void RequireTaskFile();
    // Every sequence row of the task in order, bound to this object's row and global values.
    void BindTaskRows();
    // Opens the last [Sequence] row and the [Global] row for editing, and the alarms.
    void OpenTaskRows();
    void LoadAlarms();
    void SaveAlarms();

    SequenceRow row_;
    TaskGlobalRow global_;
    std::vector<AlarmDefinition> alarms_;
    CORecMeasGlobal globalSet_;
    CORecAlarm alarmSet_;
    // The sequence as it was before an append that is not stored yet.
    struct HeldSequence {
        SequenceRow row;
        std::vector<AlarmDefinition> alarms;
    };
    std::optional<HeldSequence> appendedFrom_;
    std::unique_ptr<SequenceSettings> next_;
};
