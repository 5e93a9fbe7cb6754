/*
 * Runs the online program's application on top of TaskProgramApp. The constructor registers every
 * command with its enable rule. InitInstance sets the splash, adds the window templates, attaches
 * four observers to the notification hub, builds the main frame and opens the system database, and
 * only then shows the frame and sets up the serial link. Command handlers check for an open task
 * and the connection's state, and they hand dialogs to the program's parts, skipping any that are
 * absent.
 */
#include "OnlineApp.h"

#include "AboutDialog.h"
#include "AlarmRollingAverage.h"
#include "AlarmWatcher.h"
#include "ChildFrame.h"
#include "CurrentSequence.h"
#include "DBDoc.h"
#include "DbException.h"
#include "MeasurementStore.h"
#include "MessageBoxSink.h"
#include "Messages.h"
#include "NewTask.h"
#include "NotificationHub.h"
#include "OnlineCommands.h"
#include "OnlineMenus.h"
#include "OnlineResources.h"
#include "OpenManual.h"
#include "SheetPageMemory.h"
#include "SplashWindow.h"
#include "TaskOpening.h"
#include "TaskProgramConnection.h"
#include "TaskProgramFrame.h"

#include <QApplication>
#include <QPrintDialog>

namespace {

namespace Cmd = OnlineCommand;
namespace Std = StandardCommand;

// Filters 0 through 5 are checked when a sequence starts; when none of them is active, the start
// is refused.
constexpr int GasAndWaterFilters = 6;

// In the order they are registered.
constexpr TaskTemplateEntry TemplateTable[] = {
    {OnlineTemplate::Numeric, "Numeric Window\n\nNumeric Window\n\n\nOnline.Document\nOnline Document"},
    {OnlineTemplate::Graphic, "Graphic Window\n\nGraphic Window\n\n\nOnline.Document\nOnline Document"},
    {OnlineTemplate::CursorValues,
     "Cursor Values\n\nCursor Values\n\n\nPresentation.Document\nPresentation Document"},
    {OnlineTemplate::Alarms, "Alarms\n\nAlarms\n\n\nOnline.Document\nOnline Document"},
    {OnlineTemplate::Status, "Status \n\nStatus \n\n\nOnline.Document\nOnline Document"},
};

// The command line's switch that suppresses the splash window.
bool SplashWanted() {
    // QStringList::contains matches whole arguments, so only an argument exactly equal to
    // --no-splash turns the splash off.
    return !QCoreApplication::arguments().contains(QStringLiteral("--no-splash"));
}

// A dialog that the program's parts leave empty is skipped, so its command then does nothing.
void RunDialog(const std::function<void()>& dialog) {
    if (dialog) {
        dialog();
    }
}

} // namespace

COnlineApp::COnlineApp(TaskProgramConnection& connection, TaskProgramParts parts)
    : TaskProgramApp(connection, std::move(parts),
                     {OnlineTemplate::Graphic, OnlineTemplate::Numeric, OnlineTemplate::CursorValues,
                      OnlineTemplate::Status}) {
    AddCommands();
}

COnlineApp::~COnlineApp() {
    // The flag keeps the destructor from detaching observers that were never attached, for example
    // when InitInstance was not run.
    if (observersAttached_) {
        NotificationHub& hub = GetNotificationHub();
        hub.Detach(&GetMeasurementStore());
        hub.Detach(&GetCurrentSequence());
        hub.Detach(&AlarmWatcherInstance());
        hub.Detach(&GetSheetPageMemory());
    }
}

bool COnlineApp::InitInstance() {
    CSplashWindow::EnableSplashScreen(SplashWanted());
    InstallAlarmRollingAverage();
    AddTemplates(TemplateTable);
    // Observers are attached before the system database is opened, so the destructor still
    // detaches them when that opening fails and InitInstance returns false.
    AttachObservers();

    auto frame = std::make_unique<CMainFrame>(&Connection(), Parts().layout, OnlineFrameForm());
    frame->SetProgramTitle(QStringLiteral("Online"));
    CreateMainFrame(std::move(frame));
    // On failure the main frame is never shown and the serial link is never set up.
    if (!OpenSystemDatabase(OnlineString::UnableToOpenSystemDatabase,
                            OnlineString::SystemDatabaseNotOpened)) {
        return false;
    }
    ShowMainFrame();
    Connection().SetupSerialLink();
    return true;
}

void COnlineApp::AttachObservers() {
    NotificationHub& hub = GetNotificationHub();
    hub.Attach(&GetMeasurementStore());
    hub.Attach(&GetCurrentSequence());
    AlarmWatcher& watcher = AlarmWatcherInstance();
    // The watcher reads the hub's state through this callback; its other two links are left empty.
    watcher.Connect({[&hub] { return hub.GetState(); }, {}, {}});
    hub.Attach(&watcher);
    hub.Attach(&GetSheetPageMemory());
    observersAttached_ = true;
}

