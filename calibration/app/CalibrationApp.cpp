/*
 * Sets up and runs the calibration program. CCalibrationApp registers the window templates and the
 * hidden report template, creates the main frame, and attaches the measurement store, the current
 * sequence and the marked intervals to the notification hub. It binds the menu commands to
 * handlers, some with enable rules. CalculationHost adapts the connection, the task's sequence
 * settings and the dialog callbacks to the calculation's CalibrationRunHost interface for one
 * OnCalculate call. Program exit runs queued and stops a running sequence before the task is
 * closed.
 */
#include "CalibrationApp.h"

#include "AboutDialog.h"
#include "ActiveBankValues.h"
#include "COException.h"
#include "CalibrationCommands.h"
#include "CalibrationConnection.h"
#include "CalibrationCurrentSequence.h"
#include "CalibrationMenus.h"
#include "CalibrationProgramResources.h"
#include "ChildFrame.h"
#include "CursorSource.h"
#include "DBDoc.h"
#include "DbException.h"
#include "MarkedIntervals.h"
#include "MeasurementStore.h"
#include "MessageBoxSink.h"
#include "Messages.h"
#include "NewTask.h"
#include "NotificationHub.h"
#include "OpenManual.h"
#include "SplashWindow.h"
#include "TaskClose.h"
#include "TaskOpening.h"
#include "TaskProgramFrame.h"
#include "TaskViews.h"
#include "TextReportView.h"

#include <QApplication>

namespace {

namespace Cmd = CalibrationCommand;
namespace Std = StandardCommand;

// The templates of the windows, in the order they are registered.
constexpr TaskTemplateEntry TemplateTable[] = {
    {CalibrationTemplate::Numeric,
     "Numeric Window\n\nNumeric Window\n\n\nCalibration.Document\nCalibration Document"},
    {CalibrationTemplate::Graphic,
     "Graphic Window\n\nGraphic Window\n\n\nCalibration.Document\nCalibration Document"},
    {CalibrationTemplate::CursorValues,
     "Cursor Values\n\nCursor Values\n\n\nCalibration.Document\nCalibration Document"},
    {CalibrationTemplate::Status, "Status \n\nStatus \n\n\nCalibration.Document\nCalibration Document"},
};
// The hidden frame that prints the bank report, registered last under the status window's id.
constexpr TaskTemplateEntry ReportTemplate = TemplateTable[3];
// The four window templates take indices 0 to 3. InitInstance registers the report template after
// them, so it is found at index 4.
constexpr std::size_t ReportTemplateIndex = 4;

// The splash screen is shown unless the command line contains "--no-splash".
bool SplashWanted() {
    return !QCoreApplication::arguments().contains(QStringLiteral("--no-splash"));
}

// When a dialog callback is unset, the command does nothing.
void RunDialog(const std::function<void()>& dialog) {
    if (dialog) {
        dialog();
    }
}

// The calculation's side of the program: the connection, the task's sequences and the dialogs.
class CalculationHost final : public CalibrationRunHost {
public:
    CalculationHost(CalibrationConnection& connection, CalibrationSequenceSettings& sequence,
                    const CalibrationDialogs& dialogs)
        : connection_(connection), sequence_(sequence), dialogs_(dialogs) {}

    bool IsOffline() override { return connection_.IsOffline(); }
    bool RetrieveUaNumbers() override { return connection_.RetrieveUaNumbers(); }
    // A failed load is reported here in a message box, so the caller sees only false.
    bool LoadTaskSequenceSettings() override {
        try {
            sequence_.LoadTaskSequence();
        } catch (const COException& e) {
            ShowMessageException(e);
            return false;
        }
        return true;
    }
    // The lookup uses its own CalibrationSequenceSettings and never touches sequence_. It gives
    // nullopt when the task sequence cannot be loaded or no sequence holds the interval's start
    // record.
    std::optional<IntervalSequence> SequenceOfInterval(const MarkedInterval& interval) override {
        // The span concentrations in mg/m³ take the molecular weight of the span gas from the
        // connected monitor's working values.
        CalibrationSequenceSettings lookup;
        lookup.SetMonitor(&connection_);
        // The interval's start number and start time form the record whose sequence is looked up.
        MeasRecord start;
        start.SetNumber(interval.startNumber);
        start.SetTime(interval.startTime);
        try {
            lookup.LoadTaskSequence();
        } catch (const COException&) {
            return std::nullopt;
        }
        if (!lookup.LoadSequenceAt(start)) {
            return std::nullopt;
        }
        IntervalSequence found;
        found.waterConcentration = lookup.GetHumiSpanIn(GasUnit::MilligramPerM3);
        found.spanHigh = lookup.GetConcSpanHighIn(GasUnit::MilligramPerM3);
        found.spanLow = lookup.GetConcSpanLowIn(GasUnit::MilligramPerM3);
        found.cross = lookup.GetCaliCross();
        return found;
    }
    bool IsFilterInstalled(int filter) override { return sequence_.IsFilterInstalled(filter); }
    void ShowIntervalValues(const std::string& title, IntervalAverage& average,
                            double concentration) override {
        if (dialogs_.intervalValues) {
            dialogs_.intervalValues(title, average, concentration);
        }
    }
    // Calculation messages are shown as plain message text.
    void ShowMessage(const CalibrationMessage& message) override { ShowMessageText(message.text); }
    void ShowResult(const CalculationResult& result) override {
        if (dialogs_.calculationResult) {
            dialogs_.calculationResult(result);
        }
    }

private:
    CalibrationConnection& connection_;
    CalibrationSequenceSettings& sequence_;
    const CalibrationDialogs& dialogs_;
};

} // namespace

