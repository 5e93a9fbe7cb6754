/*
 * Runs a one-task-at-a-time MDI program: templates registered from a table get their frame and
 * view factories from the parts, and every window opens on one current document owned by the
 * graphic template, rechecked on each use. OpenTask closes the old task, connects, asks for a task
 * and loads its sequence under a lock, falling back to an empty document on failure. The optional
 * connection drives the end: main-window input is held back while SequenceStopBeforeExit stops a
 * sequence, and ExitInstance waits for the monitor. Font changes go through the system database
 * and reach the views as a hint.
 */
#include "TaskProgramApp.h"

#include "ChildFrame.h"
#include "CursorSource.h"
#include "DBDoc.h"
#include "DbException.h"
#include "LimitedFontDialog.h"
#include "MeasDocTemplate.h"
#include "MeasurementStore.h"
#include "MessageBoxSink.h"
#include "Messages.h"
#include "OpenManual.h"
#include "SequenceStopBeforeExit.h"
#include "SplashWindow.h"
#include "StandardCommands.h"
#include "TaskDocumentLinks.h"
#include "TaskOpening.h"
#include "TaskProgramConnection.h"
#include "TaskProgramFrame.h"
#include "TaskViews.h"
#include "WindowStringIds.h"

#include <QApplication>
#include <QEventLoop>
#include <QFontDialog>
#include <QScreen>
#include <QTimer>
#include <algorithm>

