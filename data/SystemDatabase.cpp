#include "SystemDatabase.h"

#include "COException.h"
#include "DataStringIds.h"
#include "DbException.h"
#include "DiskRoom.h"
#include "KillPoint.h"
#include "MeasurementStore.h"
#include "Messages.h"
#include "NotificationHub.h"
#include "OdbcStatement.h"
#include "ProgramFolder.h"
#include "TaskChange.h"
#include "TaskFiles.h"
#include "TaskNames.h"
#include "TaskRecordsets.h"
#include "TextTable.h"
#include "UnlistedTasks.h"

#include <system_error>

#include <QCoreApplication>
#include <QTimer>
#include <chrono>

namespace {

// How long a closed task's file lock waits for the task's windows to close their connections.
constexpr std::chrono::milliseconds ReleaseCheckPeriod{50};
constexpr int ReleaseChecks = 200;

// Why a task's file that went can no longer be used.
std::string LostFileText(FileIdentity::Standing standing, const std::filesystem::path& file) {
    return standing == FileIdentity::Standing::Gone
               ? "the task's file " + file.string() +
                     " is gone: it was removed or moved away while the task was open"
               : "the task's file " + file.string() + " was replaced by another file while the task was open";
}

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
    RemoveTaskDatabaseFiles(file, error);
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
        // A file system that ran full may say so only as an input/output error.
        std::string reason = error ? error.message() : std::string("the file was not copied");
        if (NoRoomForNewFiles(target.parent_path())) {
            reason = std::generic_category().message(ENOSPC);
        }
        throw CDBException(LoadStringText(GetDataStringIds().unableToCopyFile) + ": " + reason);
    }
}

// What the program changed of the settings since base, laid over stored: the font is one setting.
void LayChangesOver(const GlobalSettings& base, const GlobalSettings& changed, GlobalSettings& stored) {
    const auto take = [](const auto& before, const auto& after, auto& target) {
        if (!(before == after)) {
            target = after;
        }
    };
    take(base.comPort, changed.comPort, stored.comPort);
    take(base.font, changed.font, stored.font);
    take(base.humidityUnit, changed.humidityUnit, stored.humidityUnit);
    take(base.pressureUnit, changed.pressureUnit, stored.pressureUnit);
    take(base.temperatureUnit, changed.temperatureUnit, stored.temperatureUnit);
    take(base.gasConcUnit, changed.gasConcUnit, stored.gasConcUnit);
    take(base.lengthUnit, changed.lengthUnit, stored.lengthUnit);
    take(base.normTemperature, changed.normTemperature, stored.normTemperature);
}

} // namespace

SystemDatabase::SystemDatabase() {
    global_.BindRecord(&settings_);
    CDatabase::SetDataSourceRestorer(
        [this](const std::string& dataSource) { return RestoreDataSource(dataSource); });
}

SystemDatabase::~SystemDatabase() {
    CDatabase::SetDataSourceRestorer({});
}

std::string SystemDatabase::RestoreDataSource(const std::string& dataSource) {
    if (!dataSource.starts_with(DataSourcePrefix)) {
        return {};
    }
    const std::string database = dataSource.substr(DataSourcePrefix.size());
    int kind = TaskDataSourceKind();
    if (database == SystemDatabaseName) {
        kind = SystemDataSource;
    } else if (database == MeasPrototypeName) {
        kind = MeasPrototypeDataSource;
    } else if (database == CaliPrototypeName) {
        kind = CaliPrototypeDataSource;
    } else if (!IsTaskDatabaseName(database)) {
        return {};
    }
    // Only the data source of a database that is there: a task deleted meanwhile gets none. A
    // path that the connection's attributes cannot hold is not taken.
    const std::filesystem::path file = DatabaseFile(database, kind);
    std::error_code error;
    if (!std::filesystem::exists(file, error) || file.string().find(';') != std::string::npos) {
        return {};
    }
    try {
        Installer().AddOrUpdate(dataSource, InfoOfKind(kind).description, file.string());
    } catch (const CDBException&) {
        return {};
    }
    return "DRIVER=" + std::string(DataSourceInstaller::SqliteDriver) + ";Database=" + file.string();
}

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
        installer_->SetStepHook(KillPoint);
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
    calibrationTasks_ = true;
}