CCalibrationApp::CCalibrationApp(CalibrationConnection& connection, CalibrationCurrentSequence& sequence,
                                 CalibrationParts parts)
    : CalibrationConnectionPort(connection),
      TaskProgramApp(port, std::move(parts.common),
                     {CalibrationTemplate::Graphic, CalibrationTemplate::Numeric,
                      CalibrationTemplate::CursorValues, CalibrationTemplate::Status}),
      connection_(connection), sequence_(sequence), report_(std::move(parts.report)),
      dialogs_(std::move(parts.dialogs)) {
    // Commands are added during construction, before InitInstance registers any template or
    // creates any window.
    AddCommands();
}

CCalibrationApp::~CCalibrationApp() {
    // Detaching happens only after AttachObservers ran. The store's alarm evaluation is then
    // turned back on and its filter-name callback is cleared.
    if (observersAttached_) {
        NotificationHub& hub = GetNotificationHub();
        hub.Detach(&GetMeasurementStore());
        hub.Detach(&sequence_);
        hub.Detach(&GetMarkedIntervals());
        GetMeasurementStore().SetAlarmEvaluation(true);
        GetMeasurementStore().SetAlarmFilterName({});
    }
}

bool CCalibrationApp::InitInstance() {
    CSplashWindow::EnableSplashScreen(SplashWanted());
    GetSystemDatabase().UseCalibrationTasks();
    AddTemplates(TemplateTable);
    // The report template is registered after the four window templates, which places it at
    // ReportTemplateIndex.
    AddTemplate(ReportTemplate, report_);

    MainFrameForm form{LoadCalibrationResources, CalibrationSplashPicture(), CalibrationIcon()};
    auto frame = std::make_unique<CMainFrame>(&Connection(), Parts().layout, std::move(form));
    frame->SetProgramTitle(QStringLiteral("Calibration"));
    CreateMainFrame(std::move(frame));
    // Observers are attached before the system database is opened. If the open fails, InitInstance
    // returns false with them still attached, and the destructor detaches them.
    AttachObservers();
    if (!OpenSystemDatabase(CalibrationString::UnableToOpenSystemDatabase,
                            CalibrationString::SystemDatabaseNotOpened)) {
        return false;
    }
    ShowMainFrame();
    // The serial link is set up only once the database is open and the main frame is shown.
    Connection().SetupSerialLink();
    return true;
}

void CCalibrationApp::AttachObservers() {
    MeasurementStore& store = GetMeasurementStore();
    // While this program runs, the store evaluates no alarms and names filters by the gas labels
    // of the current sequence's settings.
    store.SetAlarmEvaluation(false);
    store.SetAlarmFilterName([this](int filter) { return sequence_.Settings().GetFilterGasLabel(filter); });
    NotificationHub& hub = GetNotificationHub();
    hub.Attach(&store);
    hub.Attach(&sequence_);
    hub.Attach(&GetMarkedIntervals());
    observersAttached_ = true;
}

bool CCalibrationApp::ConnectionIdle() const {
    return ConnectionState() == TaskProgramConnection::Idle;
}

