#pragma once

#include "OnlineApp.h"
#include "TaskWindowsApp.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>

class CMainFrame;
class OpenWindowsLayout;

// The dialogs that the presentation commands run. A missing dialog counts as cancelled.
struct PresentationDialogs {
    // Open Measurement Task over every stored task: the chosen task.
    std::function<std::optional<TaskListEntry>()> openTask;
    std::function<void()> userEvent;
    std::function<void()> units;
};

// What the presentation application works with besides the process-wide objects.
struct PresentationParts {
    // The stored window layout of the task; none: no windows are restored or saved.
    OpenWindowsLayout* layout = nullptr;
    // By template id; a template without its kind cannot open windows ("Unable to open window").
    std::map<int, OnlineWindowKind> windows;
    PresentationDialogs dialogs;
    // Whether the user event may be inserted now (the Cursor Values window open, a cursor source,
    // both cursors on one measured record). None: never.
    std::function<bool()> userEventPossible;
};

// The presentation program's application: it shows stored tasks in numeric, graphic and Cursor
// Values windows without a monitor. Its start-up, the Open command over every stored task, the
// window openers and the task-level commands.
class CPresentationApp : public TaskWindowsApp {
public:
    explicit CPresentationApp(PresentationParts parts);
    ~CPresentationApp() override;

    bool InitInstance() override;

    // Window openers; also used when a task's stored windows are restored. A graphic window that
    // cannot be made is tried once more before the message.
    void OnNewNumericWindow();
    void OnNewGraphicWindow();

    // Closes the open task: its windows are saved and it is marked closed. Never refuses.
    void CloseCurrentTask();

protected:
    void OnHelp() override;
    int UnableToOpenWindowId() const override;

private:
    void AddTemplates();
    void AddCommands();
    void AbandonMainWindow();
    void OnOpenTask();
    // Loads the chosen task into the current document; false (with its message) when it cannot be
    // shown.
    bool LoadTask();
    void DropTaskDocuments();

    PresentationParts parts_;
    std::unique_ptr<CMainFrame> frame_;
};
