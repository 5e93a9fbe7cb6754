#pragma once

#include "TaskProgramApp.h"

#include <functional>

// What the presentation application works with: the task program's parts (the Open, User Event
// and Units dialogs; no others are used) and whether the user event may be inserted now.
struct PresentationParts : TaskProgramParts {
    // The Cursor Values window open, a cursor source, both cursors on one measured record. None:
    // never.
    std::function<bool()> userEventPossible;
};

// The presentation program's application: it shows stored tasks in numeric, graphic and Cursor
// Values windows without a monitor. Its start-up, the Open command over every stored task and the
// task-level commands, on the task programs' shared application.
class CPresentationApp : public TaskProgramApp {
public:
    explicit CPresentationApp(PresentationParts parts);

    bool InitInstance() override;

private:
    void AddCommands();
    // A graphic window that cannot be made is tried once more before the message.
    void OpenGraphicWindow();
    void OnOpenTask();
    // Loads the chosen task into the current document; false (with its message) when it cannot be
    // shown.
    bool LoadTask();
    void DropTaskDocuments();
    bool UserEventPossible() const;

    std::function<bool()> userEventPossible_;
};