const char* SystemDatabase::TaskListTable() const {
    return calibrationTasks_ ? CalibrationTaskList : MeasurementTaskList;
}

bool SystemDatabase::TaskDatabaseExists(const std::string& name) {
    std::error_code error;
    return std::filesystem::exists(DatabaseFile(name, MeasTaskDataSource), error);
}

bool SystemDatabase::TaskDescriptionExists(const std::string& description) {
    for (const TaskListEntry& task : ReadStoredTaskList(TaskListTable())) {
        if (task.description == description) {
            return true;
        }
    }
    return false;
}

std::string SystemDatabase::ListNewTask(TaskListChange& change, const std::string& description,
                                        const std::string& serial) {
    if (change.HasDescription(TaskListTable(), description)) {
        throw COException(GetDataStringIds().taskExists);
    }
    const std::string name = ChooseFreeTaskName(description, change.ListedNames(), Installer().Names(),
                                                GetBaseDirectory() / "data");
    change.Add(TaskListTable(), name, description, serial);
    return name;
}

void SystemDatabase::MakeTaskFiles(const std::string& name) {
    const int taskKind = TaskDataSourceKind();
    const std::filesystem::path target = DatabaseFile(name, taskKind);
    const std::filesystem::path prototype =
        DatabaseFile({}, calibrationTasks_ ? CaliPrototypeDataSource : MeasPrototypeDataSource);
    std::error_code error;
    const auto prototypeBytes = std::filesystem::file_size(prototype, error);
    if (!error && !RoomForNewTask(target.parent_path(), prototypeBytes)) {
        throw CDBException(DiskFullText(target));
    }
    try {
        CreateDataSource(name, taskKind);
        KillPoint("task-source");
        CopyDatabaseFile(prototype, target);
    } catch (const CException&) {
        // Neither its file nor its data source outlives a task that was not made.
        RemoveDatabaseFile(target);
        RemoveTaskDataSource(name);
        throw;
    }
}

void SystemDatabase::RequireWriteAheadLog() {
    OdbcStatement statement(TaskConnection()->Handle());
    statement.Execute("PRAGMA journal_mode");
    const std::string mode = statement.Fetch() ? statement.GetText(1) : std::string();
    if (mode != "wal") {
        throw CDBException(DatabaseFile(taskName_, TaskDataSourceKind()).string() +
                           ": the database keeps no write-ahead log (journal mode " + mode + ")");
    }
}

void SystemDatabase::TakeBackNewTask(const std::string& name) {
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
    RemoveDatabaseFile(file);
    RemoveTaskDataSource(name);
}

std::string SystemDatabase::CreateTaskDatabase(const std::string& description, const std::string& serial) {
    TaskListChange change;
    const std::string name = ListNewTask(change, description, serial);
    try {
        MakeTaskFiles(name);
        SetTaskName(name);
        change.Commit();
    } catch (const CException&) {
        TakeBackNewTask(name);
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
        // An entry that cannot be removed names a file that is gone: opening it fails, and the
        // name stays taken.
    }
}

void SystemDatabase::DiscardCreatedTask(const std::string& name, const std::string& description) {
    if (taskName_ == name) {
        SetTaskName({});
    } else if (taskConnectionName_ == name) {
        CloseTaskConnection();
    }
    try {
        TaskListChange change;
        change.Delete(TaskListTable(), name, description);
        change.Commit();
    } catch (const CException&) {
        return; // still listed: the task stays as it is, whole and empty
    }
    TakeBackNewTask(name);
}

void SystemDatabase::RegisterTask(const std::string& name, const std::string& description,
                                  const std::string& serial) {
    TaskListChange change;
    change.Add(TaskListTable(), name, description, serial);
    change.Commit();
}

