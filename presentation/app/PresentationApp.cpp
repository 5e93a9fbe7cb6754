/*
 * Runs the presentation program: the constructor registers its commands, InitInstance sets up
 * templates, the main frame and the system database, and OnOpenTask replaces the open task by one
 * the user picks. LoadTask locks the task for viewing and refuses it without events, in which case
 * DropTaskDocuments marks the task closed and closes the graphic documents, the same step Exit
 * takes.
 */
#include "PresentationApp.h"

#include "AboutDialog.h"
#include "CurrentSequence.h"
#include "DBDoc.h"
#include "DbException.h"
#include "MessageBoxSink.h"
#include "Messages.h"
#include "OpenManual.h"
#include "PresentationCommands.h"
#include "PresentationMenus.h"
#include "PresentationResources.h"
#include "SplashWindow.h"
#include "StandardCommands.h"
#include "SystemDatabase.h"
#include "TaskOpening.h"
#include "TaskProgramFrame.h"
#include "TaskRecordsets.h"

#include <QCoreApplication>
#include <QThread>

namespace {

namespace Cmd = PresentationCommand;
namespace Std = StandardCommand;

// In the order they are registered.
constexpr TaskTemplateEntry TemplateTable[] = {
    {PresentationTemplate::Numeric,
     "Numeric Window\n\nNumeric Window\n\n\nPresentation.Document\nPresentation Document"},
    {PresentationTemplate::Graphic,
     "Graphic Window\n\nGraphic Window\n\n\nPresentation.Document\nPresentation Document"},
    {PresentationTemplate::CursorValues,
     "Cursor Values\n\nCursor Values\n\n\nPresentation.Document\nPresentation Document"},
};

// The splash is shown unless --no-splash is among the program's arguments.
bool SplashWanted() {
    return !QCoreApplication::arguments().contains(QStringLiteral("--no-splash"));
}

// An empty dialog function is skipped, so a part without that dialog makes the command do nothing.
void RunDialog(const std::function<void()>& dialog) {
    if (dialog) {
        dialog();
    }
}

// Whether the open task holds any event: a task that was never measured has none.
bool TaskHasEvents() {
    // Any first row counts; the recordset is closed again before returning.
    CORecEvent events;
    events.Open(CRecordset::snapshot);
    const bool any = !events.IsEOF();
    events.Close();
    return any;
}

} // namespace

// userEventPossible_ is taken from parts after the base has received its TaskProgramParts portion,
// then the commands are registered.
CPresentationApp::CPresentationApp(PresentationParts parts)
    : TaskProgramApp(static_cast<TaskProgramParts&&>(parts),
                     {PresentationTemplate::Graphic, PresentationTemplate::Numeric,
                      PresentationTemplate::CursorValues, 0}),
      userEventPossible_(std::move(parts.userEventPossible)) {
    AddCommands();
}

bool CPresentationApp::InitInstance() {
    // The splash choice and the templates are set before the main frame is made and shown.
    CSplashWindow::EnableSplashScreen(SplashWanted());
    AddTemplates(TemplateTable);

    MainFrameForm form{LoadPresentationResources, PresentationSplashPicture(), PresentationIcon()};
    CMainFrame& frame =
        CreateMainFrame(std::make_unique<CMainFrame>(nullptr, Parts().layout, std::move(form)));
    frame.SetProgramTitle(QStringLiteral("Presentation"));
    ShowMainFrame();
    // Without the system database there is no task list to open from: the program ends.
    return OpenSystemDatabase(PresentationString::UnableToOpenSystemDatabase,
                              PresentationString::UnableToOpenSystemDatabase);
}

// An empty userEventPossible function means the user event is never possible.
bool CPresentationApp::UserEventPossible() const {
    return userEventPossible_ && userEventPossible_();
}

