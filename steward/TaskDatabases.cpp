/*
 * Keeps the task databases: per task a data source, a database file in the data folder under the
 * program folder, and a row in one of two task lists (calibration for type 1, measurement
 * otherwise). The two list recordsets are members; SetListType closes the other one and opens or
 * requeries the chosen one, and most list reads go through it. Creating adds the data source,
 * copies a prototype file and commits the list row last, discarding both when that commit fails;
 * deleting locks the file exclusively, commits the row removal and only then removes the files.
 * Failures are shown as messages and either rethrown or returned as false.
 */
#include "TaskDatabases.h"

#include "DataSourceList.h"
#include "DbException.h"
#include "KillPoint.h"
#include "Messages.h"
#include "ProgramFolder.h"
#include "RestoreMark.h"
#include "StewardStrings.h"
#include "TaskChange.h"
#include "TaskFileLock.h"
#include "TaskFiles.h"
#include "TaskListBox.h"
#include "TaskListChange.h"
#include "TaskNames.h"
#include "TextTable.h"
#include "UnlistedTasks.h"

#include <QListWidget>
#include <cerrno>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

struct SourceInfo {
    std::string database;
    const char* description;
    const char* folder;
    std::string file; // in the folder
};

// Task kinds check the name and use it as database and file name (measurement task T1 gives T1 in
// data/T1.db); the other kinds ignore name.
SourceInfo InfoOfKind(int kind, const std::string& name) {
    static constexpr const char* Measurement = "TarnPC Software Measurement Database";
    static constexpr const char* Calibration = "TarnPC Software Calibration Database";
    switch (kind) {
    case MeasTaskSource:
    case CaliTaskSource:
        RequireTaskName(name);
        return {name, kind == MeasTaskSource ? Measurement : Calibration, "data", name + ".db"};
    case SystemSource:
        return {std::string(SystemDatabaseName), "TarnPC Software System Database", "data", "SYSTEM.db"};
    case MeasPrototypeSource:
        return {std::string(MeasPrototypeName), Measurement, "prototyp", "meas.db"};
    case CaliPrototypeSource:
        return {std::string(CaliPrototypeName), Calibration, "prototyp", "meascali.db"};
    default:
        // Any kind outside the five listed throws, which CreateDataSource reports.
        throw CDBException("Unknown data source kind " + std::to_string(kind));
    }
}

// Copies a prototype into a new task file; nothing is left behind when it fails.
bool CopyPrototype(const fs::path& prototype, const fs::path& target) {
    // Every filesystem error lands in error; a failed create_directories only shows as a failed
    // copy.
    std::error_code error;
    fs::create_directories(target.parent_path(), error);
    // Files with the companion suffixes left beside an earlier file of this name are removed
    // before the new copy appears.
    for (const char* suffix : TaskCompanionSuffixes) {
        fs::remove(target.string() + suffix, error);
    }
    // The copy goes to a temporary name and is renamed, so the target name appears only for a
    // complete copy.
    const fs::path temporary = target.string() + ".new";
    bool copied = fs::copy_file(prototype, temporary, fs::copy_options::overwrite_existing, error) && !error;
    if (copied) {
        fs::rename(temporary, target, error);
        copied = !error;
    }
    // Runs after either outcome; after a successful rename the temporary is gone and the error set
    // here is not read.
    fs::remove(temporary, error);
    return copied;
}

const char* ListTable(int type) {
    // Type 1 is calibration; any other value is measurement, the same split as List.
    return type == 1 ? CalibrationTaskList : MeasurementTaskList;
}

// Throws unless this user may remove the file from its folder (a read-only disk refuses root too).
void RequireRemovable(const fs::path& file) {
    // Removing a file needs write and search permission on its folder, not on the file; AT_EACCESS
    // checks with the effective user, and a refusal throws with the errno text.
    if (::faccessat(AT_FDCWD, file.parent_path().c_str(), W_OK | X_OK, AT_EACCESS) != 0) {
        throw CDBException(file.string() + ": " + std::generic_category().message(errno));
    }
}

} // namespace

TaskDatabases::TaskDatabases() = default;

TaskDatabases::~TaskDatabases() = default;

CORecDBList& TaskDatabases::List(int type) {
    return type == 1 ? caliList_ : measList_;
}

