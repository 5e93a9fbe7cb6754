#include "BankRecordsets.h"
#include "BankValuesDlg.h"
#include "CDatabase.h"
#include "CalibrationAppFixture.h"
#include "CalibrationSequenceRecordset.h"
#include "CalibrationSequenceSheet.h"
#include "DataComboBox.h"
#include "DocTemplate.h"
#include "DownloadSheet.h"
#include "MdiWindowUser.h"
#include "MenuBarUser.h"
#include "OdbcCatalog.h"
#include "OdbcStatement.h"
#include "OpenTaskDlg.h"
#include "QtTestApplication.h"
#include "ReleaseGate.h"
#include "SequenceEndWitness.h"
#include "StoredBankCheck.h"
#include "TableValues.h"
#include "TaskFileLock.h"
#include "TaskLeftovers.h"
#include "TaskNames.h"
#include "TaskRecordsets.h"
#include "UploadBanksDlg.h"
#include "WindowSettings.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <set>

namespace {

namespace Cmd = CalibrationCommand;
namespace Std = StandardCommand;

using CalibrationAppTest = CalibrationAppFixture;

std::vector<int> TemplateIds(const CCalibrationApp& app) {
    std::vector<int> ids;
    for (const auto& docTemplate : app.DocTemplates()) {
        ids.push_back(docTemplate->ResourceId());
    }
    return ids;
}

struct StoredSample {
    int number;
    float signalA;
    float signalW;
    float temperature;
};

std::vector<StoredSample> StoredSamples() {
    CORecMeas rows(7);
    rows.m_strSort = "[MeasNo]";
    rows.Open();
    std::vector<StoredSample> samples;
    for (; !rows.IsEOF(); rows.MoveNext()) {
        samples.push_back(
            {rows.m_MeasNo, rows.m_FilterValues[0], rows.m_FilterValues[5], rows.m_FilterValues[6]});
    }
    rows.Close();
    return samples;
}

TEST_F(CalibrationAppTest, StartsWithFiveTemplatesAndTheCalibrationObservers) {
    CCalibrationApp& calibration = MakeApp();
    ASSERT_TRUE(calibration.InitInstance());

    // No alarm window; the second template of id 135 is the hidden bank report.
    EXPECT_EQ(TemplateIds(calibration), (std::vector<int>{132, 129, 146, 135, 135}));
    for (const auto& docTemplate : calibration.DocTemplates()) {
        EXPECT_TRUE(docTemplate->TemplateString().endsWith(
            QStringLiteral("Calibration.Document\nCalibration Document")));
    }
    EXPECT_EQ(calibration.Template(135)->WindowTitle(), QStringLiteral("Status "));
    EXPECT_EQ(GetNotificationHub().Observers(),
              (std::vector<Observer*>{&GetMeasurementStore(), &sequence, &GetMarkedIntervals()}));
    EXPECT_TRUE(system().UsesCalibrationTasks());
    EXPECT_EQ(calibration.GetMainFrame()->CurrentMenuId(), 128);
    EXPECT_TRUE(messages.Shown().empty());
    EXPECT_FALSE(connection->IsConnected()); // the port opens when a task first needs the monitor
}

TEST_F(CalibrationAppTest, NewTaskMakesACalibrationTaskOfTheConnectedMonitor) {
    CCalibrationApp& calibration = StartWithTask("Zero gas run");

    const std::vector<TaskListEntry> tasks = system().ReadTaskList("T0001234", false);
    ASSERT_EQ(tasks.size(), 1u);
    EXPECT_EQ(tasks[0].description, "Zero gas run");
    EXPECT_EQ(system().GetTaskDescription(), "Zero gas run");
    EXPECT_TRUE(std::filesystem::exists(Base() / "data" / (system().GetTaskName() + ".db")));
    // One graphic window on the current document; no stored windows were restored.
    ASSERT_NE(calibration.CurrentDocument(), nullptr);
    ASSERT_EQ(calibration.GetMainFrame()->ChildFrames().size(), 1u);
    EXPECT_EQ(calibration.GetMainFrame()->ChildFrames()[0]->Template()->ResourceId(), 129);
    // The task carries the monitor's serial and UA numbers; the monitor's filter information is
    // stored as its current banks; the working values are those of the active banks.
    EXPECT_EQ(sequence.Settings().GetTaskSerialNum(), "T0001234");
    EXPECT_EQ(sequence.Settings().GetUaNumberText(0), "UA0936");
    {
        // Stored as the task is made: a task is listed only whole.
        CDatabase task;
        task.Open(ConnectString(system().GetTaskName()));
        OdbcStatement stored(task.Handle());
        stored.Execute("SELECT [SerialNum], [UANum1] FROM [Global]");
        ASSERT_TRUE(stored.Fetch());
        EXPECT_EQ(stored.GetText(1), "T0001234");
        EXPECT_EQ(stored.GetText(2), "0936");
    }
    CORecBankSet sets;
    EXPECT_GE(sets.FindBankSet(BankSetCurrent, "T0001234"), 0);
    EXPECT_EQ(connection->GetMonitor().GetCalibrationValues().banks[0].spanFactor1,
              connection->GetMonitor().Setup().channels[0].banks[0].spanFactor1);
    EXPECT_TRUE(connection->IsIdentified());
    EXPECT_EQ(messages.ShownIds(), std::vector<int>{199}); // a monitor not known yet
}

// A task database that cannot be made (its prototype missing, or the system database locked by
// another program so that the task cannot be listed) leaves no document behind, nor a data source
// of the task: the next command does not work on a document without a task.
TEST_F(CalibrationAppTest, NewTaskWhoseDatabaseCannotBeMadeLeavesNoDocument) {
    CCalibrationApp& calibration = MakeApp();
    ASSERT_TRUE(calibration.InitInstance());
    const auto dataSources = DataSourcesIn(folder.IniFile());
    std::filesystem::rename(Base() / "prototyp/meascali.db", Base() / "prototyp/meascali.away");
    calibration.DispatchCommand(Std::FileNew);
    const std::vector<int> shown = messages.ShownIds();
    EXPECT_NE(std::find(shown.begin(), shown.end(), 138), shown.end());
    EXPECT_EQ(DataSourcesIn(folder.IniFile()), dataSources);
    std::filesystem::rename(Base() / "prototyp/meascali.away", Base() / "prototyp/meascali.db");

    {
        CDatabase holder;
        holder.Open(ConnectString(SystemDatabaseName));
        holder.ExecuteSQL("BEGIN IMMEDIATE");
        messages.Clear();
        calibration.DispatchCommand(Std::FileNew);
        holder.ExecuteSQL("ROLLBACK");
    }
    ASSERT_FALSE(messages.Shown().empty());
    EXPECT_EQ(messages.Shown().back().stringId, 138);
    EXPECT_NE(messages.Shown().back().text.toStdString().find("database is locked"), std::string::npos);
    EXPECT_EQ(DataSourcesIn(folder.IniFile()), dataSources);
    EXPECT_EQ(TaskFilesIn(Base() / "data"), std::vector<std::string>{});
    EXPECT_FALSE(system().IsTaskOpen());
    EXPECT_EQ(calibration.CurrentDocument(), nullptr);
    for (const auto& docTemplate : calibration.DocTemplates()) {
        EXPECT_TRUE(docTemplate->Documents().empty());
    }
    EXPECT_TRUE(calibration.GetMainFrame()->ChildFrames().empty());
}

TEST_F(CalibrationAppTest, NewWithoutAnAnsweringMonitorEndsWithUnableToGetTheSerial) {
    setenv("TARNPC_COM1", (Base() / "no-such-port").c_str(), 1);
    CCalibrationApp& calibration = MakeApp();
    ASSERT_TRUE(calibration.InitInstance());
    calibration.DispatchCommand(Std::FileNew);
    EXPECT_EQ(messages.ShownIds(), std::vector<int>{219});
    EXPECT_FALSE(system().IsTaskOpen());
}

// The update rules: the sequence commands by task and state, the bank transfers by state alone.
TEST_F(CalibrationAppTest, CommandsFollowTheTaskAndTheConnectionState) {
    CCalibrationApp& calibration = MakeApp();
    ASSERT_TRUE(calibration.InitInstance());
    const std::vector<int> transfers = {Cmd::DownloadValues, Cmd::UploadBanks, Cmd::DownloadBanks};
    const std::vector<int> always = {Cmd::PrintAllBanks,
                                     Cmd::UnmarkAll,
                                     Cmd::CalculateShowingIntervals,
                                     Cmd::CalibrationValues,
                                     Cmd::Units,
                                     Cmd::Communication,
                                     Cmd::OpenManual,
                                     Cmd::NewGraphicWindow,
                                     Cmd::CalibrationStatus};
    const auto expect = [&](const std::set<int>& enabled, const char* when) {
        RefreshCommands();
        for (const int id :
             {Cmd::StartSequence, Cmd::PauseSequence, Cmd::StopSequence, Cmd::SequenceSettings,
              Cmd::Calculate, Cmd::CursorValues, Cmd::DownloadValues, Cmd::UploadBanks, Cmd::DownloadBanks}) {
            EXPECT_EQ(Enabled(id), enabled.count(id) != 0) << when << ": " << id;
        }
        for (const int id : always) {
            EXPECT_TRUE(Enabled(id)) << when << ": " << id;
        }
    };

    expect({Cmd::DownloadValues, Cmd::UploadBanks, Cmd::DownloadBanks}, "no task, idle");
    newDescription = "Rules";
    ASSERT_TRUE(Pick("File", "New", MenuWay::Mouse));
    ASSERT_TRUE(system().IsTaskOpen());
    expect({Cmd::StartSequence, Cmd::SequenceSettings, Cmd::Calculate, Cmd::CursorValues, Cmd::DownloadValues,
            Cmd::UploadBanks, Cmd::DownloadBanks},
           "task, idle");

    ASSERT_TRUE(Pick("Sequence", "Start..."));
    ASSERT_TRUE(WaitFor([&] { return connection->GetState() == MonitorConnection::Active; }));
    expect({Cmd::PauseSequence, Cmd::StopSequence, Cmd::SequenceSettings, Cmd::Calculate, Cmd::CursorValues},
           "task, active");
    ASSERT_TRUE(Pick("Sequence", "Stop", MenuWay::Mouse));
    ASSERT_TRUE(WaitFor([&] { return connection->GetState() == MonitorConnection::Idle; }));
    expect({Cmd::StartSequence, Cmd::SequenceSettings, Cmd::Calculate, Cmd::CursorValues, Cmd::DownloadValues,
            Cmd::UploadBanks, Cmd::DownloadBanks},
           "task, idle again");
}

// Start runs the calibration sequence at once; every sample is stored with its signals in µV and
// the temperature in °C, whatever temperature unit the program shows; the stop closes the
// sequence with its stop event and appends the next one.
TEST_F(CalibrationAppTest, StartStoresSamplesInMicrovoltsAndCelsiusAndStopAppendsTheNextSequence) {
    CCalibrationApp& calibration = StartWithTask();
    system().SetTemperatureUnit(TemperatureUnit::Fahrenheit);
    monitor.WithState([](MonitorState& state) {
        state.calibrationTemperature = 25.0f;
        state.sampleSource = [](MonitorState& s) {
            SimMeasurement sample;
            sample.counter = ++s.sampleCounter;
            sample.filters[0].value = 1.234f; // 0.001234 V
            sample.filters[5].value = 250.0f; // 0.25 V
            return sample;
        };
    });

    calibration.DispatchCommand(Cmd::StartSequence);
    EXPECT_EQ(connection->GetState(), MonitorConnection::Starting);
    ASSERT_TRUE(WaitFor([&] { return GetMeasurementStore().GetLastStored().GetNumber() >= 3; }));
    calibration.DispatchCommand(Cmd::StopSequence);
    ASSERT_TRUE(WaitFor([&] { return connection->GetState() == MonitorConnection::Idle; }));

    const std::vector<StoredSample> samples = StoredSamples();
    ASSERT_GE(samples.size(), 3u);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        EXPECT_EQ(samples[i].number, static_cast<int>(i) + 1);
        EXPECT_NEAR(samples[i].signalA, 1234.0f, 0.5f);
        EXPECT_NEAR(samples[i].signalW, 250000.0f, 1.0f);
        EXPECT_NEAR(samples[i].temperature, 25.0f, 0.06f);
    }
    const std::vector<CalibrationSequenceRow> rows = StoredSequences();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].startNum, 1);
    EXPECT_EQ(rows[0].stopNum, static_cast<int>(samples.size()));
    EXPECT_EQ(rows[1].numCount, rows[0].numCount + 1);
    const std::vector<int> events = StoredEventTypes();
    EXPECT_EQ(std::count(events.begin(), events.end(), 5), 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), 6), 1);
    EXPECT_TRUE(messages.Shown().size() == 1); // only the unknown monitor's upload note of New
}

