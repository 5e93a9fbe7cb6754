#pragma once

#include "CDatabase.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CException;

// One logical change of the open task's database, as one transaction of the task connection that
// the measurement store, the current sequence and the event writes share: either all of it is
// stored or none. A write that fails inside the change reports the failure to it
// (ReportTaskWriteFailure) instead of showing it, and Commit then rolls the whole change back and
// tells what failed. A change made while another is under way is a part of it: its failure fails
// the outer one, and only the outermost commit stores anything. Destroyed without Commit, the
// change is rolled back.
class TaskChange {
public:
    // Begins the change; what names it in a failure text ("storing measurement 17"). Throws
    // CDBException when no transaction can begin (no task open, the database locked).
    explicit TaskChange(std::string what);
    ~TaskChange();
    TaskChange(const TaskChange&) = delete;
    TaskChange& operator=(const TaskChange&) = delete;

    // Marks this change and the changes around it as failed; the first cause counts.
    void Fail(const CException& cause);
    bool Failed() const { return !failure_.empty(); }
    // Commits; false when a part failed or the commit itself failed, and all was rolled back.
    bool Commit();
    // Commits as Commit; when the change failed and is not a part of an outer one, also shows what
    // failed.
    bool CommitOrShowFailure();
    // What failed, with its cause ("storing measurement 17: database or disk is full").
    const std::string& FailureText() const { return failure_; }
    bool IsOutermost() const { return outer_ == nullptr; }
    // Runs the action once the outermost change has committed (at once when it already has).
    void AfterCommit(std::function<void()> action);

    // The innermost change under way, or nullptr.
    static TaskChange* Current();

private:
    void End();

    std::shared_ptr<CDatabase> connection_;
    std::optional<TransactionScope> scope_;
    TaskChange* outer_ = nullptr;
    std::string what_;
    std::string failure_;
    std::vector<std::function<void()>> afterCommit_;
    bool ended_ = false;
};

// Begins a change in `change`; when none can begin, the failure is reported as a failed write
// (ReportTaskWriteFailure) and false returned.
bool BeginTaskChange(std::optional<TaskChange>& change, std::string what);

// A write of the open task failed: the change under way takes the failure; without one the
// exception's text is shown.
void ReportTaskWriteFailure(const CException& exception);

// The cause of a database failure in the driver's words, without the statement and state around it
// ("Unable to execute the statement: HY000: [SQLite]database or disk is full (13)" gives "database
// or disk is full").
std::string DatabaseFailureCause(const CException& exception);