DataSourceInstaller& TaskDatabases::Installer() {
    // Made on first use, with KillPoint hooked into every installer step.
    if (!installer_) {
        installer_ = std::make_unique<DataSourceInstaller>();
        installer_->SetStepHook(KillPoint);
    }
    return *installer_;
}

void TaskDatabases::ReportDataSourceError() {
    ShowMessage(StewardString::ErrorHandlingDataSource);
}

void TaskDatabases::SetListType(int type) {
    try {
        List(1 - type).Close();
        // Any type other than 1 is stored as 0, the measurement list.
        listType_ = type == 1 ? 1 : 0;
        CORecDBList& list = List(listType_);
        if (list.IsOpen()) {
            list.Requery();
        } else {
            list.Open(CRecordset::dynaset);
        }
    } catch (const CException& e) {
        ReportException(StewardString::ErrorHandlingDataSource, e);
        // Reported here and still rethrown, so callers stop too.
        throw;
    }
}

bool TaskDatabases::TryOpen() {
    try {
        CORecDBList& list = List(listType_);
        if (!list.IsOpen()) {
            list.Open(CRecordset::dynaset);
        }
        return true;
    } catch (const CException&) {
        return false;
    }
}

void TaskDatabases::Close() {
    measList_.Close();
    caliList_.Close();
}

const fs::path& TaskDatabases::GetBaseDirectory() {
    // Looked up once and cached; SetBaseDirectory replaces the cached folder.
    if (baseDirectory_.empty()) {
        baseDirectory_ = FindProgramFolder();
    }
    return baseDirectory_;
}

void TaskDatabases::SetBaseDirectory(fs::path folder) {
    baseDirectory_ = std::move(folder);
}

void TaskDatabases::CreateDataSource(int kind, const std::string& name) {
    try {
        const SourceInfo info = InfoOfKind(kind, name);
        // Calls with an empty name (system and prototype kinds) leave the current database
        // unchanged.
        if (!name.empty()) {
            currentDatabase_ = info.database;
        }
        Installer().AddOrUpdate(DataSourceName(info.database), info.description,
                                (GetBaseDirectory() / info.folder / info.file).string());
    } catch (const CDBException&) {
        ReportDataSourceError();
        throw;
    }
}

bool TaskDatabases::RemoveDataSource(const std::string& name) {
    try {
        RequireTaskName(name);
        Installer().Remove(DataSourceName(name));
        return true;
    } catch (const CDBException&) {
        ShowMessageText("Error while trying to delete the datasource\n" + ConnectString(name).substr(5));
        return false;
    }
}

fs::path TaskDatabases::TaskFile(const std::string& name) {
    RequireTaskName(name);
    return GetBaseDirectory() / "data" / (name + ".db");
}

bool TaskDatabases::TaskDatabaseExists(const std::string& name) {
    // Invalid names answer false instead of letting TaskFile throw.
    if (!IsTaskDatabaseName(name)) {
        return false;
    }
    std::error_code error;
    return fs::exists(TaskFile(name), error);
}

bool TaskDatabases::DeleteTaskFiles(const std::string& name) {
    if (!TaskDatabaseExists(name)) {
        // A task with no file counts as already deleted.
        return true;
    }
    const fs::path file = TaskFile(name);
    std::error_code error;
    if (!RemoveTaskDatabaseFiles(file, error)) {
        ShowMessageText("Error while trying to delete the file\n" + (file.parent_path() / name).string());
        return false;
    }
    return true;
}

bool TaskDatabases::IsTaskInUse(const std::string& name) {
    // The name check comes first, so an invalid name answers false without TaskFile throwing.
    return IsTaskDatabaseName(name) && TaskFileLock::InUse(TaskFile(name));
}

std::optional<TaskListEntry> TaskDatabases::FindTask(const std::string& description, int type) {
    SetListType(type);
    CORecDBList& list = List(listType_);
    for (list.MoveFirst(); !list.IsEOF(); list.MoveNext()) {
        if (list.m_DBDesc == description) {
            return TaskListEntry{list.m_DBDesc, list.m_DBName, list.m_DBSerial};
        }
    }
    return std::nullopt;
}