TEST_F(CalibrationAppTest, AnAbortedSequenceReportsTheCommunicationError) {
    CCalibrationApp& calibration = StartWithTask();
    messages.Clear();
    // This monitor starts an ordinary measurement on the calibration start.
    monitor.AddCommand("STA_C_M", [](MonitorState& state, std::string_view) -> std::optional<SimReply> {
        state.executionState = 8;
        return std::nullopt;
    });
    calibration.DispatchCommand(Cmd::StartSequence);
    ASSERT_TRUE(WaitFor([&] { return !messages.Shown().empty(); }));
    EXPECT_EQ(messages.ShownIds(), std::vector<int>{239});
    EXPECT_EQ(messages.Shown()[0].text, QStringLiteral("Task stopped\nCommunication error"));
    EXPECT_EQ(connection->GetState(), MonitorConnection::Idle);
    EXPECT_EQ(StoredSequences().size(), 1u); // nothing was received: no sequence appended
}

// Working offline Start is enabled as with a monitor; with no monitor to start, the sequence ends
// at once with "Task stopped\nCommunication error", nothing stored and the connection idle again.
TEST_F(CalibrationAppTest, WorkingOfflineStartFailsWithTheCommunicationError) {
    OpenTaskOffline("Offline later");

    EXPECT_EQ(messages.ShownIds(), std::vector<int>{211});
    ASSERT_TRUE(system().IsTaskOpen());
    EXPECT_TRUE(connection->IsOffline());
    // The stored filter configuration serves offline.
    EXPECT_EQ(connection->GetMonitor().Setup().channels[0].uaNumber.Str(), "0936");
    RefreshCommands();
    EXPECT_TRUE(Enabled(Cmd::StartSequence));
    EXPECT_TRUE(Enabled(Cmd::SequenceSettings));

    messages.Clear();
    // No window is open, so the user starts from the toolbar.
    MainFrame& frame = *app->GetMainFrame();
    auto* start =
        qobject_cast<QToolButton*>(frame.ToolBar()->widgetForAction(frame.CommandAction(Cmd::StartSequence)));
    ASSERT_NE(start, nullptr);
    QTest::mouseClick(start, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return !messages.Shown().empty(); }));
    EXPECT_EQ(messages.ShownIds(), std::vector<int>{239});
    EXPECT_EQ(messages.Shown()[0].text, QStringLiteral("Task stopped\nCommunication error"));
    ASSERT_TRUE(WaitFor([&] { return connection->GetState() == MonitorConnection::Idle; }));
    EXPECT_TRUE(StoredSamples().empty());
    EXPECT_EQ(StoredSequences().size(), 1u); // nothing was received: no sequence appended
}

