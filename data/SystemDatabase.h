#pragma once

#include "DataSourceInstaller.h"
#include "DbException.h"
#include "FileIdentity.h"
#include "SequenceRepair.h"
#include "SystemRecordsets.h"
#include "TaskFileLock.h"
#include "TaskListChange.h"
#include "Units.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// The kinds of data source the programs make.
enum DataSourceKind {
    SystemDataSource = 0,        // "SYSTEM" in data/
    MeasPrototypeDataSource = 1, // "MEAS", the measurement prototype in prototyp/
    CaliPrototypeDataSource = 2, // "MEASCALI", the calibration prototype in prototyp/
    MeasTaskDataSource = 3,      // a measurement task in data/
    CaliTaskDataSource = 4,      // a calibration task in data/
};

class TaskChange;

// The open task's file went while the task was open (removed, moved away or replaced by another
// file): nothing more is written into it or read from it.
class TaskFileLost : public CDBException {
public:
    using CDBException::CDBException;
};

// The system database and the state of the open task: the program folder, the data sources,
// task creation and registration, the task list and the global settings ([Global] kept in edit
// mode while the system database is open).
class SystemDatabase {
public:
    SystemDatabase();
    ~SystemDatabase();
    SystemDatabase(const SystemDatabase&) = delete;
    SystemDatabase& operator=(const SystemDatabase&) = delete;

    // The program folder, found on first use (TARNPC_HOME, else the executable's folder).
    const std::filesystem::path& GetBaseDirectory();
    // Uses another program folder (tests, and programs started in a given folder).
    void SetBaseDirectory(std::filesystem::path folder);

    // Creates or refreshes the data source of the kind. A task kind takes the task's name, which
    // must be eight capital letters. On failure shows "Unable to create datasource" and throws.
    void CreateDataSource(const std::string& name, int kind);
    // The database file of a data source of the kind.
    std::filesystem::path DatabaseFile(const std::string& name, int kind);

    // The calibration program's tasks: listed in [DBListCali] (never [DBList]), made from the
    // calibration prototype, reached through calibration data sources.
    void UseCalibrationTasks();
    bool UsesCalibrationTasks() const { return calibrationTasks_; }

    bool TaskDatabaseExists(const std::string& name);
    // Whether a task of the program's kind has the description, as the stored list says now.
    bool TaskDescriptionExists(const std::string& description);
    // The task list of the program's kind (MeasurementTaskList or CalibrationTaskList).
    const char* TaskListTable() const;
    // The first steps of a new task inside the change of the task list: refuses a description
    // that a task of the program's kind has ("Task already exists", COException), chooses the
    // task's name (ChooseFreeTaskName: no row of either list, file or data source uses it) and
    // adds the task's row. The row is stored only when the change commits, once the task is whole.
    std::string ListNewTask(TaskListChange& change, const std::string& description,
                            const std::string& serial);
    // Makes the files of a new task: its data source, then its database copied from the prototype.
    // A disk without room for the task's file and its first sequence throws the system's reason
    // with the file ("...: No space left on device") before anything is made; a copy that fails
    // throws "Unable to copy file" with the system's reason. When a step fails, nothing of it is
    // left.
    void MakeTaskFiles(const std::string& name);
    // Throws unless the current task's database keeps its changes in a write-ahead log, as every
    // task does.
    void RequireWriteAheadLog();
    // Takes a new task back whose row was not stored: its file, its data source and its locks go,
    // and it is no longer the current task.
    void TakeBackNewTask(const std::string& name);
    // Makes a new measurement task for the description and the monitor's serial number, whole, as
    // one change (see CreateWholeTask, which also makes the task hold what it has to): its row,
    // data source and file; the name becomes the current task name. When a step fails, nothing of
    // the task is kept and the exception goes on.
    std::string CreateTaskDatabase(const std::string& description, const std::string& serial);
    // Makes or refreshes the data source of a stored task of the program's kind. A task whose file
    // is missing (Steward deleted it) gets none: throws "Unable to open measurement task".
    void CreateStoredTaskDataSource(const std::string& name);
    // Takes back a stored task that could not be used (what had to follow its creation failed):
    // its row of the task list, its file and its data source go, and it is no longer the current
    // task. The row goes first: a row that cannot be removed keeps the task whole as it is.
    void DiscardCreatedTask(const std::string& name, const std::string& description);
    void RegisterTask(const std::string& name, const std::string& description, const std::string& serial);
    // The tasks of the list in its order, as it is stored now: all when offline, else those of the
    // serial number. Rows whose name is not a task name are left out (they could never be opened).
    std::vector<TaskListEntry> ReadTaskList(const std::string& serial, bool offline);
    // Removes what creations and deletions of tasks that were killed midway left in the data
    // folder: a task database that neither list names, that no restore is at work on and no
    // program has open goes with its data source. Quiet: what cannot be removed stays.
    void RemoveUnlistedTaskFiles();