void CPresentationApp::AddCommands() {
    AddCommand(Std::FileOpen, [this] { OnOpenTask(); });
    AddCommand(Cmd::Font, [this] { ChooseFont(false); });
    AddCommand(Cmd::NewNumericWindow, [this] { OnNewNumericWindow(); });
    AddCommand(Cmd::NewGraphicWindow, [this] { OpenGraphicWindow(); });
    AddCommand(Cmd::CursorValues, [this] { OnCursorValues(); });
    AddUpdateRule(Cmd::CursorValues, [this](CommandState& state) { state.Enable(TaskOpen()); });
    AddCommand(Cmd::Units, [this] { RunDialog(Parts().dialogs.units); });
    // The condition is tested again when the command runs, not only by its update rule.
    AddCommand(Cmd::UserEvent, [this] {
        if (UserEventPossible()) {
            RunDialog(Parts().dialogs.userEvent);
        }
    });
    AddUpdateRule(Cmd::UserEvent, [this](CommandState& state) { state.Enable(UserEventPossible()); });
    AddCommand(Cmd::OpenManual, [] { OpenManual(); });
    AddCommand(Std::AppAbout, [this] {
        CAboutDlg about(PresentationAboutInfo(), MainWindow());
        about.DoModal();
    });
    // Exit ends the program at once: the main window goes without its close handling, so the
    // window layout is not saved. The task closes with its windows and connections.
    AddCommand(Std::AppExit, [this] {
        if (CMainFrame* frame = Frame()) {
            frame->hide();
        }
        DropTaskDocuments();
        // QCoreApplication::exit only acts on a running event loop, so it is called just when one
        // is.
        if (QThread::currentThread()->loopLevel() > 0) {
            QCoreApplication::exit(0);
        }
    });
}

// The call with true comes first; only if it yields no frame is the plain call made, and a frame
// is shown only when one exists.
void CPresentationApp::OpenGraphicWindow() {
    ChildFrame* frame = CreateWindow(PresentationTemplate::Graphic, true);
    if (frame == nullptr) {
        frame = CreateWindow(PresentationTemplate::Graphic);
    }
    if (frame != nullptr) {
        ShowWindow(frame);
    }
}

void CPresentationApp::DropTaskDocuments() {
    GetSystemDatabase().SetTaskOpen(false);
    if (DocTemplate* graphic = Template(PresentationTemplate::Graphic)) {
        graphic->CloseAllDocuments(false);
    }
}

void CPresentationApp::OnOpenTask() {
    // Without a monitor nothing is measuring: the open task always closes, its windows saved.
    CloseCurrentTask();
    // By now the previous task is closed, so cancelling the choice leaves no task open.
    const std::optional<TaskListEntry> task =
        Parts().dialogs.openTask ? Parts().dialogs.openTask() : std::nullopt;
    if (!task) {
        return;
    }
    CloseTaskWindows();
    CDBDoc* document = NewCurrentDocument(task->description);
    SystemDatabase& system = GetSystemDatabase();
    system.SetTaskName(task->name);
    system.SetTaskDescription(task->description);
    GetCurrentSequence().Settings().CloseTaskSequence();
    // The task is marked open only after a successful load; a failed one drops the documents made
    // above.
    if (!LoadTask()) {
        DropTaskDocuments();
        return;
    }
    system.SetTaskOpen(true);
    // The new document is opened last, once the task counts as open.
    if (document != nullptr) {
        document->OnOpenDocument({});
    }
}

bool CPresentationApp::LoadTask() {
    try {
        LockStoredTask(GetSystemDatabase().GetTaskDescription(), TaskUse::Viewing);
        GetCurrentSequence().Settings().LoadTaskSequence();
        bool hasEvents = false;
        // A database error while looking for events counts as no events and gives the
        // NoMeasurements message, not the open-failure one.
        try {
            hasEvents = TaskHasEvents();
        } catch (const CDBException&) {
            hasEvents = false;
        }
        if (!hasEvents) {
            MessageBoxById(PresentationString::NoMeasurements);
            return false;
        }
    } catch (const CException& e) {
        ShowTaskOpenFailure(e);
        return false;
    }
    return true;
}
