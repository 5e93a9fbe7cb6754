#include "SystemDatabase.h"

#include "COException.h"
#include "DataStringIds.h"
#include "DbException.h"
#include "MeasurementStore.h"
#include "Messages.h"
#include "NotificationHub.h"
#include "ProgramFolder.h"
#include "TaskChange.h"
#include "TaskNames.h"
#include "TaskRecordsets.h"
#include "TextTable.h"

namespace {

struct KindInfo {
    const char* description;
    const char* folder;
};

KindInfo InfoOfKind(int kind) {
    switch (kind) {
    case SystemDataSource:
        return {"TarnPC Software System Database", "data"};
    case MeasPrototypeDataSource:
        return {"TarnPC Software Measurement Database", "prototyp"};
    case CaliPrototypeDataSource:
        return {"TarnPC Software Calibration Database", "prototyp"};
    case MeasTaskDataSource:
        return {"TarnPC Software Measurement Database", "data"};
    case CaliTaskDataSource:
        return {"TarnPC Software Calibration Database", "data"};
    default:
        throw CDBException("Unknown data source kind " + std::to_string(kind));
    }
}

// The database name of a data source of the kind; task names are checked.
std::string DatabaseNameOfKind(const std::string& name, int kind) {
    switch (kind) {
    case SystemDataSource:
        return std::string(SystemDatabaseName);
    case MeasPrototypeDataSource:
        return std::string(MeasPrototypeName);
    case CaliPrototypeDataSource:
        return std::string(CaliPrototypeName);
    default:
        RequireTaskName(name);
        return name;
    }
}

// Removes a database file with its write-ahead log and its shared-memory index, as far as they
// exist.
void RemoveDatabaseFile(const std::filesystem::path& file) {
    std::error_code error;
    for (const char* part : {"", "-wal", "-shm"}) {
        std::filesystem::remove(file.string() + part, error);
    }
}

// Copies a database file with the changes still in its write-ahead log, replacing the target and
// whatever log the target had. A failed copy leaves no target behind and throws "Unable to copy
// file" with the system's reason ("No space left on device").
void CopyDatabaseFile(const std::filesystem::path& source, const std::filesystem::path& target) {
    std::error_code error;
    std::filesystem::create_directories(target.parent_path(), error);
    for (const char* log : {"-wal", "-shm"}) {
        std::filesystem::remove(target.string() + log, error);
    }
    error.clear();
    const auto overwrite = std::filesystem::copy_options::overwrite_existing;
    bool copied = std::filesystem::copy_file(source, target, overwrite, error) && !error;
    const std::filesystem::path sourceLog = source.string() + "-wal";
    if (copied && std::filesystem::exists(sourceLog, error)) {
        copied = std::filesystem::copy_file(sourceLog, target.string() + "-wal", overwrite, error) && !error;
    }
    if (!copied) {
        RemoveDatabaseFile(target);
        const std::string reason = error ? error.message() : std::string("the file was not copied");
        throw CDBException(LoadStringText(GetDataStringIds().unableToCopyFile) + ": " + reason);
    }
}

} // namespace

SystemDatabase::SystemDatabase() {
    global_.BindRecord(&settings_);
}

SystemDatabase::~SystemDatabase() = default;

const std::filesystem::path& SystemDatabase::GetBaseDirectory() {
    if (baseDirectory_.empty()) {
        baseDirectory_ = FindProgramFolder();
    }
    return baseDirectory_;
}

void SystemDatabase::SetBaseDirectory(std::filesystem::path folder) {
    baseDirectory_ = std::move(folder);
}

DataSourceInstaller& SystemDatabase::Installer() {
    if (!installer_) {
        installer_ = std::make_unique<DataSourceInstaller>();
    }
    return *installer_;
}

std::filesystem::path SystemDatabase::DatabaseFile(const std::string& name, int kind) {
    const std::string database = DatabaseNameOfKind(name, kind);
    const std::filesystem::path folder = GetBaseDirectory() / InfoOfKind(kind).folder;
    switch (kind) {
    case MeasPrototypeDataSource:
        return folder / "meas.db";
    case CaliPrototypeDataSource:
        return folder / "meascali.db";
    default:
        return folder / (database + ".db");
    }
}

void SystemDatabase::CreateDataSource(const std::string& name, int kind) {
    try {
        const std::string database = DatabaseNameOfKind(name, kind);
        Installer().AddOrUpdate(DataSourceName(database), InfoOfKind(kind).description,
                                DatabaseFile(name, kind).string());
    } catch (const CDBException&) {
        ShowMessage(GetDataStringIds().unableToCreateDataSource);
        throw;
    }
}

void SystemDatabase::UseCalibrationTasks() {
    taskList_.Close();
    taskList_.SetTable("[DBListCali]");
    calibrationTasks_ = true;
}

