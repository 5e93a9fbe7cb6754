/*
 * Reads and changes the system database's two task-list tables. ReadStoredTaskList reads on a
 * short-lived connection. A TaskListChange opens its own connection and begins its transaction
 * scope in the constructor, and every read and write it makes runs inside that scope until Commit.
 * Table names are checked before they go into SQL text; texts are bound as values.
 */
#include "TaskListChange.h"

#include "DbException.h"
#include "OdbcStatement.h"
#include "TaskNames.h"

namespace {

// A list's name goes into the statements only as one of the two tables.
const std::string& RequireList(const std::string& list) {
    // A table name cannot be a bound value, so any string other than the two known tables is
    // refused before it reaches SQL text.
    if (list != MeasurementTaskList && list != CalibrationTaskList) {
        throw CDBException("Unknown task list " + list);
    }
    return list;
}

std::vector<TaskListEntry> ReadTasks(CDatabase& database, const std::string& list) {
    OdbcStatement statement(database.Handle());
    // Rows come back in insertion order, and columns 1 to 3 fill description, name and serial in
    // that order.
    statement.Execute("SELECT [DBDesc], [DBName], [DBSerial] FROM " + RequireList(list) + " ORDER BY rowid");
    std::vector<TaskListEntry> tasks;
    while (statement.Fetch()) {
        tasks.push_back({statement.GetText(1), statement.GetText(2), statement.GetText(3)});
    }
    return tasks;
}

} // namespace

std::vector<TaskListEntry> ReadStoredTaskList(const std::string& list) {
    CDatabase database;
    database.Open(ConnectString(SystemDatabaseName));
    return ReadTasks(database, list);
}

TaskListChange::TaskListChange() : connection_(std::make_shared<CDatabase>()) {
    connection_->Open(ConnectString(SystemDatabaseName));
    // scope_ is declared after connection_, so it is destroyed first and its transaction ends
    // before the connection does.
    scope_.emplace(*connection_);
}

TaskListChange::~TaskListChange() = default;

std::vector<TaskListEntry> TaskListChange::Tasks(const std::string& list) {
    return ReadTasks(*connection_, list);
}

std::set<std::string> TaskListChange::ListedNames() {
    std::set<std::string> names;
    for (const char* list : {MeasurementTaskList, CalibrationTaskList}) {
        for (const TaskListEntry& task : Tasks(list)) {
            names.insert(task.name);
        }
    }
    return names;
}

bool TaskListChange::HasDescription(const std::string& list, const std::string& description) {
    OdbcStatement statement(connection_->Handle());
    statement.Execute("SELECT COUNT(*) FROM " + RequireList(list) + " WHERE [DBDesc] = ?",
                      {DbValue::Text(description)});
    // The count is read as text, so any count other than "0" means the description is present.
    return statement.Fetch() && statement.GetText(1) != "0";
}

void TaskListChange::Add(const std::string& list, const std::string& name, const std::string& description,
                         const std::string& serial) {
    connection_->ExecuteSQL("INSERT INTO " + RequireList(list) +
                                " ([DBName], [DBDesc], [DBSerial]) VALUES (?, ?, ?)",
                            {DbValue::Text(name), DbValue::Text(description), DbValue::Text(serial)});
}

bool TaskListChange::Delete(const std::string& list, const std::string& name,
                            const std::string& description) {
    const std::string& table = RequireList(list);
    // Only the row with the highest rowid for this name and description goes, so duplicates lose
    // one row per call.
    return connection_->ExecuteSQL("DELETE FROM " + table + " WHERE rowid = (SELECT MAX(rowid) FROM " +
                                       table + " WHERE [DBName] = ? AND [DBDesc] = ?)",
                                   {DbValue::Text(name), DbValue::Text(description)}) > 0;
}

void TaskListChange::Commit() {
    scope_->Commit();
}
