#pragma once

#include "Application.h"
#include "DocTemplate.h"
#include "TaskDocumentLinks.h"
#include "WindowFonts.h"

#include <map>
#include <span>
#include <string>

class CDBDoc;
class ChildFrame;

// How the windows of one template are made: its frame and its view.
struct OnlineWindowKind {
    DocTemplate::FrameFactory makeFrame;
    DocTemplate::ViewFactory makeView;
};

// A window template of a program: its id and its template string.
struct TaskTemplateEntry {
    int id;
    const char* templateString;
};

// The application machinery that the task programs (online, calibration, presentation) share:
// the window templates by id with the task's document (made from the graphic template), the
// window openers, and the window fonts with the Font command.
class TaskWindowsApp : public Application {
public:
    // The ids of the graphic window's and the Cursor Values window's templates in the program.
    TaskWindowsApp(int graphicTemplate, int cursorTemplate);
    ~TaskWindowsApp() override;

    DocTemplate* Template(int templateId) const;
    // The document of every window of the task; none until the first New or Open.
    CDBDoc* CurrentDocument();
    const WindowFonts& Fonts() const { return fonts_; }
    // Makes the three fonts again and tells the task's windows (hint 10).
    void RebuildFonts();
    // An open Cursor Values window is brought forward instead of opening another.
    void OnCursorValues();

protected:
    // Registers the templates in the order given, each on the task's document; a template without
    // its window kind cannot open windows.
    void AddTaskTemplates(std::span<const TaskTemplateEntry> entries,
                          const std::map<int, OnlineWindowKind>& windows, TaskDocumentLinks links);
    bool TaskOpen() const;
    // A new document of the graphic template becomes the task's document.
    CDBDoc* NewCurrentDocument(const std::string& title);
    // A new window of the template on the task's document; "Unable to open window" (by the
    // program's id) when it cannot be made, unless quiet.
    ChildFrame* CreateWindow(int templateId, bool quiet = false);
    void ShowWindow(ChildFrame* frame);
    void OpenNewWindow(int templateId);
    void BringWindowForward(int templateId);
    // The font dialog on the stored font; a chosen one is stored and the windows take it. The
    // size is kept within limits unless unlimited.
    void OnFont(bool unlimitedSize);
    void LoadFonts();
    // The task's document is no longer the one the windows tell (before the frame goes).
    void WithdrawCurrentDocument();

    // The message shown when a window cannot be made.
    virtual int UnableToOpenWindowId() const = 0;

private:
    int graphicTemplate_;
    int cursorTemplate_;
    CDBDoc* currentDocument_ = nullptr;
    WindowFonts fonts_;
};