// Working offline ends when the monitor answers again: New connects and identifies it, and then
// Start and Calculate work with it.
TEST_F(CalibrationAppTest, AMonitorThatAnswersAgainEndsWorkingOffline) {
    OpenTaskOffline("Offline first");
    ASSERT_TRUE(connection->IsOffline());

    setenv("TARNPC_COM1", monitor.DevicePath().c_str(), 1);
    messages.Clear();
    newDescription = "Monitor back";
    ASSERT_TRUE(Pick("File", "New"));
    ASSERT_TRUE(system().IsTaskOpen());
    EXPECT_FALSE(connection->IsOffline());
    RefreshCommands();
    EXPECT_TRUE(Enabled(Cmd::StartSequence));
    ASSERT_TRUE(Pick("Sequence", "Start..."));
    ASSERT_TRUE(WaitFor([&] { return GetMeasurementStore().GetLastStored().GetNumber() >= 2; }));
    ASSERT_TRUE(Pick("Sequence", "Stop", MenuWay::Mouse));
    ASSERT_TRUE(WaitFor([&] { return connection->GetState() == MonitorConnection::Idle; }));
    ASSERT_TRUE(Pick("Values", "Calculate..."));
    EXPECT_TRUE(messages.Shown().empty()); // not "Unable to calculate without device present"
}

// Working offline ends once the monitor answers again, so Open lists only the connected monitor's
// tasks again: a task of another monitor, whose filter information this program never stored, is
// not offered, and the connected monitor's filter information is never stored under the other
// monitor's serial number.
TEST_F(CalibrationAppTest, OnceTheMonitorAnswersAgainOpenOffersNoTaskOfAnotherMonitor) {
    { StartWithTask("Offline first"); }
    system().CreateTaskDatabase("Other monitor", "T0009999");
    EndProgramRun();
    messages.Clear();
    setenv("TARNPC_COM1", (Base() / "no-such-port").c_str(), 1);
    CalibrationParts parts;
    parts.common.dialogs.openTask = [this]() -> std::optional<TaskListEntry> {
        COpenTaskDlg dialog(connection->IsOffline(), QStringLiteral("Open Calibration Task"),
                            app->MainWindow());
        if (dialog.DoModal() != DialogResult::Ok) {
            return std::nullopt;
        }
        return dialog.GetTask();
    };
    ASSERT_TRUE(MakeApp(std::move(parts)).InitInstance());
    std::vector<std::string> listed;
    // The Open dialog: what it lists, and the task chosen when it is listed (else Cancel).
    const auto answerOpen = [&listed](const QString& description) {
        AnswerNextModal([&listed, description](QWidget* dialog) {
            auto* list = dialog->findChild<QListWidget*>();
            ASSERT_NE(list, nullptr);
            listed.clear();
            for (int row = 0; row < list->count(); ++row) {
                listed.push_back(list->item(row)->text().toStdString());
            }
            const QList<QListWidgetItem*> found = list->findItems(description, Qt::MatchExactly);
            if (found.isEmpty()) {
                ClickButton(dialog, QStringLiteral("Cancel"));
                return;
            }
            list->setCurrentItem(found.front());
            ClickButton(dialog, QStringLiteral("OK"));
        });
    };

    messages.QueueAnswer(DialogResult::Yes); // work offline
    answerOpen(QStringLiteral("Offline first"));
    ASSERT_TRUE(Pick("File", "Open..."));
    ASSERT_TRUE(system().IsTaskOpen());
    ASSERT_TRUE(connection->IsOffline());
    EXPECT_EQ(listed, (std::vector<std::string>{"Offline first", "Other monitor"}));

    setenv("TARNPC_COM1", monitor.DevicePath().c_str(), 1);
    newDescription = "Monitor back";
    ASSERT_TRUE(Pick("File", "New"));
    ASSERT_TRUE(system().IsTaskOpen());

    answerOpen(QStringLiteral("Other monitor"));
    ASSERT_TRUE(Pick("File", "Open..."));
    EXPECT_EQ(listed, (std::vector<std::string>{"Monitor back", "Offline first"}));
    CORecBankSet sets;
    EXPECT_LT(sets.FindBankSet(BankSetInitial, "T0009999"), 0);
    EXPECT_LT(sets.FindBankSet(BankSetCurrent, "T0009999"), 0);
}

// Exit while a sequence runs asks to stop the measurement. OK stops the sequence while the main
// window is still shown under the wait cursor; a second Exit meanwhile asks nothing and starts no
// second stop. Once the sequence has ended (its stop event stored, the next sequence appended
// once), the window goes and the program ends without waiting for the monitor any longer.
TEST_F(CalibrationAppTest, ExitWhileASequenceRunsStopsItWithTheWindowShownThenEnds) {
    CCalibrationApp& calibration = StartWithTask();
    calibration.DispatchCommand(Cmd::StartSequence);
    ASSERT_TRUE(WaitFor([&] { return GetMeasurementStore().GetLastStored().GetNumber() >= 2; }));
    messages.Clear();
    monitor.ClearReceived();
    MainFrame& frame = *calibration.GetMainFrame();
    CSplashWindow::HideSplashScreen(); // it would take the first click
    SequenceEndWitness atEnd(frame);

    messages.QueueAnswer(DialogResult::Ok);
    ASSERT_TRUE(PickMenuItem(frame, QStringLiteral("File"), QStringLiteral("Exit")));
    ASSERT_TRUE(WaitFor([&] { return connection->GetState() != MonitorConnection::Active; }));
    calibration.DispatchCommand(Std::AppExit); // a second Exit while stopping
    ASSERT_TRUE(WaitFor([&] { return calibration.MainWindow() == nullptr; }));
    EXPECT_EQ(atEnd.ends, 1);
    EXPECT_TRUE(atEnd.windowShown);
    EXPECT_TRUE(atEnd.waitCursor);
    EXPECT_EQ(connection->GetState(), MonitorConnection::Idle);
    EXPECT_FALSE(frame.isVisible());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    const std::vector<std::string> received = monitor.ReceivedLines();
    EXPECT_EQ(std::count(received.begin(), received.end(), "STOP_M"), 1);
    EXPECT_EQ(messages.ShownIds(), std::vector<int>{167}); // asked once

    EXPECT_EQ(calibration.ExitInstance(), 0);
    EXPECT_EQ(sleeps, (std::vector<long>{500}));
    const std::vector<CalibrationSequenceRow> rows = StoredSequences();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].stopNum, GetMeasurementStore().GetLastStored().GetNumber());
    const std::vector<int> events = StoredEventTypes();
    EXPECT_EQ(std::count(events.begin(), events.end(), 6), 1);
    EXPECT_EQ(messages.ShownIds(), std::vector<int>{167});
}

// A second task of the same monitor does not load its configuration again; a program run that
// finds another optical filter in the monitor reads the filter information again and stores it.
TEST_F(CalibrationAppTest, ChangedOpticalFilterReloadsTheFilterInformation) {
    StartWithTask("First");
    const std::string first = system().GetTaskName();
    messages.Clear();
    monitor.ClearReceived();
    newDescription = "Second";
    app->DispatchCommand(Std::FileNew);
    newDescription = "Third";
    app->DispatchCommand(Std::FileNew);
    ASSERT_TRUE(system().IsTaskOpen());
    EXPECT_TRUE(messages.Shown().empty());
    const std::vector<std::string> lines = monitor.ReceivedLines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) { return line.find(",G_N") != std::string::npos; }),
              0);

    EndProgramRun();
    monitor.WithState([](MonitorState& state) { state.uaNumbers[1] = "2222"; });

    CCalibrationApp& calibration = MakeApp();
    ASSERT_TRUE(calibration.InitInstance());
    openTask = TaskListEntry{"First", first, "T0001234"};
    calibration.DispatchCommand(Std::FileOpen);
    ASSERT_TRUE(system().IsTaskOpen());
    EXPECT_EQ(messages.ShownIds(), std::vector<int>{221});
    CORecBankSet sets;
    const std::int32_t current = sets.FindBankSet(BankSetCurrent, "T0001234");
    ASSERT_TRUE(sets.OpenBankSet(current));
    EXPECT_EQ(sets.GetSetUaNumber(1), "2222");
    EXPECT_EQ(connection->GetMonitor().Setup().channels[1].uaNumber.Str(), "2222");
}