namespace {

// Inclusive point-size bounds passed to the limited font dialog.
constexpr int SmallestFontPoints = 5;
constexpr int LargestFontPoints = 20;
// Waits of ExitInstance, both through Sleep so the parts can replace them.
constexpr std::chrono::milliseconds BusyMonitorWait{10000};
constexpr std::chrono::milliseconds FinalWait{500};

void WaitKeepingEventsFlowing(std::chrono::milliseconds time) {
    QEventLoop loop;
    QTimer::singleShot(time, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

// Only this constructor makes the stopper; without a connection sequenceStop_ stays null, which
// each user of it checks.
TaskProgramApp::TaskProgramApp(TaskProgramConnection& connection, TaskProgramParts parts, TemplateIds ids)
    : connection_(&connection), parts_(std::move(parts)), ids_(ids),
      sequenceStop_(std::make_unique<SequenceStopBeforeExit>(connection)) {}

TaskProgramApp::TaskProgramApp(TaskProgramParts parts, TemplateIds ids)
    : parts_(std::move(parts)), ids_(ids) {}

// The task document is withdrawn and the main window cleared before the frame they refer to is
// destroyed.
TaskProgramApp::~TaskProgramApp() {
    WithdrawTaskDocument(currentDocument_);
    SetMainWindow(nullptr);
    frame_.reset();
}

int TaskProgramApp::ExitInstance() {
    if (connection_ == nullptr) {
        return 0;
    }
    // Example: a monitor still busy after the stop request makes the end wait 10000 + 500 = 10500
    // ms, an idle one 500 ms; the state is read only once.
    connection_->StopIfMeasuring();
    if (connection_->GetState() != TaskProgramConnection::Idle) {
        Sleep(BusyMonitorWait);
    }
    Sleep(FinalWait);
    return 0;
}

void TaskProgramApp::AddTemplates(std::span<const TaskTemplateEntry> table) {
    for (const TaskTemplateEntry& entry : table) {
        // An id missing from parts_.windows still gets a template, with a default TaskWindowKind
        // whose factories are empty.
        const auto found = parts_.windows.find(entry.id);
        AddTemplate(entry, found != parts_.windows.end() ? found->second : TaskWindowKind());
    }
}

void TaskProgramApp::AddTemplate(const TaskTemplateEntry& entry, const TaskWindowKind& kind) {
    TaskDocumentLinks links;
    links.measurement = connection_ != nullptr ? &connection_->Measurement() : nullptr;
    links.layout = parts_.layout;
    AddDocTemplate(std::make_unique<CMeasDocTemplate>(entry.id, QString::fromUtf8(entry.templateString),
                                                      kind.makeFrame, kind.makeView, links));
}

CMainFrame& TaskProgramApp::CreateMainFrame(std::unique_ptr<CMainFrame> frame) {
    frame_ = std::move(frame);
    // The frame gets the stopper (null without a connection) before it is loaded and made the main
    // window.
    frame_->SetSequenceStop(sequenceStop_.get());
    frame_->LoadFrame();
    SetMainWindow(frame_.get());
    return *frame_;
}

bool TaskProgramApp::OpenSystemDatabase(int exceptionMessage, int failureMessage) {
    SystemDatabase& system = GetSystemDatabase();
    bool opened = false;
    try {
        // An exception returns before the fonts are made; a plain false still makes them from the
        // database before the failure message.
        opened = system.OpenSystemDatabase();
    } catch (const CException& e) {
        ReportException(exceptionMessage, e);
        AbandonMainWindow();
        return false;
    }
    fonts_ = WindowFonts::FromSystemDatabase(system);
    if (!opened) {
        // The main window is not shown for a program that ends at once.
        AbandonMainWindow();
        MessageBoxById(failureMessage);
        return false;
    }
    return true;
}

void TaskProgramApp::ShowMainFrame() {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // Example: an available area of 1920×1080 gives 1440×810; without a primary screen the
        // frame keeps its size.
        frame_->resize(screen->availableSize() * 3 / 4);
    }
    frame_->show();
    // Under a window manager the main window comes up over the splash window: bring it back.
    if (CSplashWindow* splash = CSplashWindow::Current()) {
        splash->raise();
    }
    frame_->UpdateCommandUi();
}

void TaskProgramApp::AbandonMainWindow() {
    CSplashWindow::HideSplashScreen();
    SetMainWindow(nullptr);
    frame_.reset();
}

void TaskProgramApp::OnHelp() {
    OpenManual();
}

bool TaskProgramApp::PreTranslateEvent(QObject* receiver, QEvent* event) {
    // Held-back input is consumed here (true) and never reaches the base class.
    if (sequenceStop_ && sequenceStop_->HoldsBack(receiver, *event, MainWindow())) {
        return true;
    }
    return Application::PreTranslateEvent(receiver, event);
}

bool TaskProgramApp::StopSequenceBeforeEnd(std::function<void()> endAfterwards) {
    // Without a stopper (no connection) the program may always end at once.
    return !sequenceStop_ || sequenceStop_->StopFirst(std::move(endAfterwards));
}

bool TaskProgramApp::StoppingBeforeEnd() const {
    return sequenceStop_ && sequenceStop_->IsStopping();
}

void TaskProgramApp::EndWithoutClosing() {
    CSplashWindow::HideSplashScreen();
    if (frame_) {
        frame_->hide();
    }
    // The frame is hidden but not destroyed; quit ends the event loop only once control returns to
    // it.
    SetMainWindow(nullptr);
    QCoreApplication::quit();
}

bool TaskProgramApp::TaskOpen() const {
    return GetSystemDatabase().IsTaskOpen();
}

int TaskProgramApp::ConnectionState() const {
    return connection_ != nullptr ? connection_->GetState() : TaskProgramConnection::Idle;
}

DocTemplate* TaskProgramApp::Template(int templateId) const {
    for (const auto& docTemplate : DocTemplates()) {
        if (docTemplate->ResourceId() == templateId) {
            return docTemplate.get();
        }
    }
    return nullptr;
}

CDBDoc* TaskProgramApp::CurrentDocument() {
    // The graphic template owns the current document; once it has closed it, there is none.
    const DocTemplate* graphic = Template(ids_.graphic);
    // currentDocument_ is a raw pointer the graphic template may already have deleted; it is kept
    // only while it is still among that template's documents, otherwise it becomes null.
    const bool alive =
        graphic != nullptr &&
        std::any_of(graphic->Documents().begin(), graphic->Documents().end(),
                    [this](const auto& document) { return document.get() == currentDocument_; });
    if (!alive) {
        currentDocument_ = nullptr;
    }
    return currentDocument_;
}

CDBDoc* TaskProgramApp::NewCurrentDocument(const std::string& title) {
    DocTemplate* graphic = Template(ids_.graphic);
    // Null when the template is missing or makes another kind of document; the result, null
    // included, is published as the task document.
    currentDocument_ = graphic != nullptr ? dynamic_cast<CDBDoc*>(graphic->CreateNewDocument()) : nullptr;
    if (currentDocument_ != nullptr) {
        currentDocument_->SetTitle(QString::fromStdString(title));
    }
    SetTaskDocument(currentDocument_);
    return currentDocument_;
}

ChildFrame* TaskProgramApp::CreateWindow(int templateId, bool quiet) {
    CDBDoc* document = CurrentDocument();
    DocTemplate* docTemplate = Template(templateId);
    ChildFrame* frame = document != nullptr && docTemplate != nullptr
                            ? docTemplate->CreateNewFrame(*document, GetMainFrame())
                            : nullptr;
    // Null means no current document, no such template, or a frame that could not be made; the
    // message shows only when not quiet.
    if (frame == nullptr && !quiet) {
        MessageBoxById(GetWindowStringIds().unableToOpenWindow);
    }
    return frame;
}

void TaskProgramApp::ShowWindow(ChildFrame* frame) {
    // A window that the task's stored layout restores minimized stays so.
    const bool minimized = frame->isMinimized();
    // A current document must exist here; CreateWindow returns a frame only when there was one.
    frame->Template()->InitialUpdateFrame(frame, *CurrentDocument(), true);
    if (minimized) {
        frame->showMinimized();
    }
}

void TaskProgramApp::OpenNewWindow(int templateId) {
    if (ChildFrame* frame = CreateWindow(templateId)) {
        ShowWindow(frame);
    }
}

void TaskProgramApp::BringWindowForward(int templateId) {
    UpdateTaskViews(HintBringWindowUp);
    if (ChildFrame* frame = OpenWindowOf(templateId)) {
        frame->ActivateFrame();
    }
}

ChildFrame* TaskProgramApp::OpenWindowOf(int templateId) const {
    if (const MainFrame* main = GetMainFrame()) {
        for (ChildFrame* frame : main->ChildFrames()) {
            if (frame->Template() != nullptr && frame->Template()->ResourceId() == templateId) {
                return frame;
            }
        }
    }
    return nullptr;
}

void TaskProgramApp::OnNewNumericWindow() {
    OpenNewWindow(ids_.numeric);
}

void TaskProgramApp::OnNewGraphicWindow() {
    OpenNewWindow(ids_.graphic);
}

void TaskProgramApp::OnMeasurementStatus() {
    // Only one status window: when the connection reports it open it is brought forward instead.
    if (connection_ != nullptr && connection_->IsStatusWindowOpen()) {
        BringWindowForward(ids_.status);
        return;
    }
    // The status window marks itself open in the connection.
    if (ChildFrame* frame = CreateWindow(ids_.status)) {
        ShowWindow(frame);
    }
}

void TaskProgramApp::OnCursorValues() {
    CursorSource& cursors = CursorSourceInstance();
    if (cursors.IsCursorWindowOpen()) {
        BringWindowForward(ids_.cursorValues);
        return;
    }
    if (ChildFrame* frame = CreateWindow(ids_.cursorValues)) {
        ShowWindow(frame);
        // The cursor window is marked open only once shown; the views then get the cursor-changed
        // hint before the window-open hint.
        cursors.SetCursorWindowOpen(true);
        UpdateTaskViews(HintCursorChanged);
        UpdateTaskViews(HintCursorWindowOpen);
    }
}

int TaskProgramApp::CloseCurrentTask() {
    if (!TaskOpen()) {
        return DialogResult::Yes;
    }
    CDBDoc* document = CurrentDocument();
    if (document == nullptr) {
        // An open task without a live current document gets a fresh one, so CloseOpenTask has a
        // document to run on.
        document = NewCurrentDocument({});
    }
    // A refusal answers No and leaves windows and document as they are.
    if (document != nullptr && !document->CloseOpenTask()) {
        return DialogResult::No;
    }
    CloseTaskWindows();
    NewCurrentDocument({});
    return DialogResult::Yes;
}

void TaskProgramApp::CloseTaskWindows() {
    CloseAllDocuments(false);
    // The closed windows go at once: the Alarm Status, Measurement Status and Cursor Values
    // windows are marked closed only as they go, and the task's stored windows may be opened
    // again before control returns to the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TaskProgramApp::OpenTask(const std::function<void()>& closeSequence,
                              const std::function<void(const TaskListEntry&)>& loadSequence) {
    // Each step can end the command: a refused close, a failed connection, a missing or cancelled
    // dialog, or a failed filter check.
    if (CloseCurrentTask() != DialogResult::Yes) {
        return;
    }
    if (connection_ != nullptr && !connection_->EnsureConnected(true)) {
        return;
    }
    const std::optional<TaskListEntry> task =
        parts_.dialogs.openTask ? parts_.dialogs.openTask() : std::nullopt;
    if (!task) {
        return;
    }
    if (connection_ != nullptr && !connection_->CheckFilterConfiguration(task->serial)) {
        return;
    }
    CloseTaskWindows();
    CDBDoc* document = NewCurrentDocument(task->description);

    SystemDatabase& system = GetSystemDatabase();
    system.SetTaskName(task->name);
    system.SetTaskDescription(task->description);
    // The program's current sequence and the store's recordsets are closed before the lock is
    // taken and the new sequence loaded.
    closeSequence();
    GetMeasurementStore().CloseRecordsets();
    try {
        LockStoredTask(task->description, TaskUse::Measuring);
        loadSequence(*task);
    } catch (const CException& e) {
        // On failure the task is marked closed and the graphic template's documents go, taking the
        // new document with them.
        ShowTaskOpenFailure(e);
        system.SetTaskOpen(false);
        Template(ids_.graphic)->CloseAllDocuments(false);
        // The closed documents took the current one with them: an empty one takes its place.
        NewCurrentDocument({});
        return;
    }
    system.SetTaskOpen(true);
    if (document != nullptr) {
        document->OnOpenDocument({});
    }
}

void TaskProgramApp::ChooseFont(bool limitSize) {
    SystemDatabase& system = GetSystemDatabase();
    // The stored font, which another program may have changed meanwhile.
    if (system.ReloadGlobalSettings()) {
        RebuildFonts();
    }
    const QFont current = FontFromLogFont(system.GetFont());
    QFont font;
    if (limitSize) {
        // Only the sizes the windows take are offered.
        const std::optional<QFont> chosen =
            LimitedFontDialog::GetFont(current, SmallestFontPoints, LargestFontPoints, MainWindow());
        if (!chosen) {
            return;
        }
        font = *chosen;
    } else {
        bool chosen = false;
        font = QFontDialog::getFont(&chosen, current, MainWindow(), QStringLiteral("Font"));
        if (!chosen) {
            return;
        }
    }
    // The font height is converted at the main window's vertical DPI, or at 96 without a main
    // window.
    const int logPixelsY = MainWindow() != nullptr ? MainWindow()->logicalDpiY() : 96;
    system.SetLogFont(LogFontFromFont(font, system.GetFont(), logPixelsY));
    system.SaveGlobalSettings();
    RebuildFonts();
}

void TaskProgramApp::RebuildFonts() {
    fonts_ = WindowFonts::FromSystemDatabase(GetSystemDatabase());
    UpdateTaskViews(HintFontChanged);
}

void TaskProgramApp::Sleep(std::chrono::milliseconds time) {
    // A sleep from the parts replaces the event-loop wait entirely.
    if (parts_.sleep) {
        parts_.sleep(time);
    } else {
        WaitKeepingEventsFlowing(time);
    }
}