std::string TaskDatabases::ChooseName(TaskListChange& change, const std::string& description) {
    const std::set<std::string> sources = DataSourceNames();
    // The name must be free of the names listed through the change, the installed data source
    // names and the files in the data folder.
    return ChooseFreeTaskName(description, change.ListedNames(), {sources.begin(), sources.end()},
                              GetBaseDirectory() / "data");
}

std::string TaskDatabases::FreeTaskName(const std::string& description) {
    TaskListChange change;
    // The change is never committed here, so only the chosen name is returned.
    return ChooseName(change, description);
}

std::unique_ptr<RestoreMark> TaskDatabases::MarkFreeTaskName(const std::string& description,
                                                             std::string& name) {
    TaskListChange change;
    name = ChooseName(change, description);
    // The mark is made before the commit, so if making it throws the change is not committed.
    auto mark = std::make_unique<RestoreMark>(TaskFile(name));
    change.Commit();
    return mark;
}

std::string TaskDatabases::MakeTaskDatabase(const std::string& description, int type) {
    const std::string name = FreeTaskName(description);
    MakeTaskDatabaseNamed(name, type);
    return name;
}

void TaskDatabases::MakeTaskDatabaseNamed(const std::string& name, int type) {
    // The data source is added before the file exists; when the copy fails it is removed again and
    // the error is shown and thrown.
    const int kind = type == 1 ? CaliTaskSource : MeasTaskSource;
    CreateDataSource(kind, name);
    const int prototypeKind = type == 1 ? CaliPrototypeSource : MeasPrototypeSource;
    const SourceInfo prototype = InfoOfKind(prototypeKind, {});
    if (!CopyPrototype(GetBaseDirectory() / prototype.folder / prototype.file, TaskFile(name))) {
        try {
            Installer().Remove(DataSourceName(name));
        } catch (const CDBException&) {
            // The data source names a file that does not exist; it cannot be opened.
        }
        const std::string text = "Unable to copy the prototype database into a new task database";
        ShowMessageText(text);
        throw CDBException(text);
    }
}

std::string TaskDatabases::CreateTaskDatabase(const std::string& description, const std::string& serial,
                                              int type) {
    TaskListChange change;
    const std::string name = ChooseName(change, description);
    // The row sits in an uncommitted change while the file is made; if MakeTaskDatabaseNamed
    // throws, Commit is never reached.
    change.Add(ListTable(type), name, description, serial);
    MakeTaskDatabaseNamed(name, type);
    try {
        change.Commit();
    } catch (const CException&) {
        // A failed commit leaves a data source and file that no row names, so both are removed
        // before rethrowing.
        DiscardTaskDatabase(name);
        throw;
    }
    return name;
}

void TaskDatabases::AddTaskRecord(const std::string& name, const std::string& description,
                                  const std::string& serial) {
    TaskListChange change;
    // A description already in the current list throws instead of adding a second row.
    if (change.HasDescription(ListTable(listType_), description)) {
        throw CDBException(description + " does allready exist!");
    }
    change.Add(ListTable(listType_), name, description, serial);
    change.Commit();
    CORecDBList& list = List(listType_);
    // Requery lets an open list show the new row.
    if (list.IsOpen()) {
        list.Requery();
    }
}

bool TaskDatabases::SeekTask(CORecDBList& list, const std::string& name) {
    // Leaves the cursor on the found row, which ReplaceTask then edits.
    list.MoveFirst();
    while (!list.IsEOF() && list.m_DBName != name) {
        list.MoveNext();
    }
    return !list.IsEOF();
}

bool TaskDatabases::LockTask(const std::string& name, const std::string& description, TaskFileLock& lock) {
    if (!TaskDatabaseExists(name)) {
        // Without a file there is nothing to lock, so the task counts as lockable.
        return true;
    }
    // The lock lives in the caller's object and so is held until the caller's lock goes out of
    // scope.
    lock = TaskFileLock(TaskFile(name), TaskFileLock::Mode::Exclusive);
    if (!lock.Held()) {
        ShowMessageText(TaskInUseMessage(description));
        return false;
    }
    return true;
}

bool TaskDatabases::DeleteTask(const std::string& name, int type) {
    // A name in no row of the list counts as deleted.
    for (const TaskListEntry& task : GetTaskLists(type)) {
        if (task.name == name) {
            return DeleteTask(name, task.description, type);
        }
    }
    return true;
}