void CCalibrationApp::AddCommands() {
    const auto whenTaskOpen = [this](CommandState& state) { state.Enable(TaskOpen()); };
    const auto whenIdle = [this](CommandState& state) { state.Enable(ConnectionIdle()); };

    AddCommand(Std::FileNew, [this] { OnNewTask(); });
    AddCommand(Std::FileOpen, [this] { OnOpenTask(); });
    AddCommand(Cmd::Font, [this] { ChooseFont(false); });

    AddCommand(Cmd::StartSequence, [this] { OnStartSequence(); });
    AddUpdateRule(Cmd::StartSequence,
                  [this](CommandState& state) { state.Enable(TaskOpen() && ConnectionIdle()); });
    AddCommand(Cmd::PauseSequence, [this] { Connection().TogglePause(); });
    // Pause toggles, so it stays enabled while active and while paused.
    AddUpdateRule(Cmd::PauseSequence, [this](CommandState& state) {
        const int connection = ConnectionState();
        state.Enable(TaskOpen() && (connection == TaskProgramConnection::Active ||
                                    connection == TaskProgramConnection::Paused));
    });
    AddCommand(Cmd::StopSequence, [this] { Connection().Stop(); });
    AddUpdateRule(Cmd::StopSequence, [this](CommandState& state) {
        // A pause ends with Stop as well as a measurement does.
        const int connection = ConnectionState();
        state.Enable(TaskOpen() && (connection == TaskProgramConnection::Active ||
                                    connection == TaskProgramConnection::Paused));
    });
    AddCommand(Cmd::SequenceSettings, [this] { RunDialog(Parts().dialogs.sequenceSettings); });
    AddUpdateRule(Cmd::SequenceSettings, whenTaskOpen);

    AddCommand(Cmd::UnmarkAll, [] {
        GetMarkedIntervals().UnmarkAllIntervals();
        UpdateTaskViews(HintCursorWindowOpen);
    });
    AddCommand(Cmd::Calculate, [this] { OnCalculate(false); });
    AddUpdateRule(Cmd::Calculate, whenTaskOpen);
    AddCommand(Cmd::CalculateShowingIntervals, [this] { OnCalculate(true); });
    AddCommand(Cmd::CalibrationValues, [this] { RunDialog(dialogs_.calibrationValues); });

    // The bank transfers need no task, only a monitor that is not measuring.
    const struct {
        int id;
        std::function<void()> CalibrationDialogs::*dialog;
    } transfers[] = {{Cmd::DownloadValues, &CalibrationDialogs::downloadValues},
                     {Cmd::UploadBanks, &CalibrationDialogs::uploadBanks},
                     {Cmd::DownloadBanks, &CalibrationDialogs::downloadBanks}};
    for (const auto& transfer : transfers) {
        // Each command captures a member pointer into CalibrationDialogs, so all three share one
        // body. The dialog is looked up in dialogs_ only when the command runs.
        AddCommand(transfer.id, [this, dialog = transfer.dialog] {
            // A transfer runs on the monitor's worker, which the connection starts.
            if (!connection_.IsConnected() && !connection_.EnsureConnected(false)) {
                return;
            }
            RunDialog(dialogs_.*dialog);
        });
        // These commands are enabled while the connection is idle, whether or not a task is open.
        AddUpdateRule(transfer.id, whenIdle);
    }
    AddCommand(Cmd::PrintAllBanks, [this] { OnPrintAllBanks(); });

    AddCommand(Cmd::NewNumericWindow, [this] { OnNewNumericWindow(); });
    AddCommand(Cmd::NewGraphicWindow, [this] { OnNewGraphicWindow(); });
    AddCommand(Cmd::CursorValues, [this] { OnCursorValues(); });
    AddUpdateRule(Cmd::CursorValues, whenTaskOpen);
    AddCommand(Cmd::CalibrationStatus, [this] { OnMeasurementStatus(); });
    AddCommand(Cmd::Units, [this] { RunDialog(Parts().dialogs.units); });
    AddCommand(Cmd::Communication, [this] { RunDialog(Parts().dialogs.communication); });
    AddCommand(Cmd::OpenManual, [] { OpenManual(); });
    AddCommand(Std::AppAbout, [this] {
        CAboutDlg about(CalibrationAboutInfo(), MainWindow());
        about.DoModal();
    });
    AddCommand(Std::AppExit, [this] { OnExit(); });
    AddCommand(Cmd::TransactionsDone, [this] { Connection().ProcessCompletedTransactions(); });
}