// A later program run finds the monitor known and its optical filters unchanged: New and Open
// read the UA numbers and the system gains, and take the banks from the stored filter information
// without reading them again.
TEST_F(CalibrationAppTest, ALaterProgramRunTakesTheStoredFilterInformationOfAnUnchangedMonitor) {
    StartWithTask("First");
    const std::string first = system().GetTaskName();
    const MonitorSetup stored = connection->GetMonitor().GetSetup();
    const std::vector<std::string> uaAndGainReads = {"SE? UA_N,F_A", "SE? UA_N,F_B", "SE? UA_N,F_C",
                                                     "SE? UA_N,F_D", "SE? UA_N,F_E", "F_M? 1",
                                                     "F_M? 4",       "F_M? 6",       "F_M? 10"};
    for (const bool open : {false, true}) {
        EndProgramRun();
        messages.Clear();
        monitor.ClearReceived();
        CCalibrationApp& calibration = MakeApp();
        ASSERT_TRUE(calibration.InitInstance());
        newDescription = "Second";
        openTask = TaskListEntry{"First", first, "T0001234"};
        ASSERT_TRUE(Pick("File", open ? "Open..." : "New"));

        ASSERT_TRUE(system().IsTaskOpen()) << open;
        EXPECT_TRUE(messages.Shown().empty()) << open; // no "Filter configuration has changed"
        EXPECT_TRUE(BankReads().empty()) << open;
        const std::vector<std::string> lines = monitor.ReceivedLines();
        for (const std::string& read : uaAndGainReads) {
            EXPECT_NE(std::find(lines.begin(), lines.end(), read), lines.end()) << read;
        }
        const GasMonitor& model = connection->GetMonitor();
        for (std::size_t filter = 0; filter < GasFilterCount; ++filter) {
            EXPECT_EQ(model.Setup().channels[filter].uaNumber.Str(), stored.channels[filter].uaNumber.Str());
            EXPECT_EQ(model.Setup().channels[filter].banks[2].spanFactor1,
                      stored.channels[filter].banks[2].spanFactor1);
        }
        EXPECT_EQ(model.GetMonitorValue(4), 22.5f);
    }
}

// Upload Banks with "All Banks" and the Gas page's "Reload Filter Info" read every bank from the
// monitor, also after the filter information was read earlier in the run, and store what they
// read as the monitor's current banks.
TEST_F(CalibrationAppTest, UploadingAllBanksAndReloadingTheFilterInfoReadTheMonitorAgain) {
    MakeConnection();
    const CalibrationParts program = CalibrationProgramParts(*connection, sequence);
    CalibrationParts parts;
    parts.common.dialogs.sequenceSettings = program.common.dialogs.sequenceSettings;
    parts.dialogs.uploadBanks = program.dialogs.uploadBanks;
    CCalibrationApp& calibration = MakeApp(std::move(parts));
    ASSERT_TRUE(calibration.InitInstance());
    ASSERT_TRUE(Pick("File", "New")); // reads the filter information of the new monitor
    ASSERT_TRUE(system().IsTaskOpen());
    const auto currentBankB3 = [] {
        CORecBankSet sets;
        EXPECT_TRUE(sets.LoadBankSet(sets.FindBankSet(BankSetCurrent, "T0001234")));
        return sets.BankSetSetup().channels[1].banks[2].spanFactor1;
    };
    const auto changeBankB3At = [this](const char* factor) {
        monitor.WithState([factor](MonitorState& s) { s.parameters["F_B,3,C_CO_F_1"] = factor; });
        monitor.ClearReceived();
    };
    const GasMonitor& model = connection->GetMonitor();
    // Seventeen fields of each of the 25 gas banks and four of the water filter.
    const std::size_t everyBank = 5u * 5u * 17u + 4u;

    changeBankB3At("9.5");
    AnswerNextModal([](QWidget* dialog) { ClickButton(dialog, QStringLiteral("OK")); });
    ASSERT_TRUE(Pick("Bank", "Upload Banks from Gas Monitor..."));
    EXPECT_EQ(calibration.GetMainFrame()->statusBar()->currentMessage(),
              QStringLiteral("All banks uploaded from the gas monitor"));
    EXPECT_EQ(BankReads().size(), everyBank);
    EXPECT_EQ(model.Bank(1, 2).spanFactor1, 9.5f);
    EXPECT_EQ(currentBankB3(), 9.5f);

    changeBankB3At("7.25");
    AnswerNextModal([](QWidget* modal) {
        auto* sheet = dynamic_cast<CCalibrationSequenceSheet*>(modal);
        ASSERT_NE(sheet, nullptr);
        ASSERT_TRUE(sheet->SetActivePage(1));
        sheet->Page(1)->Item<QPushButton>(COGasPage::ReloadButton)->click();
        ClickButton(sheet, QStringLiteral("Cancel"));
    });
    ASSERT_TRUE(Pick("Sequence", "Settings...", MenuWay::Mouse));
    EXPECT_EQ(BankReads().size(), everyBank);
    EXPECT_EQ(model.Bank(1, 2).spanFactor1, 7.25f);
    EXPECT_EQ(currentBankB3(), 7.25f);
    EXPECT_EQ(messages.ShownIds(), std::vector<int>{199}); // only the new monitor's note
}

// The status window opens from the Window menu of every calibration window and Ctrl+F4 closes it;
// a second pick brings it forward.
TEST_F(CalibrationAppTest, CalibrationStatusOpensFromTheWindowMenuOfEveryWindow) {
    using namespace CalibrationTemplate;
    MakeConnection();
    CalibrationParts parts;
    parts.common.windows[Status] = CalibrationProgramParts(*connection, sequence).common.windows[Status];
    CCalibrationApp& calibration = MakeApp(std::move(parts));
    ASSERT_TRUE(calibration.InitInstance());
    ASSERT_TRUE(Pick("File", "New"));
    MainFrame& main = *calibration.GetMainFrame();
    const auto kinds = [&main] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        std::vector<int> ids;
        for (ChildFrame* frame : main.ChildFrames()) {
            ids.push_back(frame->Template()->ResourceId());
        }
        return ids;
    };
    for (const int window : {Graphic, Numeric, CursorValues}) {
        if (window != Graphic) {
            ASSERT_TRUE(Pick("Window", window == Numeric ? "New Numeric Window" : "Cursor Values"));
        }
        ASSERT_EQ(main.CurrentMenuId(), window);
        ASSERT_TRUE(
            Pick("Window", "Calibration  Status", window == Graphic ? MenuWay::Keys : MenuWay::Mouse));
        EXPECT_EQ(main.CurrentMenuId(), Status);
        ASSERT_TRUE(CloseMdiWindow(*main.ActiveChildFrame(), CloseWay::CtrlF4));
        const std::vector<int> left = kinds();
        EXPECT_EQ(std::count(left.begin(), left.end(), Status), 0) << "Ctrl+F4 closes the status window";
    }
    ASSERT_TRUE(Pick("Window", "Calibration  Status"));
    ASSERT_TRUE(Pick("Window", "Calibration  Status"));
    const std::vector<int> open = kinds();
    EXPECT_EQ(std::count(open.begin(), open.end(), Status), 1);
    EXPECT_TRUE(messages.Shown().size() == 1); // only the unknown monitor's upload note of New
}

