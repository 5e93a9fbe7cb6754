/*
 * Implements nested task changes over the shared task connection: each change opens a transaction
 * scope and puts itself in front of the system database's innermost change, so failed writes reach
 * Current(). A failure marks every enclosing change, and actions queued after a commit pass to the
 * outer change until the outermost has committed.
 */
#include "TaskChange.h"

#include "DbException.h"
#include "Messages.h"
#include "SystemDatabase.h"

// Keeps only what follows the last "[SQLite]" marker, then cuts a trailing " (code)" when the text
// ends in ')'; "...[SQLite]database is locked (5)" gives "database is locked", and a text without
// the marker is returned whole.
std::string DatabaseFailureCause(const CException& exception) {
    std::string text = exception.GetErrorMessage();
    static constexpr std::string_view driver = "[SQLite]";
    if (const std::size_t at = text.rfind(driver); at != std::string::npos) {
        text.erase(0, at + driver.size());
        if (const std::size_t code = text.rfind(" ("); code != std::string::npos && text.back() == ')') {
            text.resize(code);
        }
    }
    return text;
}

TaskChange::TaskChange(std::string what)
    : connection_(GetSystemDatabase().TaskConnection()), what_(std::move(what)) {
    // The scope begins the transaction; when it throws, the constructor stops before this change
    // is made the active one.
    scope_.emplace(*connection_);
    SystemDatabase& system = GetSystemDatabase();
    outer_ = system.ActiveTaskChange();
    system.SetActiveTaskChange(this);
}

TaskChange::~TaskChange() {
    End();
}

void TaskChange::End() {
    if (ended_) {
        return;
    }
    ended_ = true;
    SystemDatabase& system = GetSystemDatabase();
    // The outer change comes back only while this one is still the innermost, so a change ended
    // out of order does not unlink a newer one.
    if (system.ActiveTaskChange() == this) {
        system.SetActiveTaskChange(outer_);
    }
    scope_.reset(); // rolls back unless committed
}

TaskChange* TaskChange::Current() {
    return GetSystemDatabase().ActiveTaskChange();
}

void TaskChange::Fail(const CException& cause) {
    for (TaskChange* change = this; change != nullptr; change = change->outer_) {
        if (change->failure_.empty()) {
            change->failure_ = change->what_ + ": " + DatabaseFailureCause(cause);
        }
    }
}

bool TaskChange::Commit() {
    if (ended_) {
        return false;
    }
    if (!Failed()) {
        try {
            scope_->Commit();
        } catch (const CDBException& e) {
            Fail(e);
        }
    }
    // The actions are taken before End and handed on after it, so AfterCommit sends them to a
    // still open outer change or runs them at once.
    std::vector<std::function<void()>> actions = std::move(afterCommit_);
    const bool committed = !Failed();
    End();
    if (committed) {
        for (auto& action : actions) {
            AfterCommit(std::move(action));
        }
    }
    return committed;
}

bool TaskChange::CommitOrShowFailure() {
    const bool outermost = IsOutermost();
    if (Commit()) {
        return true;
    }
    if (outermost) {
        ShowMessageText(FailureText());
    }
    return false;
}

void TaskChange::AfterCommit(std::function<void()> action) {
    if (!ended_) {
        afterCommit_.push_back(std::move(action));
    } else if (outer_ != nullptr && !outer_->ended_) {
        // A part of an outer change is stored only when the outer one is.
        outer_->AfterCommit(std::move(action));
    } else {
        action();
    }
}

bool BeginTaskChange(std::optional<TaskChange>& change, std::string what) {
    try {
        change.emplace(std::move(what));
        return true;
    } catch (const CException& e) {
        ReportTaskWriteFailure(e);
        return false;
    }
}

void ReportTaskWriteFailure(const CException& exception) {
    if (TaskChange* change = TaskChange::Current()) {
        change->Fail(exception);
    } else {
        ShowExceptionMessage(exception);
    }
}
