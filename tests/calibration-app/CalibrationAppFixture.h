#pragma once

#include "CalibrationApp.h"
#include "CalibrationCommands.h"
#include "CalibrationConnection.h"
#include "CalibrationCurrentSequence.h"
#include "CalibrationProgramParts.h"
#include "CalibrationResources.h"
#include "CalibrationSequenceRecordset.h"
#include "ChildFrame.h"
#include "CursorSource.h"
#include "MainFrame.h"
#include "MarkedIntervals.h"
#include "MeasurementStore.h"
#include "MenuBarUser.h"
#include "MessageBoxSink.h"
#include "MessageSink.h"
#include "NotificationHub.h"
#include "SimFilterInformation.h"
#include "SimulatedMonitor.h"
#include "SplashWindow.h"
#include "StringTable.h"
#include "SystemDatabase.h"
#include "TaskRecordsets.h"
#include "TempOdbcFolder.h"
#include "TextReportView.h"
#include "TextTable.h"
#include "View.h"
#include "WaitWithEvents.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEvent>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

// The calibration sequences stored with the open task, in their order.
inline std::vector<CalibrationSequenceRow> StoredSequences() {
    CORecCalibrationSequence set;
    set.m_strSort = "[NumCount]";
    set.Open(CRecordset::snapshot);
    std::vector<CalibrationSequenceRow> rows;
    for (; !set.IsEOF(); set.MoveNext()) {
        rows.push_back(set.Row());
    }
    set.Close();
    return rows;
}

// The type of every event stored with the open task.
inline std::vector<int> StoredEventTypes() {
    CORecEvent events;
    events.Open(CRecordset::snapshot);
    std::vector<int> types;
    for (; !events.IsEOF(); events.MoveNext()) {
        types.push_back(events.m_EventType);
    }
    events.Close();
    return types;
}

// A window of any kind: a child frame with an empty view.
inline TaskWindowKind PlainWindow() {
    return {[] { return std::make_unique<ChildFrame>(); },
            [](Document&) { return std::make_unique<View>(); }};
}

// The calibration program on a fresh program folder (copied from the build) with its data sources
// in a temporary folder, the program's string table, a message sink that records and answers, and
// COM1 leading to the simulated monitor on a pseudo-terminal (with its filter information). The
// connection is the program's form with short time-outs, sampling every 30 ms; records follow
// each other without a pause. The program's window kinds are plain windows unless a test gives
// its own; the task dialogs answer with the description or task the test sets.
class CalibrationAppFixture : public ::testing::Test {
protected:
    static constexpr int LinkTimeout = 300;

    void SetUp() override {
        setenv("TZ", "Europe/Vienna", 1);
        tzset();
        MeasRecord::SetSlotsInUse(7);
        const auto built = TempOdbcFolder::BuiltProgramFolder();
        std::filesystem::create_directories(Base());
        for (const char* folder : {"prototyp", "data"}) {
            std::filesystem::copy(built / folder, Base() / folder, std::filesystem::copy_options::recursive);
        }
        system().SetBaseDirectory(Base());
        system().SetTaskName({});
        system().SetTaskOpen(false);
        InstallCalibrationStrings();
        SetMessageSink(nullptr);
        SetStringTable(nullptr);
        CSplashWindow::EnableSplashScreen(false);
        setenv("TARNPC_COM1", monitor.DevicePath().c_str(), 1);
        monitor.WithState([](MonitorState& state) {
            FillFilterInformation(state);
            state.samplePeriodMs = 20;
        });
        monitor.Start();
    }

    void TearDown() override {
        app.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        CSplashWindow::HideSplashScreen();
        connection.reset();
        GetMeasurementStore().CloseRecordsets();
        sequence.Settings().CloseTaskSequence();
        GetMarkedIntervals().UnmarkAllIntervals();
        system().CloseSystemDatabase();
        system().SetTaskOpen(false);
        system().SetTaskName({});
        monitor.Stop();
        unsetenv("TARNPC_COM1");
    }

    void MakeConnection() {
        MonitorConnection::Settings settings;
        settings.linkTimeout = linkTimeout;
        settings.monitor.retryPause = std::chrono::milliseconds(5);
        settings.monitor.sequenceTiming.samplingPeriod = std::chrono::milliseconds(30);
        settings.recordPause = [](std::chrono::milliseconds) {};
        // As in the program: through the application while it has its main window, else straight
        // to the monitor's completions.
        settings.dispatch = [this](int commandId) {
            Application* application = Application::Instance();
            if (application != nullptr && application->MainWindow() != nullptr) {
                application->DispatchCommand(commandId);
            } else if (connection) {
                connection->GetMonitor().ProcessCompletedTransactions();
            }
        };
        connection = std::make_unique<CalibrationConnection>(settings, sequence.Settings());
        // A reply is read on as soon as it has arrived, and the line counts as quiet as soon.
        connection->GetSerialLink().SetReadInterval(2);
        connection->GetSerialLink().SetInputSilence(10);
        sequence.Settings().SetMonitor(connection.get());
    }

