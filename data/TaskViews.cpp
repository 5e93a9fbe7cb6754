/*
 * Keeps one process-wide, unowned pointer to the open task's document and forwards view hints to
 * it only while a task is open.
 */
#include "TaskViews.h"

#include "SystemDatabase.h"

namespace {

// A function-local static, null until SetTaskDocument is called.
TaskDocument*& CurrentDocument() {
    static TaskDocument* document = nullptr;
    return document;
}

} // namespace

void SetTaskDocument(TaskDocument* document) {
    CurrentDocument() = document;
}

TaskDocument* GetTaskDocument() {
    return CurrentDocument();
}

void WithdrawTaskDocument(const TaskDocument* document) {
    if (CurrentDocument() == document) {
        CurrentDocument() = nullptr;
    }
}

void UpdateTaskViews(int hint) {
    if (!GetSystemDatabase().IsTaskOpen()) {
        return;
    }
    if (TaskDocument* document = GetTaskDocument()) {
        document->UpdateAllViews(hint);
    }
}