bool SystemDatabase::TaskDatabaseExists(const std::string& name) {
    std::error_code error;
    return std::filesystem::exists(DatabaseFile(name, MeasTaskDataSource), error);
}

bool SystemDatabase::TaskDescriptionExists(const std::string& description) {
    if (!taskList_.IsOpen()) {
        taskList_.Open(CRecordset::dynaset);
    }
    for (taskList_.MoveFirst(); !taskList_.IsEOF(); taskList_.MoveNext()) {
        if (taskList_.m_DBDesc == description) {
            return true;
        }
    }
    return false;
}

std::string SystemDatabase::CreateTaskDatabase(const std::string& description, const std::string& serial) {
    const std::string name = DeriveTaskName(
        description, [this](const std::string& candidate) { return TaskDatabaseExists(candidate); });
    SetTaskName(name);
    const int taskKind = TaskDataSourceKind();
    const std::filesystem::path target = DatabaseFile(name, taskKind);
    try {
        CreateDataSource(name, taskKind);
        const int prototypeKind = calibrationTasks_ ? CaliPrototypeDataSource : MeasPrototypeDataSource;
        CopyDatabaseFile(DatabaseFile({}, prototypeKind), target);
        RegisterTask(name, description, serial);
    } catch (const CException&) {
        // Neither its file nor its data source outlives a task that was not made.
        RemoveDatabaseFile(target);
        RemoveTaskDataSource(name);
        throw;
    }
    return name;
}

void SystemDatabase::CreateStoredTaskDataSource(const std::string& name) {
    if (!TaskDatabaseExists(name)) {
        throw COException(GetDataStringIds().unableToOpenMeasurementTask);
    }
    CreateDataSource(name, TaskDataSourceKind());
}

int SystemDatabase::TaskDataSourceKind() const {
    return calibrationTasks_ ? CaliTaskDataSource : MeasTaskDataSource;
}

void SystemDatabase::RemoveTaskDataSource(const std::string& name) {
    try {
        Installer().Remove(DataSourceName(name));
    } catch (const CDBException&) {
        // An entry that cannot be removed names a file that is gone: opening it fails.
    }
}

void SystemDatabase::DiscardCreatedTask(const std::string& name) {
    if (taskName_ == name) {
        SetTaskName({});
    } else if (taskConnectionName_ == name) {
        CloseTaskConnection();
    }
    const std::filesystem::path file = DatabaseFile(name, TaskDataSourceKind());
    // With its connection closed, the lock's descriptor of the file goes with the file (an open
    // descriptor would keep the removed file's room taken).
    if (taskLock_.IsOn(file)) {
        taskLock_.Release();
    }
    // The file goes first: on a full disk that makes the room the list's change needs.
    RemoveDatabaseFile(file);
    RemoveTaskDataSource(name);
    try {
        if (!taskList_.IsOpen()) {
            taskList_.Open(CRecordset::dynaset);
        }
        // The row registered last; an older row of the same name is another task's.
        for (taskList_.MoveLast(); !taskList_.IsBOF() && !taskList_.IsEOF(); taskList_.MovePrev()) {
            if (taskList_.m_DBName == name) {
                taskList_.Delete();
                break;
            }
        }
    } catch (const CException&) {
        // The row stays without its file: opening the task says that it is missing.
    }
}

void SystemDatabase::RegisterTask(const std::string& name, const std::string& description,
                                  const std::string& serial) {
    if (!taskList_.IsOpen()) {
        taskList_.Open(CRecordset::dynaset);
    }
    taskList_.AddNew();
    taskList_.m_DBDesc = description;
    taskList_.m_DBName = name;
    taskList_.m_DBSerial = serial;
    taskList_.Update();
}

std::vector<TaskListEntry> SystemDatabase::ReadTaskList(const std::string& serial, bool offline) {
    if (!taskList_.IsOpen()) {
        taskList_.Open(CRecordset::dynaset);
    }
    std::vector<TaskListEntry> tasks;
    for (taskList_.MoveFirst(); !taskList_.IsEOF(); taskList_.MoveNext()) {
        if (!IsTaskDatabaseName(taskList_.m_DBName)) {
            continue;
        }
        if (!offline && taskList_.m_DBSerial != serial) {
            continue;
        }
        tasks.push_back({taskList_.m_DBDesc, taskList_.m_DBName, taskList_.m_DBSerial});
    }
    return tasks;
}

bool SystemDatabase::OpenSystemDatabase() {
    CreateDataSource(std::string(SystemDatabaseName), SystemDataSource);
    try {
        taskList_.Open(CRecordset::dynaset);
        global_.BindRecord(&settings_);
        global_.Open(CRecordset::dynaset);
        global_.Edit();
        settings_.font.faceName = global_.m_FontFaceName.substr(0, MaxFaceName);
        return true;
    } catch (const CException&) {
        return false;
    }
}

