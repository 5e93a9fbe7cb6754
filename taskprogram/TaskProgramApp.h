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
#include <span>
#include <string>

class CDBDoc;
class CMainFrame;
class ChildFrame;
class TaskProgramConnection;
class OpenWindowsLayout;
class SequenceStopBeforeExit;

// How the windows of one template are made: its frame and its view.
struct TaskWindowKind {
    DocTemplate::FrameFactory makeFrame;
    DocTemplate::ViewFactory makeView;
};

// The dialogs that the task commands run. A missing dialog counts as cancelled.
struct TaskProgramDialogs {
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

// What a task program's application works with besides the process-wide objects and the
// connection.
struct TaskProgramParts {
    // The stored window layout of the task; none: no windows are restored or saved.
    OpenWindowsLayout* layout = nullptr;
    // By template id; a template without its kind cannot open windows ("Unable to open window").
    std::map<int, TaskWindowKind> windows;
    TaskProgramDialogs dialogs;
    // The waits of the program's end. Empty: a wait that keeps the event loop running.
    std::function<void(std::chrono::milliseconds)> sleep;
};

// One window template of a program: its id (also its menu's) and its template string.
struct TaskTemplateEntry {
    int id;
    const char* templateString;
};

// The MDI application of a program that works on one task at a time (online, calibration,
// presentation): its window templates on the task's document, the current document, the window
// openers, the three fonts, the closing of the open task and the program's end. The programs add
// their start-up and their commands. A program without a monitor (presentation) has no
// connection: it never measures, connects or waits for the monitor at its end.
class TaskProgramApp : public Application {
public:
    // The ids of the templates the openers use; the graphic template owns the current document.
    struct TemplateIds {
        int graphic;
        int numeric;
        int cursorValues;
        int status;
    };

    TaskProgramApp(TaskProgramConnection& connection, TaskProgramParts parts, TemplateIds ids);
    // A program without a monitor.
    TaskProgramApp(TaskProgramParts parts, TemplateIds ids);
    ~TaskProgramApp() override;

    int ExitInstance() override;

    DocTemplate* Template(int templateId) const;
    // The document of every window of the task; none until the first New or Open.
    CDBDoc* CurrentDocument();
    const WindowFonts& Fonts() const { return fonts_; }
    // Makes the three fonts again and tells the task's windows (hint 10).
    void RebuildFonts();

    // Window openers; also used when a task's stored windows are restored. An open Measurement
    // Status or Cursor Values window is brought forward instead of opening another.
    void OnNewNumericWindow();
    void OnNewGraphicWindow();
    void OnMeasurementStatus();
    void OnCursorValues();

    // Closes the open task (asking to stop a running measurement); Yes or No (DialogResult).
    int CloseCurrentTask();

protected:
    void OnHelp() override;
    // While a running sequence is being stopped before the end, keys and clicks on the main
    // window are not taken.
    bool PreTranslateEvent(QObject* receiver, QEvent* event) override;

    // Before the program ends: true when no sequence runs. Otherwise the running sequence is
    // stopped with the main window still shown under the wait cursor, false is returned, and
    // endAfterwards runs once the sequence has ended; a further request meanwhile is refused and
    // starts no second stop.
    bool StopSequenceBeforeEnd(std::function<void()> endAfterwards);
    // A sequence is being stopped before the end (StopSequenceBeforeEnd has not run its end yet).
    bool StoppingBeforeEnd() const;

    // Registers the templates in the order of the table, each with its window kind of the parts.
    void AddTemplates(std::span<const TaskTemplateEntry> table);
    void AddTemplate(const TaskTemplateEntry& entry, const TaskWindowKind& kind);
    // Makes the main frame, loads it and makes it the main window.
    CMainFrame& CreateMainFrame(std::unique_ptr<CMainFrame> frame);
    // Opens the system database and makes the fonts; on failure shows the program's message
    // (exceptionMessage with the exception's text, or failureMessage) and gives the main window
    // up. False: the program ends.
    bool OpenSystemDatabase(int exceptionMessage, int failureMessage);
    // Shows the main window, three quarters of the screen, with its commands brought up to date.
    void ShowMainFrame();
    void AbandonMainWindow();
    // Ends the program without closing its main window the usual way (nothing is asked, no window
    // layout saved): the window goes at once and the event loop ends. The window object lives on
    // until the application goes, so nothing still running further up the stack loses it.
    void EndWithoutClosing();
    CMainFrame* Frame() const { return frame_.get(); }

    bool TaskOpen() const;
    int ConnectionState() const;
    // Only in a program with a monitor.
    TaskProgramConnection& Connection() { return *connection_; }
    TaskProgramParts& Parts() { return parts_; }

    CDBDoc* NewCurrentDocument(const std::string& title);
    // Closes every window of the task at once.
    void CloseTaskWindows();
    // A new window of the template on the task's document; "Unable to open window" when it cannot
    // be made, unless quiet.
    ChildFrame* CreateWindow(int templateId, bool quiet = false);
    void ShowWindow(ChildFrame* frame);
    void OpenNewWindow(int templateId);
    void BringWindowForward(int templateId);
    // The open window of the template, if any.
    ChildFrame* OpenWindowOf(int templateId) const;
    // The Open command: closes the open task, connects (offline work allowed), asks for the task,
    // checks its monitor's filter configuration and opens it as the current task to measure into,
    // with its stored windows; a task that another program measures or uploads into is refused
    // before anything of it is read or written. closeSequence closes the program's current sequence;
    // loadSequence loads the chosen task's, throwing CException when it cannot: the failure is shown and no
    // task is left open.
    void OpenTask(const std::function<void()>& closeSequence,
                  const std::function<void(const TaskListEntry&)>& loadSequence);
    // The font dialog on the stored font; a chosen font is stored and the fonts made again. With
    // limits, a size in points is kept between 5 and 20.
    void ChooseFont(bool limitSize);
    void Sleep(std::chrono::milliseconds time);

private:
    TaskProgramConnection* connection_ = nullptr;
    TaskProgramParts parts_;
    TemplateIds ids_;
    std::unique_ptr<SequenceStopBeforeExit> sequenceStop_;
    std::unique_ptr<CMainFrame> frame_;
    CDBDoc* currentDocument_ = nullptr;
    WindowFonts fonts_;
};