// Cancel in the progress of an all-banks upload: the communication error the abort gives, then
// that the upload was cancelled; no set is saved and the status bar claims nothing.
TEST_F(CalibrationAppTest, ACancelledUploadOfAllBanksSaysSoAndSavesNothing) {
    CCalibrationApp& calibration = StartWithTaskAndTheUploadBanksDialog();
    ASSERT_TRUE(system().IsTaskOpen());
    messages.Clear();
    const auto setCount = [] { return CORecBankSet().ReadBankSetList(BankSetUploaded, "T0001234").size(); };
    const std::size_t sets = setCount();
    bool cancelled = false;
    AnswerNextModal([&cancelled](QWidget* upload) {
        AnswerNextModal([&cancelled](QWidget* progress) {
            ClickButton(progress, QStringLiteral("Cancel"));
            cancelled = true;
        });
        ClickButton(upload, QStringLiteral("OK"));
    });
    ASSERT_TRUE(Pick("Bank", "Upload Banks from Gas Monitor..."));
    ASSERT_TRUE(cancelled);
    std::vector<QString> texts;
    for (const MessageBoxRequest& shown : messages.Shown()) {
        texts.push_back(shown.text);
    }
    EXPECT_EQ(texts,
              (std::vector<QString>{QStringLiteral("The upload of the banks was cancelled.\nNothing was "
                                                   "saved.")}));
    EXPECT_EQ(setCount(), sets);
    EXPECT_FALSE(
        calibration.GetMainFrame()->statusBar()->currentMessage().contains(QStringLiteral("uploaded")));
}

// A monitor held up while the user uploads the banks twice: both uploads fail and save nothing.
// When it goes on it answers at once everything the PC sent meanwhile; the next upload reads the
// monitor's banks all the same. When the program ends while it is held up, the next run finds it
// at the first try although the answers to the last upload still wait in the line.
TEST_F(CalibrationAppTest, AMonitorThatWasHeldUpUploadsAgainAndIsFoundByTheNextRun) {
    CCalibrationApp& calibration = StartWithTaskAndTheUploadBanksDialog();
    ASSERT_TRUE(system().IsTaskOpen());
    const auto uploadedSets = [] {
        return CORecBankSet().ReadBankSetList(BankSetUploaded, "T0001234").size();
    };
    const auto currentBankB3 = [] {
        CORecBankSet sets;
        EXPECT_TRUE(sets.LoadBankSet(sets.FindBankSet(BankSetCurrent, "T0001234")));
        return sets.BankSetSetup().channels[1].banks[2].spanFactor1;
    };
    const auto upload = [this] {
        messages.Clear();
        AnswerNextModal([](QWidget* dialog) { ClickButton(dialog, QStringLiteral("OK")); });
        return Pick("Bank", "Upload Banks from Gas Monitor...");
    };
    const auto shownTexts = [this] {
        std::vector<std::string> texts;
        for (const MessageBoxRequest& shown : messages.Shown()) {
            texts.push_back(shown.text.toStdString());
        }
        return texts;
    };
    const std::size_t setsBefore = uploadedSets();
    monitor.WithState([](MonitorState& s) { s.parameters["F_B,3,C_CO_F_1"] = "9.5"; });

    monitor.Freeze();
    for (int failure = 1; failure <= 2; ++failure) {
        ASSERT_TRUE(upload());
        EXPECT_EQ(shownTexts(),
                  (std::vector<std::string>{"Communication error",
                                            "The banks could not be read from the gas monitor.\n"
                                            "Nothing was saved."}))
            << "failure " << failure;
    }
    EXPECT_EQ(uploadedSets(), setsBefore);
    monitor.Resume();
    ASSERT_TRUE(upload());
    EXPECT_EQ(shownTexts(), std::vector<std::string>{});
    EXPECT_EQ(calibration.GetMainFrame()->statusBar()->currentMessage(),
              QStringLiteral("All banks uploaded from the gas monitor"));
    EXPECT_EQ(connection->GetMonitor().Bank(1, 2).spanFactor1, 9.5f);
    EXPECT_EQ(uploadedSets(), setsBefore + 1);
    EXPECT_EQ(currentBankB3(), 9.5f);

    monitor.Freeze();
    ASSERT_TRUE(upload());
    EndProgramRun();
    monitor.Resume(); // the answers wait in the line for the next run
    monitor.ClearReceived();
    messages.Clear();
    ASSERT_TRUE(MakeApp().InitInstance());
    newDescription = "Next run";
    ASSERT_TRUE(Pick("File", "New"));
    EXPECT_EQ(shownTexts(), std::vector<std::string>{});
    ASSERT_TRUE(system().IsTaskOpen());
    const std::vector<std::string> lines = monitor.ReceivedLines();
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 4),
              (std::vector<std::string>{"EX_S?", "K_L Y", "*IDN?", "A_M?"}));
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "ID?"), 0);
}

// Print all Banks prints the report of the monitor's banks through the print dialog, also with
// no task open; the report's hidden window is gone afterwards.
TEST_F(CalibrationAppTest, PrintAllBanksPrintsTheSixteenPagesOfTheBanks) {
    CCalibrationApp& calibration = StartWithTask();
    QTemporaryDir output;
    calibration.Printer().setOutputFormat(QPrinter::PdfFormat);
    calibration.Printer().setOutputFileName(output.filePath("banks.pdf"));
    bool printDialog = false;
    AnswerNextModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<QPrintDialog*>(modal);
        printDialog = dialog != nullptr;
        if (dialog != nullptr) {
            dialog->accept();
        }
    });
    const std::size_t windows = calibration.GetMainFrame()->ChildFrames().size();

    calibration.DispatchCommand(Cmd::PrintAllBanks);

    EXPECT_TRUE(printDialog);
    QFile pdf(output.filePath("banks.pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.readAll().contains("/Count 16"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(calibration.GetMainFrame()->ChildFrames().size(), windows);
    EXPECT_TRUE(messages.Shown().size() == 1); // only the unknown monitor's upload note of New
}

// Open closes the open task before its dialog: cancelled, it leaves no task and no window open,
// and the task opens again as before.
TEST_F(CalibrationAppTest, OpenClosesTheOpenTaskFirstSoThatCancelLeavesNoTaskOpen) {
    CCalibrationApp& calibration = StartWithTask("Closed first");
    const TaskListEntry task{"Closed first", system().GetTaskName(), "T0001234"};
    messages.Clear();

    openTask = std::nullopt; // the dialog is cancelled
    ASSERT_TRUE(Pick("File", "Open..."));

    EXPECT_FALSE(system().IsTaskOpen());
    EXPECT_TRUE(calibration.GetMainFrame()->ChildFrames().empty());
    EXPECT_EQ(calibration.GetMainFrame()->CurrentMenuId(), 128);
    EXPECT_TRUE(messages.Shown().empty());

    openTask = task;
    ASSERT_TRUE(Pick("File", "Open..."));
    EXPECT_TRUE(system().IsTaskOpen());
    EXPECT_EQ(system().GetTaskName(), task.name);
    EXPECT_EQ(system().GetTaskDescription(), task.description);
    EXPECT_TRUE(messages.Shown().empty());
}

// A calibration sequence that the program could not close (it ended while measuring) is closed
// when its task is opened again: its numbers set from the stored samples, its stop event written
// and the next sequence appended.
TEST_F(CalibrationAppTest, OpeningATaskClosesItsInterruptedSequence) {
    StartWithTask("Interrupted");
    const std::string name = system().GetTaskName();
    ASSERT_TRUE(Pick("Sequence", "Start..."));
    ASSERT_TRUE(WaitFor([&] { return GetMeasurementStore().GetLastStored().GetNumber() >= 2; }));
    // The program ends without stopping: its connection and sequence go as they are.
    const auto stopped = [&] { return GetMeasurementStore().GetLastStored().GetNumber(); };
    app.reset();
    connection.reset();
    const int samples = stopped();
    GetMeasurementStore().CloseRecordsets();
    sequence.Settings().CloseTaskSequence();
    system().CloseSystemDatabase();
    system().SetTaskOpen(false);
    ASSERT_EQ(StoredSequences().size(), 1u);

    CCalibrationApp& second = MakeApp();
    ASSERT_TRUE(second.InitInstance());
    openTask = TaskListEntry{"Interrupted", name, "T0001234"};
    ASSERT_TRUE(Pick("File", "Open...", MenuWay::Mouse));

    ASSERT_TRUE(system().IsTaskOpen());
    const std::vector<CalibrationSequenceRow> rows = StoredSequences();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].startNum, 1);
    EXPECT_GE(rows[0].stopNum, samples);
    EXPECT_EQ(sequence.Settings().GetSequenceNumber(), rows[1].numCount);
    const std::vector<int> events = StoredEventTypes();
    EXPECT_EQ(std::count(events.begin(), events.end(), 6), 1);
}