void CCalibrationApp::OnNewTask() {
    // The steps run in order: the current task must close with Yes, then a connection, a
    // description from the new-task dialog and a matching filter configuration are each required.
    // A missing step ends the command before anything of the old task is closed.
    if (CloseCurrentTask() != DialogResult::Yes) {
        return;
    }
    if (!connection_.EnsureConnected(false)) {
        return;
    }
    const std::optional<std::string> description =
        Parts().dialogs.newTask ? Parts().dialogs.newTask() : std::nullopt;
    if (!description) {
        return;
    }
    const std::string serial = Connection().MonitorSerialNumber();
    if (!connection_.CheckFilterConfiguration(serial)) {
        return;
    }
    CalibrationSequenceSettings& settings = sequence_.Settings();
    // The old task's windows, sequence and recordsets are closed before the new task is created.
    CloseTaskWindows();
    settings.CloseTaskSequence();
    GetMeasurementStore().CloseRecordsets();

    // The task comes whole first: when it cannot be made, neither it nor a document is left.
    try {
        // The task is whole once it holds the monitor's serial and UA numbers.
        CreateWholeTask(
            *description, serial,
            [this, &settings, &serial] {
                settings.OpenTaskSequence();
                settings.SetTaskSerialNum(serial);
                settings.SetUaNumbers(connection_.GetMonitor().GetSetup());
                // The sequence save is stored as one change under NewTaskSerialChange.
                StoreAsOneChange(NewTaskSerialChange, [&settings] { settings.SaveSequence(); });
            },
            [&settings] {
                // This second callback closes what the first one opened.
                settings.CloseTaskSequence();
                GetMeasurementStore().CloseRecordsets();
            });
    } catch (const CException& e) {
        ReportException(CalibrationString::UnableToCreateDocument, e);
        return;
    }
    // The document is created only after the task was created whole, so a failure leaves no
    // document.
    NewCurrentDocument(*description);
    SystemDatabase& system = GetSystemDatabase();
    system.SetTaskDescription(*description);
    LoadActiveBankValues(connection_.GetMonitor(), settings);
    CheckActiveBankSources(connection_.GetMonitor(), settings, serial);
    // The task is marked open last, after its active bank values have been loaded and checked.
    system.SetTaskOpen(true);
    OnNewGraphicWindow();
}

void CCalibrationApp::OnOpenTask() {
    CalibrationSequenceSettings& settings = sequence_.Settings();
    OpenTask([&settings] { settings.CloseTaskSequence(); },
             [this, &settings](const TaskListEntry& task) {
                 settings.LoadTaskSequence();
                 SystemDatabase& system = GetSystemDatabase();
                 // If an interrupted sequence cannot be closed, the opening fails. The sequence is
                 // closed again, and the error names the task's description and name with the
                 // repair failure text.
                 if (!system.CloseInterruptedSequence(settings)) {
                     settings.CloseTaskSequence();
                     throw TaskOpenError("Unable to open calibration task \"" + task.description + "\" (" +
                                         task.name + "): " + system.RepairFailureText());
                 }
                 LoadActiveBankValues(connection_.GetMonitor(), settings);
                 CheckActiveBankSources(connection_.GetMonitor(), settings, task.serial);
             });
}

void CCalibrationApp::OnStartSequence() {
    // No measurement may be left outside every sequence.
    if (!GetMeasurementStore().CloseSequenceBeforeStart()) {
        return;
    }
    OptionalTime now;
    now.Set(0);
    connection_.StartCalibrationSequence(now, now);
}

void CCalibrationApp::OnCalculate(bool showIntervals) {
    // The host lives only for this calculation and refers to the task's settings and to dialogs_.
    CalculationHost host(connection_, sequence_.Settings(), dialogs_);
    CalculateCalibrationValues(connection_.GetMonitor(), GetMarkedIntervals().ToIntervalSet(), host,
                               showIntervals);
}

void CCalibrationApp::OnPrintAllBanks() {
    CDBDoc* document = CurrentDocument();
    // Without a current document, one with an empty description is created for the report.
    if (document == nullptr) {
        document = NewCurrentDocument({});
    }
    DocTemplate* report =
        DocTemplates().size() > ReportTemplateIndex ? DocTemplates()[ReportTemplateIndex].get() : nullptr;
    if (document == nullptr || report == nullptr) {
        MessageBoxById(CalibrationString::UnableToOpenWindow);
        return;
    }
    PrintAllBanks(*report, *document, GetMainFrame());
}

void CCalibrationApp::OnExit() {
    // Once the Exit command's menu has returned; no window layout is saved.
    QMetaObject::invokeMethod(
        qApp,
        [this] {
            // A second Exit while the sequence is being ended asks nothing and starts no second stop.
            if (!StoppingBeforeEnd() && ConfirmSequenceEnd(&Connection().Measurement())) {
                EndProgram();
            }
        },
        Qt::QueuedConnection);
}

void CCalibrationApp::EndProgram() {
    // A sequence under way is ended first, with the window shown; then this runs again.
    if (!StopSequenceBeforeEnd([this] { EndProgram(); })) {
        return;
    }
    // The task closes as every task closes, saying what could not be stored.
    CloseEndedTask(nullptr);
    // The program ends without a second task close.
    EndWithoutClosing();
}
