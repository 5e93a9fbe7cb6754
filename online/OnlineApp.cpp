#include "OnlineApp.h"

#include "AboutDialog.h"
#include "AlarmRollingAverage.h"
#include "AlarmWatcher.h"
#include "ChildFrame.h"
#include "CurrentSequence.h"
#include "CursorSource.h"
#include "DBDoc.h"
#include "DbException.h"
#include "MeasDocTemplate.h"
#include "MeasurementStore.h"
#include "MessageBoxSink.h"
#include "Messages.h"
#include "NotificationHub.h"
#include "OnlineCommands.h"
#include "OnlineConnection.h"
#include "OnlineMainFrame.h"
#include "OnlineResources.h"
#include "OpenManual.h"
#include "SheetPageMemory.h"
#include "SplashWindow.h"
#include "TaskOpening.h"
#include "TaskViews.h"

#include <QApplication>
#include <QEventLoop>
#include <QFontDialog>
#include <QPrintDialog>
#include <QScreen>
#include <QTimer>
#include <algorithm>

namespace {

namespace Cmd = OnlineCommand;
namespace Std = StandardCommand;

constexpr int GasAndWaterFilters = 6;
constexpr int SmallestFontPoints = 5;
constexpr int LargestFontPoints = 20;
constexpr std::chrono::milliseconds BusyMonitorWait{10000};
constexpr std::chrono::milliseconds FinalWait{500};

struct TemplateEntry {
    int id;
    const char* templateString;
};

// In the order they are registered.
constexpr TemplateEntry TemplateTable[] = {
    {OnlineTemplate::Numeric, "Numeric Window\n\nNumeric Window\n\n\nOnline.Document\nOnline Document"},
    {OnlineTemplate::Graphic, "Graphic Window\n\nGraphic Window\n\n\nOnline.Document\nOnline Document"},
    {OnlineTemplate::CursorValues,
     "Cursor Values\n\nCursor Values\n\n\nPresentation.Document\nPresentation Document"},
    {OnlineTemplate::Alarms, "Alarms\n\nAlarms\n\n\nOnline.Document\nOnline Document"},
    {OnlineTemplate::Status, "Status \n\nStatus \n\n\nOnline.Document\nOnline Document"},
};

// The command line's switch that suppresses the splash window.
bool SplashWanted() {
    return !QCoreApplication::arguments().contains(QStringLiteral("--no-splash"));
}

void RunDialog(const std::function<void()>& dialog) {
    if (dialog) {
        dialog();
    }
}

void WaitKeepingEventsFlowing(std::chrono::milliseconds time) {
    QEventLoop loop;
    QTimer::singleShot(time, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

COnlineApp::COnlineApp(OnlineConnection& connection, OnlineParts parts)
    : connection_(connection), parts_(std::move(parts)) {
    AddCommands();
}

COnlineApp::~COnlineApp() {
    if (observersAttached_) {
        NotificationHub& hub = GetNotificationHub();
        hub.Detach(&GetMeasurementStore());
        hub.Detach(&GetCurrentSequence());
        hub.Detach(&AlarmWatcherInstance());
        hub.Detach(&GetSheetPageMemory());
    }
    WithdrawTaskDocument(currentDocument_);
    SetMainWindow(nullptr);
    frame_.reset();
}

bool COnlineApp::InitInstance() {
    CSplashWindow::EnableSplashScreen(SplashWanted());
    InstallAlarmRollingAverage();
    AddTemplates();
    AttachObservers();

    frame_ = std::make_unique<CMainFrame>(&connection_, parts_.layout);
    frame_->SetProgramTitle(QStringLiteral("Online"));
    frame_->LoadFrame();
    SetMainWindow(frame_.get());

    SystemDatabase& system = GetSystemDatabase();
    bool opened = false;
    try {
        opened = system.OpenSystemDatabase();
    } catch (const CException& e) {
        ReportException(OnlineString::UnableToOpenSystemDatabase, e);
        AbandonMainWindow();
        return false;
    }
    fonts_ = WindowFonts::FromSystemDatabase(system);
    if (!opened) {
        // The main window is not shown for a program that ends at once.
        AbandonMainWindow();
        MessageBoxById(OnlineString::SystemDatabaseNotOpened);
        return false;
    }
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        frame_->resize(screen->availableSize() * 3 / 4);
    }
    frame_->show();
    // Under a window manager the main window comes up over the splash window: bring it back.
    if (CSplashWindow* splash = CSplashWindow::Current()) {
        splash->raise();
    }
    frame_->UpdateCommandUi();
    connection_.SetupSerialLink();
    return true;
}

int COnlineApp::ExitInstance() {
    connection_.StopIfMeasuring();
    if (connection_.GetState() != OnlineConnection::Idle) {
        Sleep(BusyMonitorWait);
    }
    Sleep(FinalWait);
    return 0;
}

void COnlineApp::AddTemplates() {
    TaskDocumentLinks links;
    links.measurement = &connection_.Measurement();
    links.layout = parts_.layout;
    for (const TemplateEntry& entry : TemplateTable) {
        OnlineWindowKind kind;
        if (const auto found = parts_.windows.find(entry.id); found != parts_.windows.end()) {
            kind = found->second;
        }
        AddDocTemplate(std::make_unique<CMeasDocTemplate>(entry.id, QString::fromUtf8(entry.templateString),
                                                          kind.makeFrame, kind.makeView, links));
    }
}

void COnlineApp::AttachObservers() {
    NotificationHub& hub = GetNotificationHub();
    hub.Attach(&GetMeasurementStore());
    hub.Attach(&GetCurrentSequence());
    AlarmWatcher& watcher = AlarmWatcherInstance();
    watcher.Connect({[&hub] { return hub.GetState(); }, {}, {}});
    hub.Attach(&watcher);
    hub.Attach(&GetSheetPageMemory());
    observersAttached_ = true;
}

void COnlineApp::AbandonMainWindow() {
    CSplashWindow::HideSplashScreen();
    SetMainWindow(nullptr);
    frame_.reset();
}

void COnlineApp::AddCommands() {
    AddCommand(Std::FileNew, [this] { OnNewTask(); });
    AddCommand(Std::FileOpen, [this] { OnOpenTask(); });
    AddCommand(Cmd::Font, [this] { OnFont(); });

    AddCommand(Cmd::StartSequence, [this] { OnStartSequence(); });
    AddUpdateRule(Cmd::StartSequence, [this](CommandState& state) {
        state.Enable(TaskOpen() && ConnectionState() == OnlineConnection::Idle);
    });
    AddCommand(Cmd::PauseSequence, [this] { connection_.TogglePause(); });
    AddUpdateRule(Cmd::PauseSequence, [this](CommandState& state) {
        const int connection = ConnectionState();
        state.Enable(TaskOpen() &&
                     (connection == OnlineConnection::Active || connection == OnlineConnection::Paused));
    });
    AddCommand(Cmd::StopSequence, [this] { connection_.Stop(); });
    AddUpdateRule(Cmd::StopSequence, [this](CommandState& state) {
        const int connection = ConnectionState();
        state.Enable(TaskOpen() && (connection == OnlineConnection::DelayedStart ||
                                    connection == OnlineConnection::Active));
    });
    AddCommand(Cmd::SequenceSettings, [this] { RunDialog(parts_.dialogs.sequenceSettings); });
    AddUpdateRule(Cmd::SequenceSettings, [this](CommandState& state) { state.Enable(TaskOpen()); });

    AddCommand(Cmd::UserEvent, [this] { RunDialog(parts_.dialogs.userEvent); });
    AddCommand(Cmd::Units, [this] { RunDialog(parts_.dialogs.units); });
    AddCommand(Cmd::Communication, [this] { RunDialog(parts_.dialogs.communication); });

    AddCommand(Cmd::NewNumericWindow, [this] { OnNewNumericWindow(); });
    AddCommand(Cmd::NewGraphicWindow, [this] { OnNewGraphicWindow(); });
    AddCommand(Cmd::CursorValues, [this] { OnCursorValues(); });
    AddUpdateRule(Cmd::CursorValues, [this](CommandState& state) { state.Enable(TaskOpen()); });
    AddCommand(Cmd::AlarmStatus, [this] { OnAlarmStatus(); });
    AddUpdateRule(Cmd::AlarmStatus, [this](CommandState& state) { state.Enable(TaskOpen()); });
    AddCommand(Cmd::MeasurementStatus, [this] { OnMeasurementStatus(); });

    AddCommand(Cmd::OpenManual, [] { OpenManual(); });
    // Print Setup chooses the printer as well as its page: the print dialog, without printing.
    AddCommand(Std::FilePrintSetup, [this] {
        QPrintDialog dialog(&Printer(), MainWindow());
        dialog.setWindowTitle(QStringLiteral("Print Setup"));
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
        dialog.exec();
    });
    AddCommand(Std::AppAbout, [this] {
        CAboutDlg about(OnlineAboutInfo(), MainWindow());
        about.DoModal();
    });
    AddCommand(Std::AppExit, [this] {
        if (QWidget* window = MainWindow()) {
            QMetaObject::invokeMethod(window, &QWidget::close, Qt::QueuedConnection);
        }
    });
    AddCommand(Cmd::TransactionsDone, [this] { connection_.ProcessCompletedTransactions(); });
}

void COnlineApp::OnHelp() {
    OpenManual();
}

bool COnlineApp::TaskOpen() const {
    return GetSystemDatabase().IsTaskOpen();
}

int COnlineApp::ConnectionState() const {
    return connection_.GetState();
}

DocTemplate* COnlineApp::Template(int templateId) const {
    for (const auto& docTemplate : DocTemplates()) {
        if (docTemplate->ResourceId() == templateId) {
            return docTemplate.get();
        }
    }
    return nullptr;
}

CDBDoc* COnlineApp::CurrentDocument() {
    // The graphic template owns the current document; once it has closed it, there is none.
    const DocTemplate* graphic = Template(OnlineTemplate::Graphic);
    const bool alive =
        graphic != nullptr &&
        std::any_of(graphic->Documents().begin(), graphic->Documents().end(),
                    [this](const auto& document) { return document.get() == currentDocument_; });
    if (!alive) {
        currentDocument_ = nullptr;
    }
    return currentDocument_;
}

CDBDoc* COnlineApp::NewCurrentDocument(const std::string& title) {
    DocTemplate* graphic = Template(OnlineTemplate::Graphic);
    currentDocument_ = graphic != nullptr ? dynamic_cast<CDBDoc*>(graphic->CreateNewDocument()) : nullptr;
    if (currentDocument_ != nullptr) {
        currentDocument_->SetTitle(QString::fromStdString(title));
    }
    SetTaskDocument(currentDocument_);
    return currentDocument_;
}

ChildFrame* COnlineApp::CreateWindow(int templateId) {
    CDBDoc* document = CurrentDocument();
    DocTemplate* docTemplate = Template(templateId);
    ChildFrame* frame = document != nullptr && docTemplate != nullptr
                            ? docTemplate->CreateNewFrame(*document, GetMainFrame())
                            : nullptr;
    if (frame == nullptr) {
        MessageBoxById(OnlineString::UnableToOpenWindow);
    }
    return frame;
}

void COnlineApp::ShowWindow(ChildFrame* frame) {
    // A window that the task's stored layout restores minimized stays so.
    const bool minimized = frame->isMinimized();
    frame->Template()->InitialUpdateFrame(frame, *CurrentDocument(), true);
    if (minimized) {
        frame->showMinimized();
    }
}

void COnlineApp::OpenNewWindow(int templateId) {
    if (ChildFrame* frame = CreateWindow(templateId)) {
        ShowWindow(frame);
    }
}

void COnlineApp::BringWindowForward(int templateId) {
    UpdateTaskViews(HintBringWindowUp);
    if (const MainFrame* main = GetMainFrame()) {
        for (ChildFrame* frame : main->ChildFrames()) {
            if (frame->Template() != nullptr && frame->Template()->ResourceId() == templateId) {
                frame->ActivateFrame();
                return;
            }
        }
    }
}

void COnlineApp::OnNewNumericWindow() {
    OpenNewWindow(OnlineTemplate::Numeric);
}

void COnlineApp::OnNewGraphicWindow() {
    OpenNewWindow(OnlineTemplate::Graphic);
}

void COnlineApp::OnAlarmStatus() {
    AlarmWatcher& watcher = AlarmWatcherInstance();
    if (watcher.IsAlarmWindowOpen()) {
        BringWindowForward(OnlineTemplate::Alarms);
        return;
    }
    if (ChildFrame* frame = CreateWindow(OnlineTemplate::Alarms)) {
        watcher.SetAlarmWindowOpen(true);
        ShowWindow(frame);
    }
}

void COnlineApp::OnMeasurementStatus() {
    if (connection_.IsStatusWindowOpen()) {
        BringWindowForward(OnlineTemplate::Status);
        return;
    }
    // The status window marks itself open in the connection.
    if (ChildFrame* frame = CreateWindow(OnlineTemplate::Status)) {
        ShowWindow(frame);
    }
}

void COnlineApp::OnCursorValues() {
    CursorSource& cursors = CursorSourceInstance();
    if (cursors.IsCursorWindowOpen()) {
        BringWindowForward(OnlineTemplate::CursorValues);
        return;
    }
    if (ChildFrame* frame = CreateWindow(OnlineTemplate::CursorValues)) {
        ShowWindow(frame);
        cursors.SetCursorWindowOpen(true);
        UpdateTaskViews(HintCursorChanged);
        UpdateTaskViews(HintCursorWindowOpen);
    }
}

void COnlineApp::CloseTaskWindows() {
    CloseAllDocuments(false);
    // The closed windows go at once: the Alarm Status, Measurement Status and Cursor Values
    // windows are marked closed only as they go, and the task's stored windows may be opened
    // again before control returns to the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

int COnlineApp::CloseCurrentTask() {
    if (!TaskOpen()) {
        return DialogResult::Yes;
    }
    CDBDoc* document = CurrentDocument();
    if (document == nullptr) {
        document = NewCurrentDocument({});
    }
    if (document != nullptr && !document->CloseOpenTask()) {
        return DialogResult::No;
    }
    CloseTaskWindows();
    NewCurrentDocument({});
    return DialogResult::Yes;
}

void COnlineApp::OnNewTask() {
    if (CloseCurrentTask() != DialogResult::Yes) {
        return;
    }
    if (!connection_.EnsureConnected(false)) {
        return;
    }
    const std::optional<std::string> description =
        parts_.dialogs.newTask ? parts_.dialogs.newTask() : std::nullopt;
    if (!description) {
        return;
    }
    const std::string serial = connection_.MonitorSerialNumber();
    if (!connection_.CheckFilterConfiguration(serial)) {
        return;
    }
    SequenceSettings& sequence = GetCurrentSequence().Settings();
    CloseTaskWindows();
    sequence.CloseTaskSequence();
    GetMeasurementStore().CloseRecordsets();
    CDBDoc* document = NewCurrentDocument(*description);

    SystemDatabase& system = GetSystemDatabase();
    try {
        system.CreateTaskDatabase(*description, serial);
    } catch (const CException& e) {
        ReportException(OnlineString::UnableToCreateDocument, e);
        return;
    }
    try {
        sequence.LoadTaskSequence();
    } catch (const CException& e) {
        ShowExceptionMessage(e);
        return;
    }
    sequence.SetTaskSerialNum(serial);
    sequence.SaveSequence();
    system.SetTaskOpen(true);
    system.SetTaskDescription(*description);
    if (document != nullptr) {
        document->OnOpenDocument({});
    }
}

void COnlineApp::OnOpenTask() {
    if (CloseCurrentTask() != DialogResult::Yes) {
        return;
    }
    if (!connection_.EnsureConnected(true)) {
        return;
    }
    const std::optional<TaskListEntry> task =
        parts_.dialogs.openTask ? parts_.dialogs.openTask() : std::nullopt;
    if (!task) {
        return;
    }
    if (!connection_.CheckFilterConfiguration(task->serial)) {
        return;
    }
    CloseTaskWindows();
    CDBDoc* document = NewCurrentDocument(task->description);

    SystemDatabase& system = GetSystemDatabase();
    SequenceSettings& sequence = GetCurrentSequence().Settings();
    system.SetTaskName(task->name);
    system.SetTaskDescription(task->description);
    sequence.CloseTaskSequence();
    GetMeasurementStore().CloseRecordsets();
    try {
        OpenStoredTask(sequence, task->description);
    } catch (const CException& e) {
        ShowTaskOpenFailure(e);
        system.SetTaskOpen(false);
        Template(OnlineTemplate::Graphic)->CloseAllDocuments(false);
        // The closed documents took the current one with them: an empty one takes its place.
        NewCurrentDocument({});
        return;
    }
    system.SetTaskOpen(true);
    if (document != nullptr) {
        document->OnOpenDocument({});
    }
}

void COnlineApp::OnFont() {
    SystemDatabase& system = GetSystemDatabase();
    bool chosen = false;
    QFont font = QFontDialog::getFont(&chosen, FontFromLogFont(system.GetFont()), MainWindow(),
                                      QStringLiteral("Font"));
    if (!chosen) {
        return;
    }
    if (font.pixelSize() <= 0) {
        font.setPointSizeF(
            std::clamp(font.pointSizeF(), double{SmallestFontPoints}, double{LargestFontPoints}));
    }
    const int logPixelsY = MainWindow() != nullptr ? MainWindow()->logicalDpiY() : 96;
    system.SetLogFont(LogFontFromFont(font, system.GetFont(), logPixelsY));
    system.SaveGlobalSettings();
    RebuildFonts();
}

void COnlineApp::RebuildFonts() {
    fonts_ = WindowFonts::FromSystemDatabase(GetSystemDatabase());
    UpdateTaskViews(HintFontChanged);
}

void COnlineApp::OnStartSequence() {
    const SequenceSettings& sequence = GetCurrentSequence().Settings();
    bool anyActive = false;
    for (int filter = 0; filter < GasAndWaterFilters; ++filter) {
        anyActive = anyActive || sequence.IsFilterActive(filter);
    }
    if (!anyActive) {
        MessageBoxById(OnlineString::NoGasesToMeasure);
        return;
    }
    RunDialog(parts_.dialogs.startSequence);
}

void COnlineApp::Sleep(std::chrono::milliseconds time) {
    if (parts_.sleep) {
        parts_.sleep(time);
    } else {
        WaitKeepingEventsFlowing(time);
    }
}
