#include "TaskViews.h"

#include "SystemDatabase.h"

namespace {

std::shared_ptr<TaskDocument>& CurrentDocument() {
    static std::shared_ptr<TaskDocument> document;
    return document;
}

} // namespace

void SetTaskDocument(std::shared_ptr<TaskDocument> document) {
    CurrentDocument() = std::move(document);
}

TaskDocument* GetTaskDocument() {
    return CurrentDocument().get();
}

void UpdateTaskViews(int hint) {
    if (!GetSystemDatabase().IsTaskOpen()) {
        return;
    }
    if (TaskDocument* document = GetTaskDocument()) {
        document->UpdateAllViews(hint);
    }
}
