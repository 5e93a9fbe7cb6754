#pragma once

#include "CDatabase.h"

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

// One task of a task list.
struct TaskListEntry {
    std::string description;
    std::string name;
    std::string serial;
};

// The two task lists of the system database: [DBList] of the measurement tasks and [DBListCali]
// of the calibration tasks.
inline constexpr const char* MeasurementTaskList = "[DBList]";
inline constexpr const char* CalibrationTaskList = "[DBListCali]";

// Every task of the list (MeasurementTaskList or CalibrationTaskList) in its order, read now on a
// connection of its own. Throws CDBException.
std::vector<TaskListEntry> ReadStoredTaskList(const std::string& list);

// One change of the system database's task lists, and of whatever goes with it, as one
// transaction that holds the database's write lock from its start to its end: what it reads of
// the lists is what they hold when it commits, so that no other program adds or removes a task
// in between. Every program changes the lists only in such a change, so that a name or a
// description is never given twice. Destroyed without Commit, nothing of it is stored.
class TaskListChange {
public:
    // Begins the change on a connection of its own; throws CDBException when the database cannot
    // be written (locked by another program beyond the busy time-out, read-only, missing).
    TaskListChange();
    ~TaskListChange();
    TaskListChange(const TaskListChange&) = delete;
    TaskListChange& operator=(const TaskListChange&) = delete;

    std::vector<TaskListEntry> Tasks(const std::string& list);
    // The database names of both lists.
    std::set<std::string> ListedNames();
    bool HasDescription(const std::string& list, const std::string& description);
    // Adds a row; texts go into the database as bound values.
    void Add(const std::string& list, const std::string& name, const std::string& description,
             const std::string& serial);
    // Deletes the row of the list with this name and description (the last such); false when
    // there is none.
    bool Delete(const std::string& list, const std::string& name, const std::string& description);
    // Stores the change; throws CDBException when it cannot, and nothing of it is stored.
    void Commit();

private:
    std::shared_ptr<CDatabase> connection_;
    std::optional<TransactionScope> scope_;
};