    // The application with plain windows of every kind and the dialogs answering as set; its
    // waits at the end run the event loop until the connection is idle (at most their length).
    CCalibrationApp& MakeApp(CalibrationParts parts = {}) {
        if (!connection) {
            MakeConnection();
        }
        for (const int id : {129, 132, 135, 146}) {
            parts.common.windows.emplace(id, PlainWindow());
        }
        if (!parts.report.makeFrame) {
            parts.report = {[] { return std::make_unique<COTextFrm>(); },
                            [this](Document&) {
                                return std::make_unique<COTextView>(connection->GetMonitor(),
                                                                    sequence.Settings());
                            }};
        }
        if (!parts.common.dialogs.newTask) {
            parts.common.dialogs.newTask = [this] { return newDescription; };
        }
        if (!parts.common.dialogs.openTask) {
            parts.common.dialogs.openTask = [this] { return openTask; };
        }
        parts.common.sleep = [this](std::chrono::milliseconds time) {
            sleeps.push_back(time.count());
            WaitWithEvents([this] { return connection->GetState() == MonitorConnection::Idle; }, time);
        };
        app = std::make_unique<CCalibrationApp>(*connection, sequence, std::move(parts));
        return *app;
    }

    // Starts the application and makes a new task through File > New.
    CCalibrationApp& StartWithTask(const std::string& description = "Calibration test",
                                   CalibrationParts parts = {}) {
        CCalibrationApp& started = MakeApp(std::move(parts));
        EXPECT_TRUE(started.InitInstance());
        newDescription = description;
        EXPECT_TRUE(Pick("File", "New"));
        EXPECT_TRUE(system().IsTaskOpen());
        return started;
    }

    // Starts the application with the program's own Upload Banks dialog and makes a new task.
    CCalibrationApp& StartWithTaskAndTheUploadBanksDialog() {
        MakeConnection();
        CalibrationParts parts;
        parts.dialogs.uploadBanks = CalibrationProgramParts(*connection, sequence).dialogs.uploadBanks;
        return StartWithTask("Calibration test", std::move(parts));
    }

    // The program ends as it is (its connection and open task with it); the monitor and the
    // program folder stay for the next start.
    void EndProgramRun() {
        app.reset();
        connection.reset();
        GetMeasurementStore().CloseRecordsets();
        sequence.Settings().CloseTaskSequence();
        system().CloseSystemDatabase();
        system().SetTaskOpen(false);
    }

    // A task made in an earlier program run, opened through the menu in a new run whose monitor
    // does not answer, with offline work chosen.
    CCalibrationApp& OpenTaskOffline(const std::string& description) {
        { StartWithTask(description); }
        const std::string name = system().GetTaskName();
        EndProgramRun();
        messages.Clear();
        setenv("TARNPC_COM1", (Base() / "no-such-port").c_str(), 1);
        CCalibrationApp& started = MakeApp();
        EXPECT_TRUE(started.InitInstance());
        openTask = TaskListEntry{description, name, "T0001234"};
        messages.QueueAnswer(DialogResult::Yes);
        EXPECT_TRUE(Pick("File", "Open..."));
        return started;
    }

    // The lines the program sent to the monitor that read a bank's values.
    std::vector<std::string> BankReads() const {
        std::vector<std::string> reads;
        for (const std::string& line : monitor.ReceivedLines()) {
            if (line.starts_with("C_P? ")) {
                reads.push_back(line);
            }
        }
        return reads;
    }

    // Clicks the visible button of a dialog with this text (without its "&").
    static void ClickButton(QWidget* dialog, const QString& text) {
        for (auto* button : dialog->findChildren<QAbstractButton*>()) {
            if (button->text().remove(u'&') == text && button->isVisible()) {
                button->click();
                return;
            }
        }
        ADD_FAILURE() << "no button " << text.toStdString();
    }

    // Picks a menu bar item as a user does ("Sequence", "Start...") once the start picture has
    // gone.
    bool Pick(const char* menu, const char* item, MenuWay way = MenuWay::Keys) {
        CSplashWindow::HideSplashScreen();
        return PickMenuItem(*app->GetMainFrame(), QString::fromUtf8(menu), QString::fromUtf8(item), way);
    }

    bool Enabled(int command) const { return app->GetMainFrame()->CommandAction(command)->isEnabled(); }
    void RefreshCommands() { app->GetMainFrame()->UpdateCommandUi(); }

    static bool WaitFor(const std::function<bool()>& condition,
                        std::chrono::milliseconds limit = std::chrono::seconds(60)) {
        return WaitWithEvents(condition, limit);
    }

    static SystemDatabase& system() { return GetSystemDatabase(); }
    std::filesystem::path Base() const { return folder.Path() / "program"; }

    TempOdbcFolder folder;
    RecordingMessageBoxSink messages;
    ScopedMessageBoxSink scopedSink{messages};
    SimulatedMonitor monitor;
    CalibrationCurrentSequence sequence;
    std::unique_ptr<CalibrationConnection> connection;
    std::unique_ptr<CCalibrationApp> app;
    std::optional<std::string> newDescription = std::string("Calibration test");
    std::optional<TaskListEntry> openTask;
    std::vector<long> sleeps;
    // How long the link waits for a reply (set before the connection is made).
    int linkTimeout = LinkTimeout;
};