// The filters whose bank values the program wrote into the monitor ("C_P F_A,..." gives 'A').
std::set<char> WrittenFilters(const std::vector<std::string>& lines) {
    std::set<char> filters;
    for (const std::string& line : lines) {
        if (line.starts_with("C_P F_") && line.size() > 6) {
            filters.insert(line[6]);
        }
    }
    return filters;
}

// The calibration program with its own download sheet behind Values > Download..., in program
// runs one after the other on the same program folder and monitor.
class DownloadValuesTest : public CalibrationAppTest {
protected:
    CalibrationParts ProgramParts() {
        MakeConnection();
        const CalibrationParts program = CalibrationProgramParts(*connection, sequence);
        CalibrationParts parts;
        parts.dialogs.downloadValues = program.dialogs.downloadValues;
        parts.dialogs.calibrationValues = program.dialogs.calibrationValues;
        parts.dialogs.uploadBanks = program.dialogs.uploadBanks;
        return parts;
    }

    // Values > Download... with the sheet's defaults (the active banks), OK; the texts shown.
    std::vector<std::string> DownloadWithTheDefaults() {
        return DownloadWith([](CODownloadSheet&) {});
    }

    // Values > Download..., what the user does in the sheet, OK; the texts shown.
    std::vector<std::string> DownloadWith(const std::function<void(CODownloadSheet&)>& inSheet) {
        messages.Clear();
        monitor.ClearReceived();
        AnswerNextModal([&inSheet](QWidget* window) {
            auto* sheet = dynamic_cast<CODownloadSheet*>(window);
            ASSERT_NE(sheet, nullptr);
            inSheet(*sheet);
            ClickButton(sheet, QStringLiteral("OK"));
        });
        EXPECT_TRUE(Pick("Values", "Download..."));
        return ShownTexts();
    }

    std::vector<std::string> ShownTexts() const {
        std::vector<std::string> shown;
        for (const MessageBoxRequest& box : messages.Shown()) {
            shown.push_back(box.text.toStdString());
        }
        return shown;
    }

    // Bank > Upload Banks from Gas Monitor...: all banks, or a single bank (filter, bank).
    void UploadBanks(std::optional<std::pair<int, int>> single = std::nullopt) {
        messages.Clear();
        AnswerNextModal([single](QWidget* dialog) {
            auto* upload = dynamic_cast<COUploadBanksDlg*>(dialog);
            ASSERT_NE(upload, nullptr);
            if (single) {
                upload->Item<QRadioButton>(COUploadBanksDlg::SingleBank)->click();
                for (const auto& [id, data] : {std::pair{COUploadBanksDlg::FilterCombo, single->first},
                                               std::pair{COUploadBanksDlg::BankCombo, single->second}}) {
                    auto* combo = dynamic_cast<CDataComboBox*>(upload->Item(id));
                    const int index = combo->SelectData(data);
                    ASSERT_GE(index, 0) << id;
                    emit combo->activated(index);
                }
            }
            ClickButton(upload, QStringLiteral("OK"));
        });
        EXPECT_TRUE(Pick("Bank", "Upload Banks from Gas Monitor..."));
    }

    // The monitor's value of a bank's parameter ("C_OF_F") as it holds it.
    std::string MonitorParameter(int filter, int bank, const std::string& key) {
        const std::string name = filter == WaterFilterIndex ? "F_W," + key
                                                            : "F_" + std::string(1, char('A' + filter)) +
                                                                  "," + std::to_string(bank + 1) + "," + key;
        return monitor.WithState([&name](MonitorState& state) { return state.parameters[name]; });
    }

    // The offset factor of a bank as the monitor's stored current banks hold it.
    static float StoredOffset(int filter, int bank) {
        CORecBankSet sets;
        const std::int32_t set = sets.FindBankSet(BankSetCurrent, "T0001234");
        FilterBank stored;
        EXPECT_TRUE(CORecBank().LoadBank(set, filter, bank, stored));
        return stored.offsetFactor;
    }

    // Edit Values... in the sheet: the zero point of filter A typed into the editor, OK.
    static void TypeTheZeroPointOfA(CODownloadSheet& sheet, const QString& offset) {
        AnswerNextModal([offset](QWidget* editor) {
            auto* values = dynamic_cast<CBankValuesDlg*>(editor);
            ASSERT_NE(values, nullptr);
            auto* edit = values->Item<QLineEdit>(CBankValuesDlg::OffsetIds[0]);
            edit->setFocus();
            edit->selectAll();
            QTest::keyClicks(edit, offset);
            ClickButton(values, QStringLiteral("OK"));
        });
        sheet.ApplyButton()->click();
    }

    static std::int32_t CurrentSet() {
        CORecBankSet sets;
        return sets.FindBankSet(BankSetCurrent, "T0001234");
    }

    static std::string BankRow(std::int32_t set, int filter, int bank) {
        return "WHERE [ID] = " + std::to_string(set) + " AND [Filter] = " + std::to_string(filter) +
               " AND [Bank] = " + std::to_string(bank);
    }

    static void ExecuteOnSystemDatabase(const std::string& sql) {
        CDatabase database;
        database.Open(ConnectString(SystemDatabaseName));
        ASSERT_EQ(database.ExecuteSQL(sql), 1) << sql;
    }

    // Every row of the set as it is stored, each column as the database quotes it (its kind and
    // its every digit), by filter and bank.
    static std::map<std::pair<int, int>, std::string> StoredRows(std::int32_t set) {
        CDatabase database;
        database.Open(ConnectString(SystemDatabaseName));
        std::string row;
        for (const CatalogColumn& column : CatalogColumns(database, "Bank")) {
            row += (row.empty() ? "" : " || '|' || ") + std::string("quote([") + column.name + "])";
        }
        OdbcStatement statement(database.Handle());
        statement.Execute("SELECT [Filter], [Bank], " + row +
                          " FROM [Bank] WHERE [ID] = " + std::to_string(set));
        std::map<std::pair<int, int>, std::string> rows;
        while (statement.Fetch()) {
            const auto key = std::pair{static_cast<int>(statement.GetInteger(1)),
                                       static_cast<int>(statement.GetInteger(2))};
            rows[key] = statement.GetText(3);
        }
        return rows;
    }
};

