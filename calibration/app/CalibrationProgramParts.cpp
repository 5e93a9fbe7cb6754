/*
 * Wires the calibration program together. Function-local statics hold the current sequence and the
 * monitor connection, and ConstructCalibrationProcessObjects creates the process objects in a
 * fixed order. InstallCalibrationStrings points the shared code at calibration text ids, and
 * CalibrationProgramParts fills the window factories and dialog callbacks the application runs.
 * The callbacks capture the connection and sequence by reference, so both must outlive the parts;
 * here they are statics. Each dialog runs modally, parented on DialogParent().
 */
#include "CalibrationProgramParts.h"

#include "BankValuesDlg.h"
#include "CGraphFrame.h"
#include "CalculationResultDlg.h"
#include "CalibrationCommands.h"
#include "CalibrationConnection.h"
#include "CalibrationCurrentSequence.h"
#include "CalibrationResources.h"
#include "CalibrationSequenceSheet.h"
#include "CalibrationStatusView.h"
#include "CommunicationDlg.h"
#include "ControlStringIds.h"
#include "CursorSource.h"
#include "CursorView.h"
#include "DataStringIds.h"
#include "DownloadBanksDlg.h"
#include "DownloadSheet.h"
#include "IntervalValuesDlg.h"
#include "MainFrame.h"
#include "MarkedIntervals.h"
#include "MeasurementStore.h"
#include "NewTaskDlg.h"
#include "NotificationHub.h"
#include "NumView.h"
#include "OpenTaskDlg.h"
#include "ProgramParts.h"
#include "StringTable.h"
#include "SystemDatabase.h"
#include "TaskViews.h"
#include "TextReportView.h"
#include "TransactionDialogs.h"
#include "UnitsDlg.h"
#include "UploadBanksDlg.h"
#include "WindowLayoutStore.h"
#include "WindowStringIds.h"

namespace {

// Passed to MeasRecord::SetSlotsInUse before any store or connection is made.
constexpr int CalibrationSlots = 7;

CalibrationSheetLinks SheetLinks(CalibrationConnection& connection,
                                 const CalibrationSequenceSettings& current) {
    // The idle flag is read when the links are built, so a sheet opened while the connection is
    // not idle keeps seeing it that way for its whole run.
    return {connection.GetMonitor(), current, &connection, connection.GetState() == MonitorConnection::Idle};
}

// The texts that shared code loads under ids the calibration program uses otherwise.
constexpr int MonitorIdTextId = 243;            // "Retrieving Gas Monitor ID..."
constexpr int IntervalBetweenTextId = 244;      // "Please enter an interval between %02d:%02d and %02d:%02d"
constexpr int UnableToFindSequenceTextId = 214; // "Unable to find sequence"
constexpr int SkippedTimeTextId = 260;          // "Please enter a time the clock shows\n..."

MonitorConnection::Settings ConnectionSettings() {
    MonitorConnection::Settings settings;
    // Runs on the worker's hand-over. While a main window exists, every command goes through the
    // application's command route. Without one, only TransactionsDone is handled, directly on the
    // connection's monitor, so a transaction finishing after Exit still completes; any other
    // command is dropped.
    settings.dispatch = [](int commandId) {
        Application* app = Application::Instance();
        if (app != nullptr && app->MainWindow() != nullptr) {
            app->DispatchCommand(commandId);
        } else if (commandId == CalibrationCommand::TransactionsDone) {
            CalibrationMonitorConnection().GetMonitor().ProcessCompletedTransactions();
        }
    };
    return settings;
}

// The status window of the calibration program, which tells the connection while it is open so
// that Calibration Status brings it forward.
std::unique_ptr<View> MakeStatusView(CalibrationConnection& connection) {
    CalibrationStatusLinks links;
    links.connection = &connection;
    links.statusText = [&connection] { return connection.GetStatusText(); };
    links.values = [&connection]() -> const CalibrationValues& {
        return connection.GetMonitor().GetCalibrationValues();
    };
    auto view = std::make_unique<CCalibrationStatusView>(links);
    // The flag is raised when the view is built and lowered through its destroyed signal, so it
    // tracks the view's lifetime.
    connection.SetStatusWindowOpen(true);
    QObject::connect(view.get(), &QObject::destroyed,
                     [&connection] { connection.SetStatusWindowOpen(false); });
    return view;
}

// The main window's status bar tells what a bank dialog transferred.
void ShowTransferDone(const QString& text) {
    // Does nothing when the dialog parent is not the main frame or when the dialog's text is
    // empty.
    auto* frame = dynamic_cast<MainFrame*>(DialogParent());
    if (frame != nullptr && !text.isEmpty()) {
        frame->SetStatusText(text);
    }
}

} // namespace

