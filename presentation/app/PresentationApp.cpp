#include "PresentationApp.h"

#include "AboutDialog.h"
#include "CurrentSequence.h"
#include "DBDoc.h"
#include "DbException.h"
#include "MeasDocTemplate.h"
#include "MessageBoxSink.h"
#include "Messages.h"
#include "OnlineMainFrame.h"
#include "OpenManual.h"
#include "PresentationCommands.h"
#include "PresentationMenus.h"
#include "PresentationResources.h"
#include "SplashWindow.h"
#include "TaskRecordsets.h"
#include "TaskViews.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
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

bool SplashWanted() {
    return !QCoreApplication::arguments().contains(QStringLiteral("--no-splash"));
}

void RunDialog(const std::function<void()>& dialog) {
    if (dialog) {
        dialog();
    }
}

// Whether the open task holds any event: a task that was never measured has none.
bool TaskHasEvents() {
    CORecEvent events;
    events.Open(CRecordset::snapshot);
    const bool any = !events.IsEOF();
    events.Close();
    return any;
}

} // namespace

CPresentationApp::CPresentationApp(PresentationParts parts)
    : TaskWindowsApp(PresentationTemplate::Graphic, PresentationTemplate::CursorValues),
      parts_(std::move(parts)) {
    AddCommands();
}

CPresentationApp::~CPresentationApp() {
    WithdrawCurrentDocument();
    SetMainWindow(nullptr);
    frame_.reset();
}

bool CPresentationApp::InitInstance() {
    CSplashWindow::EnableSplashScreen(SplashWanted());
    AddTemplates();

    MainFrameResources resources;
    resources.load = LoadPresentationResources;
    resources.icon = PresentationIcon;
    resources.splash = PresentationSplashPicture;
    frame_ = std::make_unique<CMainFrame>(nullptr, parts_.layout, std::move(resources));
    frame_->SetProgramTitle(QStringLiteral("Presentation"));
    frame_->LoadFrame();
    SetMainWindow(frame_.get());
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        frame_->resize(screen->availableSize() * 3 / 4);
    }
    frame_->show();
    frame_->UpdateCommandUi();

    // Without the system database there is no task list to open from: the program ends.
    bool opened = false;
    try {
        opened = GetSystemDatabase().OpenSystemDatabase();
    } catch (const CException& e) {
        AbandonMainWindow();
        ReportException(PresentationString::UnableToOpenSystemDatabase, e);
        return false;
    }
    if (!opened) {
        AbandonMainWindow();
        MessageBoxById(PresentationString::UnableToOpenSystemDatabase);
        return false;
    }
    LoadFonts();
    return true;
}

void CPresentationApp::AbandonMainWindow() {
    CSplashWindow::HideSplashScreen();
    SetMainWindow(nullptr);
    frame_.reset();
}

void CPresentationApp::AddTemplates() {
    TaskDocumentLinks links;
    links.layout = parts_.layout;
    AddTaskTemplates(TemplateTable, parts_.windows, links);
}

void CPresentationApp::AddCommands() {
    AddCommand(Std::FileOpen, [this] { OnOpenTask(); });
    AddCommand(Cmd::Font, [this] { OnFont(true); });
    AddCommand(Cmd::NewNumericWindow, [this] { OnNewNumericWindow(); });
    AddCommand(Cmd::NewGraphicWindow, [this] { OnNewGraphicWindow(); });
    AddCommand(Cmd::CursorValues, [this] { OnCursorValues(); });
    AddUpdateRule(Cmd::CursorValues, [this](CommandState& state) { state.Enable(TaskOpen()); });
    AddCommand(Cmd::Units, [this] { RunDialog(parts_.dialogs.units); });
    AddCommand(Cmd::UserEvent, [this] {
        if (parts_.userEventPossible && parts_.userEventPossible()) {
            RunDialog(parts_.dialogs.userEvent);
        }
    });
    AddUpdateRule(Cmd::UserEvent, [this](CommandState& state) {
        state.Enable(parts_.userEventPossible && parts_.userEventPossible());
    });
    AddCommand(Cmd::OpenManual, [] { OpenManual(); });
    AddCommand(Std::AppAbout, [this] {
        CAboutDlg about(PresentationAboutInfo(), MainWindow());
        about.DoModal();
    });
    // Exit ends the program at once: the main window goes without its close handling, so the
    // window layout is not saved.
    AddCommand(Std::AppExit, [this] {
        if (frame_) {
            frame_->hide();
        }
        if (QThread::currentThread()->loopLevel() > 0) {
            QCoreApplication::exit(0);
        }
    });
}

void CPresentationApp::OnHelp() {
    OpenManual();
}

int CPresentationApp::UnableToOpenWindowId() const {
    return PresentationString::UnableToOpenWindow;
}

void CPresentationApp::OnNewNumericWindow() {
    OpenNewWindow(PresentationTemplate::Numeric);
}

void CPresentationApp::OnNewGraphicWindow() {
    ChildFrame* frame = CreateWindow(PresentationTemplate::Graphic, true);
    if (frame == nullptr) {
        frame = CreateWindow(PresentationTemplate::Graphic);
    }
    if (frame != nullptr) {
        ShowWindow(frame);
    }
}

void CPresentationApp::CloseCurrentTask() {
    if (!TaskOpen()) {
        return;
    }
    if (CDBDoc* document = CurrentDocument()) {
        document->CloseOpenTask();
    }
    GetSystemDatabase().SetTaskOpen(false);
}

void CPresentationApp::DropTaskDocuments() {
    GetSystemDatabase().SetTaskOpen(false);
    if (DocTemplate* graphic = Template(PresentationTemplate::Graphic)) {
        graphic->CloseAllDocuments(false);
    }
}

void CPresentationApp::OnOpenTask() {
    // The open task stays as it is until a task is chosen.
    const std::optional<TaskListEntry> task =
        parts_.dialogs.openTask ? parts_.dialogs.openTask() : std::nullopt;
    if (!task) {
        return;
    }
    CloseCurrentTask();
    CloseAllDocuments(false);
    CDBDoc* document = NewCurrentDocument(task->description);
    SystemDatabase& system = GetSystemDatabase();
    system.SetTaskName(task->name);
    system.SetTaskDescription(task->description);
    GetCurrentSequence().Settings().CloseTaskSequence();
    if (!LoadTask()) {
        DropTaskDocuments();
        return;
    }
    system.SetTaskOpen(true);
    if (document != nullptr) {
        document->OnOpenDocument({});
    }
}

bool CPresentationApp::LoadTask() {
    try {
        GetCurrentSequence().Settings().LoadTaskSequence();
        bool hasEvents = false;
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
        ShowExceptionMessage(e);
        return false;
    }
    return true;
}