bool TaskDatabases::DeleteTask(const std::string& name, const std::string& description, int type) {
    TaskFileLock lock;
    if (!LockTask(name, description, lock)) {
        return false;
    }
    try {
        TaskListChange change;
        if (!change.Delete(ListTable(type), name, description)) {
            return true; // not listed (any more)
        }
        // A file that another row names too is that task's: only this row goes.
        const bool owned = IsTaskDatabaseName(name) && change.ListedNames().count(name) == 0;
        bool sourceRemoved = false;
        if (owned) {
            // Checked before the data source goes, so a folder that refuses removal stops the
            // deletion before anything changes.
            RequireRemovable(TaskFile(name));
            sourceRemoved = Installer().Remove(DataSourceName(name));
        }
        try {
            change.Commit();
        } catch (const CException&) {
            if (sourceRemoved) {
                // The data source comes back when the commit fails, so the kept task can still be
                // opened.
                CreateDataSource(type == 1 ? CaliTaskSource : MeasTaskSource, name);
            }
            throw;
        }
        // Files are removed only after the commit; a failure there shows a message and returns
        // false although the row is already gone.
        return !owned || DeleteTaskFiles(name);
    } catch (const CException& e) {
        ShowMessageText(LoadStringText(StewardString::ErrorHandlingDataSource) + "\n\n" +
                        DatabaseFailureCause(e) + "\nThe task " + description + " is kept as it was.");
        return false;
    }
}

bool TaskDatabases::ReplaceTask(const std::string& oldName, const std::string& newName,
                                const std::string& description, const std::string& serial, int type) {
    SetListType(type);
    CORecDBList& list = List(listType_);
    if (!SeekTask(list, oldName)) {
        // An old name no longer listed just adds the new row, and nothing is deleted.
        AddTaskRecord(newName, description, serial);
        return true;
    }
    TaskFileLock lock;
    if (!LockTask(oldName, list.m_DBDesc, lock)) {
        return false;
    }
    // One change of the one row: the list never holds the task twice, nor loses it.
    try {
        list.Edit();
        list.m_DBName = newName;
        list.m_DBDesc = description;
        list.m_DBSerial = serial;
        list.Update();
        KillPoint("task-replaced");
    } catch (const CException& e) {
        // CancelUpdate only when Update did not finish the edit.
        if (list.IsEditing()) {
            list.CancelUpdate();
        }
        ReportException(StewardString::ErrorHandlingDataSource, e);
        return false;
    }
    // The old data source and files go after the row is changed; their failures show messages but
    // the result stays true.
    RemoveDataSource(oldName);
    DeleteTaskFiles(oldName);
    return true;
}

void TaskDatabases::DiscardTaskDatabase(const std::string& name) {
    try {
        Installer().Remove(DataSourceName(name));
    } catch (const CDBException&) {
        // A data source left behind names no file and counts the name as taken; no task is lost.
    }
    std::error_code error;
    RemoveTaskDatabaseFiles(TaskFile(name), error);
}

void TaskDatabases::RemoveUnlistedTaskFiles() {
    ::RemoveUnlistedTaskFiles(GetBaseDirectory() / "data", [this](const std::string& name) {
        try {
            Installer().Remove(DataSourceName(name));
        } catch (const CDBException&) {
            // A data source left behind names no file and counts the name as taken.
        }
    });
}

std::vector<TaskListEntry> TaskDatabases::GetTaskLists(int type) {
    SetListType(type);
    CORecDBList& list = List(listType_);
    std::vector<TaskListEntry> tasks;
    // Walks the list with its own cursor, copying each row's description, name and serial.
    for (list.MoveFirst(); !list.IsEOF(); list.MoveNext()) {
        tasks.push_back({list.m_DBDesc, list.m_DBName, list.m_DBSerial});
    }
    return tasks;
}

void TaskDatabases::FillTaskList(int type, QListWidget& list, QStringList& serials) {
    PutTasksIntoList(list, serials, GetTaskLists(type));
}

std::string TaskInUseMessage(const std::string& description) {
    return "The task " + description + " is open in another program.\nClose it there and try again.";
}

TaskDatabases& GetTaskDatabases() {
    // Created on the first call and shared by every later caller.
    static TaskDatabases databases;
    return databases;
}
