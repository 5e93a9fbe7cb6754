#pragma once

#include "Document.h"
#include "TaskDocumentLinks.h"
#include "TaskViews.h"

// The document of every window of the open task. It holds no data of its own: opening it
// restores the task's stored windows, and closing it (File > Close, or closing its last window)
// closes the task.
class CDBDoc : public Document, public TaskDocument {
public:
    explicit CDBDoc(TaskDocumentLinks links) : links_(links) {}
    ~CDBDoc() override;

    // Restores the open task's stored windows; the path is not used.
    bool OnOpenDocument(const QString& path) override;
    // The document closes only when the task closes (CloseOpenTask).
    bool CanCloseDocument() override { return CloseOpenTask(); }

    // Closes the open task: while a sequence is under way (any state but idle), only when the user
    // agrees to stop the measurement, once the sequence has ended; saves the task's window layout,
    // says what could not be stored, and marks the task closed. False when the user declined or the
    // sequence could not be waited for; true when no task was open.
    bool CloseOpenTask();

    // The hint to every view of the document.
    using Document::UpdateAllViews;
    void UpdateAllViews(int hint) override { Document::UpdateAllViews(nullptr, hint, nullptr); }

private:
    TaskDocumentLinks links_;
};
