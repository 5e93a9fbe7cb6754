#pragma once

// View update hints, sent to every view of the open task.
enum UpdateHint {
    HintSequenceSaved = 8,     // sequence settings saved, or the running sequence stopped
    HintFontChanged = 10,      // the font was changed
    HintCursorChanged = 11,    // a cursor moved, or a graphic/numeric window got the focus or was destroyed
    HintBringWindowUp = 12,    // an open status, alarm or cursor-values window comes to the front
    HintCursorWindowOpen = 13, // the cursor-values window was opened
    HintEventsChanged = 14,    // events or units changed, or the cursor-values window was closed
};

// The document of the open task, as far as the data layer needs it.
class TaskDocument {
public:
    virtual ~TaskDocument() = default;
    virtual void UpdateAllViews(int hint) = 0;
};

// The application's document of the open task (set by the GUI; none until then). The document
// is not owned here: its owner withdraws it before destroying it.
void SetTaskDocument(TaskDocument* document);
TaskDocument* GetTaskDocument();
// Forgets the document when it is the task document.
void WithdrawTaskDocument(const TaskDocument* document);

// Sends the hint to the views of the open task; nothing when no task is open.
void UpdateTaskViews(int hint);