CalibrationCurrentSequence& GetCalibrationSequence() {
    static CalibrationCurrentSequence sequence;
    return sequence;
}

CalibrationConnection& CalibrationMonitorConnection() {
    // The sequence is fetched first because the connection keeps a reference to its settings.
    static CalibrationConnection connection(ConnectionSettings(), GetCalibrationSequence().Settings());
    return connection;
}

void ConstructCalibrationProcessObjects() {
    // Set first, ahead of the store and the connection.
    MeasRecord::SetSlotsInUse(CalibrationSlots);
    GetSystemDatabase().UseCalibrationTasks();
    // The results are discarded: each call only creates its static at this point.
    GetNotificationHub();
    GetMeasurementStore();
    GetCalibrationSequence();
    CalibrationMonitorConnection();
    // The back-link from the sequence settings to the connection is set only after both exist, as
    // each refers to the other.
    GetCalibrationSequence().Settings().SetMonitor(&CalibrationMonitorConnection());
    CursorSourceInstance();
    GetMarkedIntervals();
}

void InstallCalibrationStrings() {
    InstallProgramStrings(&CalibrationStrings());
    RetrievalTextIds retrieval;
    retrieval.monitorId = MonitorIdTextId;
    SetRetrievalTextIds(retrieval);
    ControlStringIds controls;
    controls.intervalBetween = IntervalBetweenTextId;
    SetControlStringIds(controls);
    WindowStringIds windows;
    windows.unableToFindSequence = UnableToFindSequenceTextId;
    windows.skippedTime = SkippedTimeTextId;
    windows.selectAlarm = 0; // no Alarm Status window
    windows.confirmActiveAlarm = 0;
    SetWindowStringIds(windows);
}

CalibrationWindowLinks CalibrationWindowLinksFor(CalibrationConnection& connection,
                                                 CalibrationCurrentSequence& sequence) {
    CalibrationWindowLinks links;
    // Reads the settings at each call, so windows see later changes to the current sequence.
    links.currentSequence = [&sequence]() -> const CalibrationSequenceSettings& {
        return sequence.Settings();
    };
    links.monitor = &connection;
    links.viewSequenceSheet = [&connection, &sequence](CalibrationSequenceSettings& shown) {
        // The shown sequence is passed with true (read-only, as for a past sequence), while the
        // links carry the current sequence's settings.
        RunCalibrationSequenceSheet(shown, true, SheetLinks(connection, sequence.Settings()), DialogParent());
    };
    return links;
}