// A row of the stored current banks damaged in the database (a text where its offset factor
// belongs) is loaded as the working values of its filter when the next program run makes a task.
// Values > Download names the damaged bank and sends nothing of that filter; the other filters'
// values reach the monitor, and the damaged row stays as it is stored.
TEST_F(DownloadValuesTest, NamesADamagedStoredBankAndSendsNothingOfIt) {
    StartWithTask("Damaged bank", ProgramParts());
    const int bankB = sequence.Settings().GetActiveBank(1);
    EndProgramRun();
    const std::int32_t current = CurrentSet();
    ASSERT_GE(current, 0);
    ExecuteOnSystemDatabase("UPDATE [Bank] SET [ConcOffset] = 'garbage' " + BankRow(current, 1, bankB));

    StartWithTask("Second task", ProgramParts());
    EXPECT_EQ(DownloadWithTheDefaults(),
              std::vector<std::string>{"Unable to download calibration values\nThe stored bank is damaged "
                                       "(Filter B, Bank " +
                                       std::to_string(bankB + 1) + ")"});
    // The active banks of the installed filters A, C and D and the water filter, not B.
    EXPECT_EQ(WrittenFilters(monitor.ReceivedLines()), (std::set<char>{'A', 'C', 'D', 'W'}));
    CDatabase database;
    database.Open(ConnectString(SystemDatabaseName));
    OdbcStatement stored(database.Handle());
    stored.Execute("SELECT [ConcOffset] FROM [Bank] " + BankRow(current, 1, bankB));
    ASSERT_TRUE(stored.Fetch());
    EXPECT_EQ(stored.Get(1, FieldKind::Text).text, "garbage");
}

// Saving the current banks after a download writes no damaged row over with what was made up from
// it when the set was loaded (a missing factor reads as 0): the damaged row of B's active bank,
// which is not sent, and that of an inactive bank of A, which is not downloaded, stay byte for
// byte as they are stored. Every sound row holds the monitor's values, the downloaded ones
// included.
TEST_F(DownloadValuesTest, SavingTheCurrentBanksLeavesDamagedRowsAsTheyAreStored) {
    StartWithTask("Damaged banks", ProgramParts());
    const int activeA = sequence.Settings().GetActiveBank(0);
    const int activeB = sequence.Settings().GetActiveBank(1);
    // A bank with humidity values (the maker's bank 1 has none).
    const int inactiveA = activeA == 2 ? 3 : 2;
    EndProgramRun();
    const std::int32_t current = CurrentSet();
    ASSERT_GE(current, 0);
    ExecuteOnSystemDatabase("UPDATE [Bank] SET [ConcOffset] = NULL " + BankRow(current, 1, activeB));
    ExecuteOnSystemDatabase("UPDATE [Bank] SET [SpanLow] = NULL, [HumiGain] = NULL " +
                            BankRow(current, 0, inactiveA));
    const std::map<std::pair<int, int>, std::string> before = StoredRows(current);
    ASSERT_EQ(before.size(), 26u);

    StartWithTask("Second task", ProgramParts());
    EXPECT_EQ(DownloadWithTheDefaults(),
              std::vector<std::string>{"Unable to download calibration values\nThe stored bank is damaged "
                                       "(Filter B, Bank " +
                                       std::to_string(activeB + 1) + ")"});
    EXPECT_EQ(WrittenFilters(monitor.ReceivedLines()), (std::set<char>{'A', 'C', 'D', 'W'}));

    const std::map<std::pair<int, int>, std::string> after = StoredRows(current);
    ASSERT_EQ(after.size(), 26u);
    for (const auto& damaged : {std::pair{1, activeB}, std::pair{0, inactiveA}}) {
        EXPECT_EQ(after.at(damaged), before.at(damaged)) << damaged.first << "," << damaged.second;
    }
    // The monitor's value of a bank's parameter ("C_OF_F"), none where it has none (or the marker
    // of none that the program writes, 1e32).
    const auto monitorValue = [this](int filter, int bank, const std::string& key) {
        std::optional<float> value;
        monitor.WithState([&](MonitorState& state) {
            const std::string name =
                filter == WaterFilterIndex
                    ? "F_W," + key
                    : "F_" + std::string(1, char('A' + filter)) + "," + std::to_string(bank + 1) + "," + key;
            if (const auto found = state.parameters.find(name);
                found != state.parameters.end() && std::stof(found->second) < 1e19f) {
                value = std::stof(found->second);
            }
        });
        return value;
    };
    for (const auto& [index, row] : after) {
        const auto [filter, bank] = index;
        if ((filter == 1 && bank == activeB) || (filter == 0 && bank == inactiveA)) {
            continue;
        }
        SCOPED_TRACE(std::to_string(filter) + "," + std::to_string(bank));
        FilterBank stored;
        CORecBank banks;
        ASSERT_TRUE(banks.LoadBank(current, filter, bank, stored));
        for (const auto& [key, value] :
             {std::pair{"C_OF_F", stored.offsetFactor}, std::pair{"C_CO_F_1", stored.spanFactor1},
              std::pair{"C_HU_F", stored.humidityFactor}}) {
            if (filter == WaterFilterIndex && std::string(key) == "C_HU_F") {
                continue;
            }
            const std::optional<float> expected = monitorValue(filter, bank, key);
            ASSERT_TRUE(expected.has_value() || value == NoValue) << key << " " << value;
            if (expected) {
                EXPECT_NEAR(value, *expected, 1e-5f * std::fabs(*expected)) << key;
            }
        }
    }
}

// Upload Banks, of all banks or of the damaged one alone, stores what the monitor holds over a
// damaged row of the stored current banks that a filter's working values were loaded from: the
// next Values > Download sends that filter too, with the monitor's own value where the working
// values held what was made up from the damaged row.
TEST_F(DownloadValuesTest, UploadBanksMendsTheDamagedBankTheWorkingValuesCameFrom) {
    for (const bool all : {true, false}) {
        SCOPED_TRACE(all ? "all banks" : "the damaged bank");
        StartWithTask(all ? "Before all" : "Before one", ProgramParts());
        const int bankB = sequence.Settings().GetActiveBank(1);
        EndProgramRun();
        const std::int32_t current = CurrentSet();
        ASSERT_GE(current, 0);
        ExecuteOnSystemDatabase("UPDATE [Bank] SET [ConcOffset] = 'garbage' " + BankRow(current, 1, bankB));
        monitor.WithState([bankB](MonitorState& state) {
            state.parameters["F_B," + std::to_string(bankB + 1) + ",C_OF_F"] = "0.375";
        });

        StartWithTask(all ? "After all" : "After one", ProgramParts());
        UploadBanks(all ? std::nullopt : std::optional(std::pair{1, bankB}));
        EXPECT_EQ(ShownTexts(), std::vector<std::string>{});
        EXPECT_EQ(DownloadWithTheDefaults(), std::vector<std::string>{});
        EXPECT_EQ(WrittenFilters(monitor.ReceivedLines()), (std::set<char>{'A', 'B', 'C', 'D', 'W'}));
        EXPECT_EQ(std::stof(MonitorParameter(1, bankB, "C_OF_F")), 0.375f);
        EXPECT_EQ(StoredOffset(1, bankB), 0.375f);
        EndProgramRun();
    }
}