std::vector<TaskListEntry> SystemDatabase::ReadTaskList(const std::string& serial, bool offline) {
    std::vector<TaskListEntry> tasks;
    for (TaskListEntry& task : ReadStoredTaskList(TaskListTable())) {
        if (!IsTaskDatabaseName(task.name)) {
            continue;
        }
        if (!offline && task.serial != serial) {
            continue;
        }
        tasks.push_back(std::move(task));
    }
    return tasks;
}

void SystemDatabase::RemoveUnlistedTaskFiles() {
    ::RemoveUnlistedTaskFiles(GetBaseDirectory() / "data",
                              [this](const std::string& name) { RemoveTaskDataSource(name); });
}

bool SystemDatabase::OpenSystemDatabase() {
    CreateDataSource(std::string(SystemDatabaseName), SystemDataSource);
    try {
        ReadStoredTaskList(TaskListTable()); // the list can be read
        global_.BindRecord(&settings_);
        global_.Open(CRecordset::dynaset);
        global_.Edit();
        settings_.font.faceName = global_.m_FontFaceName.substr(0, MaxFaceName);
        stored_ = settings_;
    } catch (const CException&) {
        return false;
    }
    RemoveUnlistedTaskFiles();
    return true;
}

void SystemDatabase::CloseSystemDatabase() {
    global_.Close();
}

void SystemDatabase::ReadStoredSettings() {
    const GlobalSettings mine = settings_;
    global_.Requery(); // the stored row into the settings
    settings_.font.faceName = global_.m_FontFaceName.substr(0, MaxFaceName);
    const GlobalSettings fresh = settings_;
    LayChangesOver(stored_, mine, settings_);
    stored_ = fresh;
}

void SystemDatabase::SaveGlobalSettings() {
    const GlobalSettings mine = settings_;
    const GlobalSettings base = stored_;
    try {
        // The stored row is read and written in one change: no other program's change comes
        // between.
        TransactionScope change(global_.Database());
        ReadStoredSettings();
        global_.m_FontFaceName = settings_.font.faceName;
        global_.Edit();
        global_.Update();
        change.Commit();
        stored_ = settings_;
        global_.Edit();
    } catch (const CException& e) {
        // What the user chose stays in the program; the next save tries it again.
        settings_ = mine;
        stored_ = base;
        ShowExceptionMessage(e);
    }
    if (settings_.comPort != mine.comPort && comPortListener_) {
        comPortListener_(settings_.comPort);
    }
}

bool SystemDatabase::ReloadGlobalSettings() {
    if (!global_.IsOpen()) {
        return false;
    }
    const GlobalSettings before = settings_;
    const GlobalSettings base = stored_;
    try {
        ReadStoredSettings();
        global_.Edit();
    } catch (const CException& e) {
        settings_ = before;
        stored_ = base;
        ShowExceptionMessage(e);
        return false;
    }
    if (settings_.comPort != before.comPort && comPortListener_) {
        comPortListener_(settings_.comPort);
    }
    return !(settings_ == before);
}

void SystemDatabase::SetTaskName(const std::string& name) {
    if (!name.empty()) {
        RequireTaskName(name);
    }
    if (name != taskConnectionName_) {
        CloseTaskConnection();
    }
    taskName_ = name;
    lostTaskFile_.clear();
    readFailureShown_ = false;
}

void SystemDatabase::SetComPortIndex(int index) {
    settings_.comPort = static_cast<std::uint8_t>(index);
    if (comPortListener_) {
        comPortListener_(index);
    }
}