    // Makes the system data source, reads the task list, opens the global settings (kept in edit
    // mode) and removes what tasks made or deleted midway left (RemoveUnlistedTaskFiles). A
    // database exception while opening gives false; a data source that cannot be made throws.
    bool OpenSystemDatabase();
    void CloseSystemDatabase();
    // Writes the global settings that this program changed since it last read or wrote them onto
    // the stored row, as one change, so that another program's changes of the other settings
    // stay; the row is kept in edit mode. A database exception is shown.
    void SaveGlobalSettings();
    // Reads the stored global settings again (a dialog on them shows what is stored); a setting
    // this program changed and did not save yet stays. True when a setting changed.
    bool ReloadGlobalSettings();

    // The current task; a name must be a task name (or empty for none).
    void SetTaskName(const std::string& name);
    const std::string& GetTaskName() const { return taskName_; }
    void SetTaskDescription(const std::string& description) { taskDescription_ = description; }
    const std::string& GetTaskDescription() const { return taskDescription_; }
    // The connection of the current task that the measurement store, the current sequence and
    // the event writes share, so that one logical change is one transaction (TaskChange). Opened
    // on first use for the current task; another task name closes it. Throws CDBException. The
    // file it opened stays the task's file: once the task's name names another file or none, or
    // the file's write-ahead log was removed or replaced, the connection is closed and
    // TaskFileLost thrown, now and at every later use.
    std::shared_ptr<CDatabase> TaskConnection();
    // Closes the task connection (a change under way is rolled back).
    void CloseTaskConnection();
    // Why the task's file can no longer be used (empty while it can), as TaskConnection or
    // CheckTaskFile found it; forgotten when a task is named again.
    const std::string& LostTaskFile() const { return lostTaskFile_; }
    // Whether the task connection's file is still the one at the task's name (true without a
    // connection); when it is not, as TaskConnection, the connection is closed and LostTaskFile
    // says why.
    bool CheckTaskFile();
    // Whether a failed read of the task's measurements is to be shown: only the first since a read
    // last went through (or since a task was named), so that a failure that every window meets at
    // every new measurement is said once.
    bool FirstReadFailure() { return !std::exchange(readFailureShown_, true); }
    void NoteReadWentThrough() { readFailureShown_ = false; }
    // The innermost change of the task under way (TaskChange), or nullptr.
    TaskChange* ActiveTaskChange() const { return activeChange_; }
    void SetActiveTaskChange(TaskChange* change) { activeChange_ = change; }

    // Opening the task first tells the notification hub (code 0) and holds the task file's shared
    // lock while the task is open, so that Steward leaves the task alone; closing gives it up, with
    // the writer's lock (LockTaskForWriting), after the measurement store has said how many
    // measurements it could not store are lost. Closing also closes the task connection, so that
    // its write-ahead log goes into the file; the lock's descriptor of the file stays open while
    // another connection of the program has the file open (the task's windows, which close after
    // the task), so that those keep their own locks on the file, and goes once none has.
    void SetTaskOpen(bool open);
    // Takes the shared lock on the current task's file before anything of the task is read or
    // written; false while Steward holds the task to delete or replace it (a missing file is held
    // by no one). The lock is kept as SetTaskOpen keeps it.
    bool LockTaskFile();
    // After LockTaskFile, in a program that writes into the task (measures or uploads into it):
    // takes the writer's lock on the task's file, so that no second program measures or uploads
    // into it meanwhile; false while another program holds it (a missing file is held by no one).
    // Kept until the task is closed (SetTaskOpen(false)) or UnlockTaskForWriting.
    bool LockTaskForWriting();
    // Gives the writer's lock up; the task stays open.
    void UnlockTaskForWriting() { taskLock_.UnlockForWriting(); }
    bool IsTaskOpen() const { return taskOpen_; }