CalibrationParts CalibrationProgramParts(CalibrationConnection& connection,
                                         CalibrationCurrentSequence& sequence) {
    CalibrationSequenceSettings& settings = sequence.Settings();
    CalibrationParts parts;
    TaskProgramParts& common = parts.common;
    common.layout = &ConnectedLayoutStore();

    common.dialogs.newTask = []() -> std::optional<std::string> {
        CNewTaskDlg dialog(QStringLiteral("New Calibration Task"), DialogParent());
        if (dialog.DoModal() != DialogResult::Ok) {
            return std::nullopt;
        }
        return dialog.GetDescription();
    };
    common.dialogs.openTask = [&connection]() -> std::optional<TaskListEntry> {
        // The offline state is read each time the dialog opens.
        COpenTaskDlg dialog(connection.IsOffline(), QStringLiteral("Open Calibration Task"), DialogParent());
        if (dialog.DoModal() != DialogResult::Ok) {
            return std::nullopt;
        }
        return dialog.GetTask();
    };
    common.dialogs.units = [] {
        CUnitsDlg dialog(DialogParent());
        dialog.DoModal();
    };
    common.dialogs.communication = [&connection] {
        CCommunicationDlg dialog(connection.GetState(), DialogParent());
        dialog.DoModal();
    };

    // The windows, in the calibration forms that the program installs at start-up.
    const CalibrationWindowLinks windowLinks = CalibrationWindowLinksFor(connection, sequence);
    // Each window kind pairs a frame factory with a view factory; none of these views uses the
    // document argument.
    common.windows[CalibrationTemplate::Graphic] = {
        [] { return std::make_unique<CGraphFrame>(); },
        [&connection](Document&) { return MakeGraphView(connection); }};
    common.windows[CalibrationTemplate::Numeric] = {
        [] { return std::make_unique<CNumFrm>(); },
        [&connection](Document&) { return MakeNumericView(connection); }};
    common.windows[CalibrationTemplate::CursorValues] = {
        [] { return std::make_unique<CCursorFrm>(); },
        [windowLinks](Document&) { return MakeCalibrationCursorView(windowLinks); }};
    common.windows[CalibrationTemplate::Status] = {
        [] { return std::make_unique<CCalibrationStatusFrm>(); },
        [&connection](Document&) { return MakeStatusView(connection); }};
    parts.report = {[] { return std::make_unique<COTextFrm>(); },
                    [&connection, &settings](Document&) {
                        return std::make_unique<COTextView>(connection.GetMonitor(), settings);
                    }};

    common.dialogs.sequenceSettings = [&connection, &settings] {
        // false opens the current sequence's settings for editing, the same object the links are
        // built from.
        RunCalibrationSequenceSheet(settings, false, SheetLinks(connection, settings), DialogParent());
    };

    CalibrationDialogs& dialogs = parts.dialogs;
    dialogs.calibrationValues = [&connection] {
        CBankValuesDlg dialog(
            connection.GetMonitor().GetCalibrationValues(), [] { UpdateTaskViews(HintEventsChanged); },
            DialogParent());
        dialog.DoModal();
    };
    dialogs.intervalValues = [](const std::string& title, IntervalAverage& average, double concentration) {
        // The dialog edits the average in place through its reference, which is how changed
        // averages reach the rest of Calculate.
        CIntervalValuesDlg dialog(average, title, concentration, DialogParent());
        dialog.DoModal();
    };
    dialogs.calculationResult = [&settings](const CalculationResult& result) {
        CCalculationResultDlg dialog(result, settings, DialogParent());
        dialog.DoModal();
    };
    dialogs.downloadValues = [&connection, &settings] {
        // "Edit Values..." runs the editor of the working values as its command does.
        const auto editValues = [] {
            if (Application* app = Application::Instance()) {
                // Dispatching the command runs the editor the same way as the menu does; nothing
                // happens without an application instance.
                app->DispatchCommand(CalibrationCommand::CalibrationValues);
            }
        };
        CODownloadSheet sheet(connection.GetMonitor(), settings, editValues, DialogParent());
        sheet.DoModal();
    };
    dialogs.uploadBanks = [&connection, &settings] {
        COUploadBanksDlg dialog(connection.GetMonitor(), connection, settings, DialogParent());
        dialog.DoModal();
        // The done text is read after the dialog closes, whether it was accepted or cancelled.
        ShowTransferDone(dialog.DoneText());
    };
    dialogs.downloadBanks = [&connection, &settings] {
        CODownloadBanksDlg dialog(connection.GetMonitor(), settings, DialogParent());
        dialog.DoModal();
        ShowTransferDone(dialog.DoneText());
    };
    return parts;
}
