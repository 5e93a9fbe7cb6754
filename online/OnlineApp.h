#pragma once

#include "Application.h"
#include "DocTemplate.h"
#include "SystemDatabase.h"
#include "WindowFonts.h"

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

class CDBDoc;
class CMainFrame;
class ChildFrame;
class OnlineConnection;
class OpenWindowsLayout;

// How the windows of one template are made: its frame and its view.
struct OnlineWindowKind {
    DocTemplate::FrameFactory makeFrame;
    DocTemplate::ViewFactory makeView;
};

// The dialogs that the task commands run. A missing dialog counts as cancelled.
struct OnlineDialogs {
    // New Measurement Task: the entered description.
    std::function<std::optional<std::string>()> newTask;
    // Open Measurement Task: the chosen task.
    std::function<std::optional<TaskListEntry>()> openTask;
    // Start Measurement Sequence (it starts the sequence itself).
    std::function<void()> startSequence;
    // The sequence-settings sheet on the current sequence.
    std::function<void()> sequenceSettings;
    std::function<void()> userEvent;
    std::function<void()> units;
    std::function<void()> communication;
};

// What the online application works with besides the process-wide objects and the connection.
struct OnlineParts {
    // The stored window layout of the task; none: no windows are restored or saved.
    OpenWindowsLayout* layout = nullptr;
    // By template id; a template without its kind cannot open windows ("Unable to open window").
    std::map<int, OnlineWindowKind> windows;
    OnlineDialogs dialogs;
    // The waits of the program's end. Empty: a wait that keeps the event loop running.
    std::function<void(std::chrono::milliseconds)> sleep;
};

// The online program's application: its start-up, the task-level commands with their update
// rules by connection state and open task, the window openers and the program's end.
class COnlineApp : public Application {
public:
    COnlineApp(OnlineConnection& connection, OnlineParts parts);
    ~COnlineApp() override;

    bool InitInstance() override;
    int ExitInstance() override;

    DocTemplate* Template(int templateId) const;
    // The document of every window of the task; none until the first New or Open.
    CDBDoc* CurrentDocument();
    const WindowFonts& Fonts() const { return fonts_; }
    // Makes the three fonts again and tells the task's windows (hint 10).
    void RebuildFonts();

    // Window openers; also used when a task's stored windows are restored. An open Alarm Status,
    // Measurement Status or Cursor Values window is brought forward instead of opening another.
    void OnNewNumericWindow();
    void OnNewGraphicWindow();
    void OnAlarmStatus();
    void OnMeasurementStatus();
    void OnCursorValues();

    // Closes the open task (asking to stop a running measurement); Yes or No (DialogResult).
    int CloseCurrentTask();

protected:
    void OnHelp() override;

private:
    void AddTemplates();
    void AttachObservers();
    void AddCommands();
    void AbandonMainWindow();
    bool TaskOpen() const;
    int ConnectionState() const;

    CDBDoc* NewCurrentDocument(const std::string& title);
    void CloseTaskWindows();
    ChildFrame* CreateWindow(int templateId);
    void ShowWindow(ChildFrame* frame);
    void OpenNewWindow(int templateId);
    void BringWindowForward(int templateId);

    void OnNewTask();
    void OnOpenTask();
    void OnFont();
    void OnStartSequence();
    void Sleep(std::chrono::milliseconds time);

    OnlineConnection& connection_;
    OnlineParts parts_;
    std::unique_ptr<CMainFrame> frame_;
    CDBDoc* currentDocument_ = nullptr;
    WindowFonts fonts_;
    bool observersAttached_ = false;
};