std::shared_ptr<CDatabase> SystemDatabase::TaskConnection() {
    // Looked at as a change begins (or outside one): its parts use the file it began on.
    if (!lostTaskFile_.empty() || (activeChange_ == nullptr && !CheckTaskFile())) {
        throw TaskFileLost(lostTaskFile_);
    }
    if (taskConnection_ && taskConnection_->IsOpen() && taskConnectionName_ == taskName_) {
        return taskConnection_;
    }
    CloseTaskConnection();
    RequireTaskName(taskName_);
    const std::filesystem::path file = DatabaseFile(taskName_, TaskDataSourceKind());
    if (taskOpen_ && taskLock_.HasDescriptor() && !taskLock_.IsOn(file)) {
        // Opened again while the task is open, the connection takes only the file locked at its open.
        std::error_code error;
        lostTaskFile_ = LostFileText(std::filesystem::exists(file, error) ? FileIdentity::Standing::Replaced
                                                                          : FileIdentity::Standing::Gone,
                                     file);
        throw TaskFileLost(lostTaskFile_);
    }
    auto connection = std::make_shared<CDatabase>();
    connection->Open(ConnectString(taskName_));
    taskConnection_ = std::move(connection);
    taskConnectionName_ = taskName_;
    taskFile_ = FileIdentity(file);
    taskLog_ = FileIdentity(file.string() + "-wal");
    return taskConnection_;
}

bool SystemDatabase::CheckTaskFile() {
    if (!lostTaskFile_.empty()) {
        return false;
    }
    if (!taskConnection_ || !taskConnection_->IsOpen() || taskConnectionName_ != taskName_) {
        return true;
    }
    const std::filesystem::path path = taskFile_.Path();
    const FileIdentity::Standing file = taskFile_.Check();
    // The write-ahead log stays while the connection is open: SQLite removes it only as the last
    // connection to the file closes. It is taken once it is there.
    if (!taskLog_.IsTaken()) {
        taskLog_ = FileIdentity(path.string() + "-wal");
    }
    const FileIdentity::Standing log = taskLog_.Check();
    using enum FileIdentity::Standing;
    if (file == Same && log == Same) {
        return true;
    }
    lostTaskFile_ = file != Same ? LostFileText(file, path)
                                 : "the task's write-ahead log " + taskLog_.Path().string() +
                                       " was removed or replaced while the task was open";
    // Nothing more goes into the file the connection has open. What it stored goes from the log
    // it has open into that file (a file moved away then holds it). Once the file moved, SQLite
    // keeps the log and its shared memory under the name, so they go: a file that has or takes the
    // name later would take them as its own. A file put in its place that another program has open
    // keeps them.
    try {
        taskConnection_->Checkpoint();
    } catch (const CDBException&) {
        // What the log held is then only in the log the connection had open, which goes with it.
    }
    CloseTaskConnection();
    if (file == Gone || (file == Replaced && !TaskFileLock::InUse(path))) {
        std::error_code error;
        for (const char* part : {"-wal", "-shm"}) {
            std::filesystem::remove(path.string() + part, error);
        }
    }
    return false;
}

void SystemDatabase::CloseTaskConnection() {
    if (taskConnection_) {
        taskConnection_->Close();
    }
    taskConnection_.reset();
    taskConnectionName_.clear();
    taskFile_ = FileIdentity();
    taskLog_ = FileIdentity();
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
    if (!open && activeChange_ == nullptr) {
        // The task's connections close with it: the last one writes the write-ahead log into the
        // file and removes it, so that a copy of the file alone holds every measurement.
        CloseTaskConnection();
        ReleaseClosedTaskFile(ReleaseChecks);
    }
}

void SystemDatabase::ReleaseClosedTaskFile(int triesLeft) {
    if (taskOpen_ || !taskLock_.HasDescriptor()) {
        return;
    }
    if (!taskLock_.FileOpenElsewhere()) {
        taskLock_.Release();
    } else if (triesLeft > 0 && QCoreApplication::instance() != nullptr) {
        QTimer::singleShot(ReleaseCheckPeriod, QCoreApplication::instance(),
                           [this, triesLeft] { ReleaseClosedTaskFile(triesLeft - 1); });
    }
}

bool SystemDatabase::LockTaskFile() {
    const std::filesystem::path file = DatabaseFile(taskName_, MeasTaskDataSource);
    // The lock's descriptor of the task's file stays open for as long as the task's connections may
    // be: closing it would end their own locks on the file too, so that another program reading the
    // task could take it for unused and remove its write-ahead log while this one writes. Closing
    // the task gives the lock up and closes the descriptor once no connection has the file open
    // (ReleaseClosedTaskFile); else it goes when another task's file is locked.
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
