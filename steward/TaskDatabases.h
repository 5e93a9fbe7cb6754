#pragma once

#include "DataSourceInstaller.h"
#include "RestoreMark.h"
#include "SystemDatabase.h"
#include "SystemRecordsets.h"
#include "TaskFileLock.h"

#include <QStringList>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QListWidget;

// Steward's numbering of the data sources it makes.
enum StewardDataSource {
    MeasTaskSource = 0,      // a measurement task in data/
    CaliTaskSource = 1,      // a calibration task in data/
    SystemSource = 2,        // "SYSTEM" in data/
    MeasPrototypeSource = 3, // "MEAS" in prototyp/
    CaliPrototypeSource = 4, // "MEASCALI" in prototyp/
};

// Steward's view of the task databases: the program folder, the data sources, the task files
// and the two task lists of the system database ([DBList] for measurement tasks, list type 0,
// [DBListCali] for calibration tasks, list type 1), and the database whose tables the table
// dump reads. Failures are shown to the user as they happen.
class TaskDatabases {
public:
    TaskDatabases();
    ~TaskDatabases();
    TaskDatabases(const TaskDatabases&) = delete;
    TaskDatabases& operator=(const TaskDatabases&) = delete;

    // Opens the list of the type (0 or 1), closing the other. A database error is reported
    // ("Error handling datasource") and thrown on.
    void SetListType(int type);
    int GetListType() const { return listType_; }
    // Opens the current list; false on a database error, without a message.
    bool TryOpen();
    void Close();

    // The program folder: TARNPC_HOME, else the executable's folder; found on first use.
    const std::filesystem::path& GetBaseDirectory();
    void SetBaseDirectory(std::filesystem::path folder);

    void SetCurrentDatabase(const std::string& name) { currentDatabase_ = name; }
    const std::string& GetCurrentDatabase() const { return currentDatabase_; }

    // Adds or updates the data source of the kind; a task kind takes the task's name, which must
    // be a task database name. A non-empty name becomes the current database. Failure: message
    // "Error handling datasource" and a thrown CDBException.
    void CreateDataSource(int kind, const std::string& name);
    // Removes a task's data source; failure is shown and gives false.
    bool RemoveDataSource(const std::string& name);

    // The database file of a task (data/NAME.db); throws CDBException for a name that is not a
    // task database name.
    std::filesystem::path TaskFile(const std::string& name);
    // False also for a name that is not a task database name.
    bool TaskDatabaseExists(const std::string& name);
    // Deletes the task's file with its -wal, -shm and -journal files. A failure to delete the
    // file is shown and gives false; a task without file gives true.
    bool DeleteTaskFiles(const std::string& name);
    // True when another program has the task open (its file is locked).
    bool IsTaskInUse(const std::string& name);

    // The task of the type with exactly this description.
    std::optional<TaskListEntry> FindTask(const std::string& description, int type);
    // The first task database name derived from the description that no file (a restore's mark
    // included), data source or row of either list uses (ChooseFreeTaskName).
    std::string FreeTaskName(const std::string& description);
    // FreeTaskName with the mark of a restore made on it (RestoreMark), in one change of the task
    // lists, so that no program takes the name meanwhile; name gets the name. The mark tells
    // whether it could be made.
    std::unique_ptr<RestoreMark> MarkFreeTaskName(const std::string& description, std::string& name);
    // Makes a new task database of the type from its prototype, with its data source, but lists
    // it nowhere; returns its name (FreeTaskName), which becomes the current database. A failed
    // copy removes the data source again, is reported and throws.
    std::string MakeTaskDatabase(const std::string& description, int type);
    // MakeTaskDatabase under a name that FreeTaskName gave.
    void MakeTaskDatabaseNamed(const std::string& name, int type);
    // MakeTaskDatabase with the task's row in the list of the type, as one change of the task
    // lists: nothing of it is kept when a step fails.
    std::string CreateTaskDatabase(const std::string& description, const std::string& serial, int type);
    // Adds a row to the current list, in a change of the task lists of its own; texts go into the
    // database as bound values. A description that a task of the list has already is refused
    // (CDBException), as is a change that cannot be stored.
    void AddTaskRecord(const std::string& name, const std::string& description, const std::string& serial);
    // Deletes the task of the type with this database name and description: its list row, and its
    // data source and files unless another row of either list names them too (a task whose row
    // was doubled). All or nothing: a task that another program has open is refused with a
    // message, and so is a deletion that cannot be done whole (the system database locked or
    // read-only, the data-source file or the data folder not writable): the message says why, and
    // everything stays as it was. False then; true when the task is gone or was not listed.
    bool DeleteTask(const std::string& name, const std::string& description, int type);
    // The same for the first task of the type with this database name.
    bool DeleteTask(const std::string& name, int type);
    // Puts the task database newName, made by a restore, in place of the task of the type whose
    // database is oldName: the task's one list row then names the new database, description and
    // serial number, and the old task's data source and files go (a failure there is shown; the
    // replacement stands). A task that another program has open is refused with a message, and a
    // row that cannot be changed is reported: both give false with the old task kept as it was.
    // An old task no longer listed is not looked for: the new one is listed anew.
    bool ReplaceTask(const std::string& oldName, const std::string& newName, const std::string& description,
                     const std::string& serial, int type);
    // Removes a task that was made but never listed (a restore that failed).
    void DiscardTaskDatabase(const std::string& name);
    // Removes what creations and deletions of tasks killed midway left (the data layer's
    // RemoveUnlistedTaskFiles).
    void RemoveUnlistedTaskFiles();

    // Every task of the type in list order.
    std::vector<TaskListEntry> GetTaskLists(int type);
    // Fills a sorted list box with the tasks of the type; the serial numbers go into the array
    // parallel to the list.
    void FillTaskList(int type, QListWidget& list, QStringList& serials);

private:
    CORecDBList& List(int type);
    // Moves the list of the type to the row of the task with the database name; false when none.
    bool SeekTask(CORecDBList& list, const std::string& name);
    // Takes the exclusive lock that keeps every program out of the task while it is deleted or
    // replaced; a task that another program has open is refused with a message.
    bool LockTask(const std::string& name, const std::string& description, TaskFileLock& lock);
    DataSourceInstaller& Installer();
    // The free name for the description as the change's lists, the data folder and the data
    // sources tell it.
    std::string ChooseName(TaskListChange& change, const std::string& description);
    void ReportDataSourceError();

    CORecDBList measList_{"[DBList]"};
    CORecDBList caliList_{"[DBListCali]"};
    int listType_ = 0;
    std::filesystem::path baseDirectory_;
    std::string currentDatabase_;
    std::unique_ptr<DataSourceInstaller> installer_;
};

// The message for a task that another program has open.
std::string TaskInUseMessage(const std::string& description);

// The one object of the program.
TaskDatabases& GetTaskDatabases();