// Ticking an inactive bank whose stored row is damaged sends the working values into it while its
// stored row stays as it is: the download names the bank and says that Upload Banks stores what
// the monitor holds, which it then does.
TEST_F(DownloadValuesTest, ADownloadIntoADamagedInactiveBankSaysSo) {
    StartWithTask("Damaged inactive bank", ProgramParts());
    const int activeA = sequence.Settings().GetActiveBank(0);
    const int inactiveA = activeA == 2 ? 3 : 2;
    EndProgramRun();
    const std::int32_t current = CurrentSet();
    ASSERT_GE(current, 0);
    ExecuteOnSystemDatabase("UPDATE [Bank] SET [HumiGain] = 'garbage' " + BankRow(current, 0, inactiveA));
    const std::string damagedRow = StoredRows(current).at({0, inactiveA});

    StartWithTask("Second task", ProgramParts());
    const float offsetA = connection->GetMonitor().GetCalibrationValues().banks[0].offsetFactor;
    ASSERT_NE(std::stof(MonitorParameter(0, inactiveA, "C_OF_F")), offsetA);
    EXPECT_EQ(DownloadWith([inactiveA](CODownloadSheet& sheet) {
                  ASSERT_TRUE(sheet.SetActivePage(0)); // "Zero Point"
                  sheet.PageOfKind(0).Item<QCheckBox>(CODownloadPage::CellId(0, inactiveA))->click();
              }),
              std::vector<std::string>{"The gas monitor took the calibration values into these banks, whose "
                                       "stored rows are damaged and stay as they are:\nA" +
                                       std::to_string(inactiveA + 1) +
                                       "\nUpload Banks stores what the gas monitor holds."});
    EXPECT_EQ(std::stof(MonitorParameter(0, inactiveA, "C_OF_F")), offsetA);
    EXPECT_EQ(StoredRows(current).at({0, inactiveA}), damagedRow);

    UploadBanks(std::pair{0, inactiveA});
    EXPECT_EQ(ShownTexts(), std::vector<std::string>{});
    EXPECT_FALSE(StoredBankCheck::CheckBankOfSet(current, 0, inactiveA).has_value());
    EXPECT_EQ(StoredOffset(0, inactiveA), offsetA);
}

// The monitor takes every value of the first bank of a download, and then its reply to the message
// check after them is lost: it stays silent, or the user presses Cancel in the wait box while it
// holds the reply. Whether that bank holds the new values is unknown: the message says so and that
// Upload Banks reads what the monitor holds, and its stored row is left as it was; the banks after
// it were never sent and keep their values. Upload Banks then finds the new value in the monitor.
TEST_F(DownloadValuesTest, ADownloadWhoseReplyIsLostLeavesItsOutcomeOpen) {
    for (const bool cancel : {false, true}) {
        SCOPED_TRACE(cancel ? "Cancel" : "silent monitor");
        const char* const typed = cancel ? "0.75" : "0.625";
        const float newOffset = std::stof(typed);
        StartWithTask(cancel ? "Cancelled" : "Silent", ProgramParts());
        const int activeA = sequence.Settings().GetActiveBank(0);
        const float storedBefore = StoredOffset(0, activeA);
        ASSERT_NE(storedBefore, newOffset);
        const std::string offsetKey = "F_A," + std::to_string(activeA + 1) + ",C_OF_F";
        // The monitor goes silent once, at the check after the new value; it answers again when
        // the test releases it.
        enum Hold { Waiting, Held, Released };
        auto held = std::make_shared<std::atomic<Hold>>(Waiting);
        auto cancelled = std::make_shared<ReleaseGate>();
        monitor.AddCommand("ID?", [held](MonitorState&, std::string_view) -> std::optional<SimReply> {
            return *held == Held ? std::nullopt : std::optional(SimReply{"Z&W Tarn"});
        });
        monitor.AddCommand("A_M?",
                           [held, cancelled, cancel, offsetKey,
                            newOffset](MonitorState& state, std::string_view) -> std::optional<SimReply> {
                               const auto written = state.parameters.find(offsetKey);
                               if (*held == Waiting && written != state.parameters.end() &&
                                   std::stof(written->second) == newOffset) {
                                   *held = Held;
                                   if (cancel) {
                                       QMetaObject::invokeMethod(
                                           qApp,
                                           [cancelled] {
                                               QWidget* wait = QApplication::activeModalWidget();
                                               ASSERT_NE(wait, nullptr);
                                               ClickButton(wait, QStringLiteral("Cancel"));
                                               // The Cancel queued the download's completion: the gate opens
                                               // after it.
                                               QMetaObject::invokeMethod(
                                                   qApp, [cancelled] { cancelled->Open(); },
                                                   Qt::QueuedConnection);
                                           },
                                           Qt::QueuedConnection);
                                       EXPECT_TRUE(cancelled->WaitOpen());
                                   }
                               }
                               if (*held == Held) {
                                   return std::nullopt;
                               }
                               return SimReply{state.message ? "Y" : "N"};
                           });

        std::string later;
        for (int filter = 1; filter < GasFilterCount; ++filter) {
            if (sequence.Settings().IsFilterInstalled(filter)) {
                later += static_cast<char>('A' + filter) +
                         std::to_string(sequence.Settings().GetActiveBank(filter) + 1) + ", ";
            }
        }
        later += "W";
        const std::string unknown =
            "The gas monitor did not confirm the calibration values of these banks:\nA" +
            std::to_string(activeA + 1) +
            "\nThey may hold the new values or the ones they had: Upload Banks reads and "
            "stores what the gas monitor holds.";
        const std::string notSent =
            cancel ? "Download cancelled. These banks were not downloaded and keep the values they had:\n" +
                         later
                   : "Unable to download the calibration values of these banks:\n" + later +
                         "\nThey keep the values they had.";
        EXPECT_EQ(DownloadWith([typed](CODownloadSheet& sheet) {
                      TypeTheZeroPointOfA(sheet, QString::fromLatin1(typed));
                  }),
                  std::vector<std::string>{unknown + "\n\n" + notSent});
        EXPECT_EQ(WrittenFilters(monitor.ReceivedLines()), std::set<char>{'A'});
        EXPECT_EQ(StoredOffset(0, activeA), storedBefore);

        *held = Released;
        UploadBanks();
        EXPECT_EQ(ShownTexts(), std::vector<std::string>{});
        EXPECT_EQ(connection->GetMonitor().Bank(0, activeA).offsetFactor, newOffset);
        EXPECT_EQ(StoredOffset(0, activeA), newOffset);
        EndProgramRun();
    }
}

// While Steward holds a task to delete or replace it, or another program measures into it, Open
// refuses the task and says why; nothing is written into it: not the closing of its interrupted
// sequence, nor its windows when the program ends.
TEST_F(CalibrationAppTest, ATaskThatStewardOrAnotherMeasuringProgramHoldsIsNeitherOpenedNorWritten) {
    StartWithTask("Held elsewhere");
    const std::string name = system().GetTaskName();
    ASSERT_TRUE(Pick("Sequence", "Start..."));
    ASSERT_TRUE(WaitFor([&] { return GetMeasurementStore().GetLastStored().GetNumber() >= 2; }));
    EndProgramRun(); // while measuring
    const TableValues before = ReadAllTables(name);
    const std::filesystem::path file = system().DatabaseFile(name, CaliTaskDataSource);
    const struct {
        bool steward;
        std::string text;
    } holders[] = {
        {true, "Unable to open calibration task \"Held elsewhere\" (" + name +
                   "): Steward is deleting or replacing it."},
        {false, "Unable to open task \"Held elsewhere\" (" + name +
                    ")\nAnother program measures or uploads into it"},
    };
    for (const auto& holder : holders) {
        SCOPED_TRACE(holder.text);
        // The other program's locks, taken in this process through an opening of the file of its own.
        TaskFileLock other(file, holder.steward ? TaskFileLock::Mode::Exclusive : TaskFileLock::Mode::Shared);
        ASSERT_TRUE(holder.steward ? other.Held() : other.LockForWriting());

        ASSERT_TRUE(MakeApp().InitInstance());
        messages.Clear();
        openTask = TaskListEntry{"Held elsewhere", name, "T0001234"};
        ASSERT_TRUE(Pick("File", "Open..."));

        EXPECT_FALSE(system().IsTaskOpen());
        EXPECT_TRUE(app->GetMainFrame()->ChildFrames().empty());
        // (Before it, the program may offer to work offline: the monitor still measures for the run
        // that ended.)
        ASSERT_FALSE(messages.Shown().empty());
        EXPECT_EQ(messages.Shown().back().text.toStdString(), holder.text);
        EndProgramRun();
        EXPECT_EQ(ReadAllTables(name), before);
        other.Unlock();
    }
}

} // namespace