    // Global settings.
    void SetLogFont(const LogFont& font) { settings_.font = font; }
    const LogFont& GetFont() const { return settings_.font; }
    LogFont GetSmallFont() const;
    LogFont GetPrintFont() const;
    int GetComPortIndex() const { return settings_.comPort; }
    // Stores the index and hands it at once to the serial link's settings (the port listener), so
    // the link's next open uses that port.
    void SetComPortIndex(int index);
    // Where a new COM port index goes: the monitor connection installs its serial link here and
    // removes it (with an empty listener) when it ends.
    void SetComPortListener(std::function<void(int)> listener) { comPortListener_ = std::move(listener); }
    int GetHumidityUnit() const { return settings_.humidityUnit; }
    void SetHumidityUnit(int unit) { settings_.humidityUnit = static_cast<std::uint8_t>(unit); }
    int GetPressureUnit() const { return settings_.pressureUnit; }
    void SetPressureUnit(int unit) { settings_.pressureUnit = static_cast<std::uint8_t>(unit); }
    int GetTemperatureUnit() const { return settings_.temperatureUnit; }
    void SetTemperatureUnit(int unit) { settings_.temperatureUnit = static_cast<std::uint8_t>(unit); }
    int GetGasConcUnit() const { return settings_.gasConcUnit; }
    void SetGasConcUnit(int unit) { settings_.gasConcUnit = static_cast<std::uint8_t>(unit); }
    int GetLengthUnit() const { return settings_.lengthUnit; }
    void SetLengthUnit(int unit) { settings_.lengthUnit = static_cast<std::uint8_t>(unit); }
    // The names of the current units; the dew point is named with the temperature unit.
    std::string GetHumidityUnitName() const {
        return HumidityUnitName(settings_.humidityUnit, settings_.temperatureUnit);
    }
    std::string GetPressureUnitName() const { return PressureUnitName(settings_.pressureUnit); }
    std::string GetGasConcUnitName() const { return GasUnitName(settings_.gasConcUnit); }
    std::string GetLengthUnitName() const { return LengthUnitName(settings_.lengthUnit); }
    // The value in the current temperature unit, stored in degrees Celsius.
    void SetNormTemperature(float value);
    float GetNormTemperatureCelsius() const { return settings_.normTemperature; }
    const GlobalSettings& GetGlobalSettings() const { return settings_; }

    // The repair of a task whose last sequence was measured and never closed
    // (RepairInterruptedSequence), as one change. False on a database exception; nothing of the
    // repair is then stored, and RepairFailureText says what failed.
    bool CloseInterruptedSequence(SequenceRepairTarget& sequence);
    const std::string& RepairFailureText() const { return repairFailure_; }

private:
    // Makes the data source of the system database, a prototype or a task of the program's kind
    // again when the data-source file lost it and the database is there (a connection found it
    // missing, CDatabase::SetDataSourceRestorer); the driver attributes of a connection to the
    // database when it was made, else empty.
    std::string RestoreDataSource(const std::string& dataSource);
    DataSourceInstaller& Installer();
    int TaskDataSourceKind() const;
    // Reads the stored row into the settings and lays the changes of this program since the
    // last read or write over it.
    void ReadStoredSettings();
    // Removes the data source of a task that is not kept, as far as the installer can.
    void RemoveTaskDataSource(const std::string& name);
    // Closes the lock's descriptor of a closed task's file once no connection of the program has
    // the file open: tried again for a while, as the task's windows close after the task.
    void ReleaseClosedTaskFile(int triesLeft);

    std::string taskName_;
    CORecGlobal global_;
    bool taskOpen_ = false;
    bool calibrationTasks_ = false;
    std::filesystem::path baseDirectory_;
    GlobalSettings settings_;
    GlobalSettings stored_; // as last read from or written into the database
    std::string taskDescription_;
    std::unique_ptr<DataSourceInstaller> installer_;
    TaskFileLock taskLock_;
    std::function<void(int)> comPortListener_;
    std::shared_ptr<CDatabase> taskConnection_;
    std::string taskConnectionName_;
    FileIdentity taskFile_; // the file the task connection opened
    FileIdentity taskLog_;  // and its write-ahead log
    std::string lostTaskFile_;
    bool readFailureShown_ = false;
    TaskChange* activeChange_ = nullptr;
    std::string repairFailure_;
};

// The one system database object of the program.
SystemDatabase& GetSystemDatabase();