void SystemDatabase::CloseSystemDatabase() {
    global_.Close();
    taskList_.Close();
}

void SystemDatabase::SaveGlobalSettings() {
    try {
        global_.m_FontFaceName = settings_.font.faceName;
        global_.Update();
        global_.Edit();
    } catch (const CException& e) {
        ShowExceptionMessage(e);
    }
}

void SystemDatabase::SetTaskName(const std::string& name) {
    if (!name.empty()) {
        RequireTaskName(name);
    }
    if (name != taskConnectionName_) {
        CloseTaskConnection();
    }
    taskName_ = name;
}

void SystemDatabase::SetComPortIndex(int index) {
    settings_.comPort = static_cast<std::uint8_t>(index);
    if (comPortListener_) {
        comPortListener_(index);
    }
}

std::shared_ptr<CDatabase> SystemDatabase::TaskConnection() {
    if (taskConnection_ && taskConnection_->IsOpen() && taskConnectionName_ == taskName_) {
        return taskConnection_;
    }
    CloseTaskConnection();
    RequireTaskName(taskName_);
    auto connection = std::make_shared<CDatabase>();
    connection->Open(ConnectString(taskName_));
    taskConnection_ = std::move(connection);
    taskConnectionName_ = taskName_;
    return taskConnection_;
}

void SystemDatabase::CloseTaskConnection() {
    if (taskConnection_) {
        taskConnection_->Close();
    }
    taskConnection_.reset();
    taskConnectionName_.clear();
}

LogFont SystemDatabase::GetSmallFont() const {
    LogFont font = settings_.font;
    font.height = font.height * 2 / 3;
    font.width = font.width * 2 / 3;
    return font;
}

LogFont SystemDatabase::GetPrintFont() const {
    LogFont font = settings_.font;
    font.height *= 3;
    font.width *= 3;
    return font;
}

void SystemDatabase::SetNormTemperature(float value) {
    switch (settings_.temperatureUnit) {
    case 0: // K
        settings_.normTemperature = value - 273.15f;
        break;
    case 2: // degrees Fahrenheit
        settings_.normTemperature = (value - 32.0f) * 5.0f / 9.0f;
        break;
    default:
        settings_.normTemperature = value;
        break;
    }
}

bool SystemDatabase::CloseInterruptedSequence(SequenceRepairTarget& sequence) {
    repairFailure_.clear();
    try {
        // The events, the closed sequence and the next one: one change, so that a repair broken
        // off is done again in full at the next open.
        TaskChange change("closing the interrupted sequence");
        const DataStringIds& ids = GetDataStringIds();
        RepairInterruptedSequence(sequence, ids.measurementTaskStopped, ids.measurementTaskStarted);
        if (change.Commit()) {
            return true;
        }
        repairFailure_ = change.FailureText();
    } catch (const CException& e) {
        repairFailure_ = "closing the interrupted sequence: " + e.GetErrorMessage();
    }
    return false;
}

void SystemDatabase::SetTaskOpen(bool open) {
    if (open) {
        GetNotificationHub().Post(NotifyTaskChanged);
    } else if (taskOpen_) {
        GetMeasurementStore().DiscardWaiting();
    }
    if (open && !taskName_.empty()) {
        LockTaskFile();
    } else {
        taskLock_.Unlock();
    }
    taskOpen_ = open;
}

bool SystemDatabase::LockTaskFile() {
    const std::filesystem::path file = DatabaseFile(taskName_, MeasTaskDataSource);
    // The lock's descriptor of the task's file stays open for as long as the task's connections may
    // be: closing it would end their own locks on the file too, so that another program reading the
    // task could take it for unused and remove its write-ahead log while this one writes. Closing
    // the task only gives the lock up (the current sequence stays on its connection until another
    // task is opened); the descriptor goes when another task's file is locked, whose name closed
    // the connection.
    if (taskLock_.IsOn(file)) {
        return taskLock_.Lock(TaskFileLock::Mode::Shared);
    }
    taskLock_ = TaskFileLock(file, TaskFileLock::Mode::Shared);
    // A missing file is held by no one: opening the task says that it is missing.
    std::error_code error;
    return taskLock_.Held() || !std::filesystem::exists(file, error);
}

bool SystemDatabase::LockTaskForWriting() {
    const std::filesystem::path file = DatabaseFile(taskName_, MeasTaskDataSource);
    if (!taskLock_.IsOn(file)) {
        // A missing file is written by no one: opening the task says that it is missing.
        std::error_code error;
        return !std::filesystem::exists(file, error);
    }
    return taskLock_.LockForWriting();
}

SystemDatabase& GetSystemDatabase() {
    static SystemDatabase database;
    return database;
}