void COnlineApp::AddCommands() {
    AddCommand(Std::FileNew, [this] { OnNewTask(); });
    AddCommand(Std::FileOpen, [this] { OnOpenTask(); });
    AddCommand(Cmd::Font, [this] { ChooseFont(true); });

    AddCommand(Cmd::StartSequence, [this] { OnStartSequence(); });
    AddUpdateRule(Cmd::StartSequence, [this](CommandState& state) {
        // Starting needs an open task and an idle connection, so the command is disabled while a
        // sequence is running.
        state.Enable(TaskOpen() && ConnectionState() == TaskProgramConnection::Idle);
    });
    AddCommand(Cmd::PauseSequence, [this] { Connection().TogglePause(); });
    AddUpdateRule(Cmd::PauseSequence, [this](CommandState& state) {
        // Pause toggles, so it stays enabled while paused and the same command resumes.
        const int connection = ConnectionState();
        state.Enable(TaskOpen() && (connection == TaskProgramConnection::Active ||
                                    connection == TaskProgramConnection::Paused));
    });
    AddCommand(Cmd::StopSequence, [this] { Connection().Stop(); });
    // Stop is also offered during a delayed start, before measuring has begun.
    AddUpdateRule(Cmd::StopSequence, [this](CommandState& state) {
        const int connection = ConnectionState();
        // A pause ends with Stop as well as a measurement does.
        state.Enable(TaskOpen() && (connection == TaskProgramConnection::DelayedStart ||
                                    connection == TaskProgramConnection::Active ||
                                    connection == TaskProgramConnection::Paused));
    });
    AddCommand(Cmd::SequenceSettings, [this] { RunDialog(Parts().dialogs.sequenceSettings); });
    AddUpdateRule(Cmd::SequenceSettings, [this](CommandState& state) { state.Enable(TaskOpen()); });

    AddCommand(Cmd::UserEvent, [this] { RunDialog(Parts().dialogs.userEvent); });
    AddCommand(Cmd::Units, [this] { RunDialog(Parts().dialogs.units); });
    AddCommand(Cmd::Communication, [this] { RunDialog(Parts().dialogs.communication); });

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
        // QPrintDialog writes the accepted settings into the application's printer; with the
        // page-range option off, the dialog only chooses the printer and page.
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
            // The close is queued, so it runs after this command handler returns instead of inside
            // it.
            QMetaObject::invokeMethod(window, &QWidget::close, Qt::QueuedConnection);
        }
    });
    // Completed transactions from the connection's worker are processed here, in the application's
    // command route.
    AddCommand(Cmd::TransactionsDone, [this] { Connection().ProcessCompletedTransactions(); });
}

void COnlineApp::OnAlarmStatus() {
    AlarmWatcher& watcher = AlarmWatcherInstance();
    // An open alarm window is only brought forward; a second one is never made.
    if (watcher.IsAlarmWindowOpen()) {
        BringWindowForward(OnlineTemplate::Alarms);
        return;
    }
    if (ChildFrame* frame = CreateWindow(OnlineTemplate::Alarms)) {
        // The open flag is set only when the window was actually created.
        watcher.SetAlarmWindowOpen(true);
        ShowWindow(frame);
    }
}

void COnlineApp::OnNewTask() {
    // Each of these checks ends the command: the current task must close with Yes, the connection
    // must be reached, the new-task dialog must give a description, and the filter check must pass
    // for the monitor's serial number.
    if (CloseCurrentTask() != DialogResult::Yes) {
        return;
    }
    if (!Connection().EnsureConnected(false)) {
        return;
    }
    const std::optional<std::string> description =
        Parts().dialogs.newTask ? Parts().dialogs.newTask() : std::nullopt;
    if (!description) {
        return;
    }
    const std::string serial = Connection().MonitorSerialNumber();
    if (!Connection().CheckFilterConfiguration(serial)) {
        return;
    }
    SequenceSettings& sequence = GetCurrentSequence().Settings();
    // The old task's windows, sequence and recordsets are closed before the new task is made, so a
    // failed creation leaves the old task closed as well.
    CloseTaskWindows();
    sequence.CloseTaskSequence();
    GetMeasurementStore().CloseRecordsets();

    // The task comes whole first: when it cannot be made, neither it nor a document is left.
    try {
        CreateMeasurementTask(sequence, *description, serial);
    } catch (const CException& e) {
        ReportException(OnlineString::UnableToCreateDocument, e);
        return;
    }
    CDBDoc* document = NewCurrentDocument(*description);
    SystemDatabase& system = GetSystemDatabase();
    // The system database records the task as open with its description before the document is
    // opened.
    system.SetTaskOpen(true);
    system.SetTaskDescription(*description);
    if (document != nullptr) {
        document->OnOpenDocument({});
    }
}

void COnlineApp::OnOpenTask() {
    SequenceSettings& sequence = GetCurrentSequence().Settings();
    // The first callback closes the open task's sequence; the second opens the chosen stored task
    // by its description.
    OpenTask([&sequence] { sequence.CloseTaskSequence(); },
             [&sequence](const TaskListEntry& task) { OpenStoredTask(sequence, task.description); });
}

void COnlineApp::OnStartSequence() {
    const SequenceSettings& sequence = GetCurrentSequence().Settings();
    bool anyActive = false;
    // Example: with only filter 3 active, anyActive turns true at filter 3, and short-circuiting
    // skips IsFilterActive for filters 4 and 5.
    for (int filter = 0; filter < GasAndWaterFilters; ++filter) {
        anyActive = anyActive || sequence.IsFilterActive(filter);
    }
    if (!anyActive) {
        MessageBoxById(OnlineString::NoGasesToMeasure);
        return;
    }
    // No measurement may be left outside every sequence.
    if (!GetMeasurementStore().CloseSequenceBeforeStart()) {
        return;
    }
    RunDialog(Parts().dialogs.startSequence);
}
