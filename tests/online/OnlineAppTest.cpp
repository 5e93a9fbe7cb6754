/*
 * Each test builds a COnlineApp over the fixture's scripted connection, usually starts it with
 * InitInstance, then dispatches commands, clicks keys or closes the main frame, and checks what
 * the message sink recorded, the connection's counters, the system database's task state and the
 * child frames. Table-driven tests reuse the fixture's connection and message sink across cases,
 * so they reset counters and messages, destroy the app and close the system database between
 * cases; each case then starts from a fresh InitInstance. Tests that change singleton state, such
 * as the alarm and cursor window flags, set it back before they end.
 */
#include "AlarmWatcher.h"
#include "ChildProgram.h"
#include "CursorSource.h"
#include "DBDoc.h"
#include "DesktopOpenerOnPath.h"
#include "MainFrame.h"
#include "MeasurementStore.h"
#include "OnlineAppFixture.h"
#include "OnlineCommands.h"
#include "OnlineProgramParts.h"
#include "ProgramParts.h"
#include "QtTestApplication.h"
#include "SheetPageMemory.h"
#include "TaskLeftovers.h"
#include "TaskNames.h"
#include "WaitWithEvents.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QStatusBar>
#include <QTest>
#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <sys/wait.h>

namespace {

namespace Cmd = OnlineCommand;
namespace Std = StandardCommand;

using OnlineAppTest = OnlineAppFixture;

// Keeps the order in which the application holds its templates, so one comparison checks both
// which templates were registered and their registration order.
std::vector<int> TemplateIds(const COnlineApp& app) {
    std::vector<int> ids;
    for (const auto& docTemplate : app.DocTemplates()) {
        ids.push_back(docTemplate->ResourceId());
    }
    return ids;
}

// Filters the main frame's child frames by the resource id of their template; an empty result
// means no window of that kind is open, which tests use to count windows.
std::vector<ChildFrame*> FramesOf(const COnlineApp& app, int templateId) {
    std::vector<ChildFrame*> frames;
    for (ChildFrame* frame : app.GetMainFrame()->ChildFrames()) {
        if (frame->Template()->ResourceId() == templateId) {
            frames.push_back(frame);
        }
    }
    return frames;
}

TEST_F(OnlineAppTest, StartsUpInOrderWithNoTaskOpen) {
    // Filled from inside the link-setup callback, so it holds the application's state at the
    // moment SetupSerialLink runs, not after InitInstance has finished.
    struct AtLinkSetup {
        bool mainWindowShown = false;
        QString screenFont;
        std::size_t templates = 0;
    } atLinkSetup;
    COnlineApp& online = MakeApp();
    // Runs during InitInstance, when the main window may not exist yet, hence the null check
    // before asking whether it is visible.
    connection.onSetupSerialLink = [&] {
        atLinkSetup = {online.MainWindow() != nullptr && online.MainWindow()->isVisible(),
                       online.Fonts().screen.family(), online.DocTemplates().size()};
    };

    ASSERT_TRUE(online.InitInstance());

    // The expected order is the application's own registration order, not the order in which the
    // fixture's StartWithTask lists window kinds.
    EXPECT_EQ(TemplateIds(online), (std::vector<int>{132, 129, 146, 133, 135}));
    EXPECT_EQ(online.Template(129)->TemplateString(),
              QStringLiteral("Graphic Window\n\nGraphic Window\n\n\nOnline.Document\nOnline Document"));
    EXPECT_EQ(online.Template(135)->WindowTitle(), QStringLiteral("Status "));
    EXPECT_EQ(online.Template(146)->Field(5), QStringLiteral("Presentation.Document"));
    // The hub must hold exactly these four observers in this order; an extra observer, or the same
    // ones attached in another order, fails the check.
    EXPECT_EQ(GetNotificationHub().Observers(),
              (std::vector<Observer*>{&GetMeasurementStore(), &GetCurrentSequence(), &AlarmWatcherInstance(),
                                      &GetSheetPageMemory()}));
    ASSERT_NE(online.GetMainFrame(), nullptr);
    EXPECT_EQ(online.GetMainFrame()->CurrentMenuId(), 128);
    // The link is set up last: after the window was shown with the fonts of the opened database.
    EXPECT_EQ(connection.linkSetups, 1);
    EXPECT_TRUE(atLinkSetup.mainWindowShown);
    EXPECT_EQ(atLinkSetup.screenFont, QString::fromStdString(system().GetFont().faceName));
    EXPECT_FALSE(atLinkSetup.screenFont.isEmpty());
    EXPECT_EQ(atLinkSetup.templates, 5u);
    // Font heights are compared through std::abs, so a negative stored height still has to match
    // the positive pixel size of the font built from it.
    EXPECT_EQ(online.Fonts().small.pixelSize(), std::abs(system().GetSmallFont().height));
    EXPECT_EQ(online.Fonts().print.pixelSize(), std::abs(system().GetPrintFont().height));
    EXPECT_GT(online.Fonts().print.pixelSize(), online.Fonts().screen.pixelSize());

    EXPECT_FALSE(system().IsTaskOpen());
    EXPECT_EQ(online.CurrentDocument(), nullptr);
    EXPECT_TRUE(messages.Shown().empty());

    // With the connection idle, exit makes a single 500 ms sleep request, recorded through the
    // fixture's sleep hook.
    online.ExitInstance();
    EXPECT_EQ(sleeps, (std::vector<long>{500}));
}

TEST_F(OnlineAppTest, FailingSystemDatabaseShowsTheMessageAndNoMainWindow) {
    // Removing the system database from the copied data folder makes its open fail at start.
    std::filesystem::remove(Base() / "data/SYSTEM.db");
    COnlineApp& online = MakeApp();

    EXPECT_FALSE(online.InitInstance());

    // The failure is reported with message 184 only; because the link is set up after the main
    // window is shown, no window also means no link setup.
    EXPECT_EQ(messages.ShownIds(), std::vector<int>{184});
    EXPECT_EQ(messages.Shown().at(0).text, QStringLiteral("Unable to open system database"));
    EXPECT_EQ(online.MainWindow(), nullptr);
    EXPECT_EQ(connection.linkSetups, 0);
}

// Lines of the data-source file that cannot be understood (a section header without its closing
// bracket, a stray word) are read past: the program opens its system database at its first start
// without a message, the file keeps every data source whole, and what could not be understood is
// kept as comments that fold into no data source.
TEST_F(OnlineAppTest, LinesOfTheDataSourceFileThatCannotBeUnderstoodAreReadPast) {
    // Builds a well-formed file with the system source and one task source, then keeps its text
    // and parsed sources as the reference each damaged file must come back to.
    system().CreateDataSource(std::string(SystemDatabaseName), SystemDataSource);
    const std::string task = system().CreateTaskDatabase("Harbour", "SN-0815");
    // Clears the task name left behind by creating the task database, so each start begins with no
    // task.
    system().SetTaskName({});
    const std::string clean = folder.IniText();
    const auto sources = DataSourcesIn(folder.IniFile());
    const std::string taskHeader = "[" + DataSourceName(task) + "]";
    ASSERT_NE(clean.find(taskHeader), std::string::npos);
    struct Case {
        const char* name;
        std::string text;
    };
    // Each case inserts junk either at the very start or just before the task's header, which puts
    // it between the system source and the task source.
    const std::vector<Case> cases = {
        {"a header without its bracket first", "[VALDOR:SYSTEM\n" + clean},
        {"a header without its bracket before a data source",
         std::string(clean).insert(clean.find(taskHeader), "[VALDOR:SYSTEM\nDriver = SQLite3\n")},
        {"a stray word", std::string(clean).insert(clean.find(taskHeader), "VALDOR\n")},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // The temporary stream is flushed and closed at the end of this statement, so the whole
        // damaged text is on disk before the application reads it.
        std::ofstream(folder.IniFile()) << test.text;
        messages.Clear();
        COnlineApp& online = MakeApp();
        EXPECT_TRUE(online.InitInstance());
        EXPECT_EQ(messages.ShownTexts(), "");
        EXPECT_EQ(DataSourcesIn(folder.IniFile()), sources) << folder.IniText();
        EXPECT_TRUE(IniLinesNotUnderstood(folder.IniText()).empty()) << folder.IniText();
        // Destroying the app and closing the database makes the next case's InitInstance open the
        // database and read the file again.
        app.reset();
        system().CloseSystemDatabase();
    }
}

// Which of the rule-bound commands are enabled, by connection state and open task; every other
// command of the table is always enabled.
TEST_F(OnlineAppTest, UpdateRulesFollowConnectionStateAndOpenTask) {
    // The rule-bound commands; each of the others in the next list must stay enabled in every
    // case.
    const std::vector<int> ruled = {Cmd::StartSequence,    Cmd::PauseSequence, Cmd::StopSequence,
                                    Cmd::SequenceSettings, Cmd::CursorValues,  Cmd::AlarmStatus};
    const std::vector<int> always = {
        Std::FileNew,          Std::FileOpen,          Cmd::Font,   Cmd::UserEvent,     Cmd::NewNumericWindow,
        Cmd::NewGraphicWindow, Cmd::MeasurementStatus, Cmd::Units,  Cmd::Communication, Cmd::OpenManual,
        Std::FilePrintSetup,   Std::AppAbout,          Std::AppExit};
    // Enabled whenever a task is open, whatever the state; they are merged into each case's
    // expected set further down.
    const std::set<int> taskCommands = {Cmd::SequenceSettings, Cmd::CursorValues, Cmd::AlarmStatus};
    const struct {
        int state;
        bool taskOpen;
        std::set<int> enabled;
    } cases[] = {
        {0, false, {}},
        {3, false, {}},
        {6, false, {}},
        {1, false, {}},
        {0, true, {Cmd::StartSequence}},
        {1, true, {Cmd::StopSequence}},
        {2, true, {}},
        {3, true, {Cmd::PauseSequence, Cmd::StopSequence}},
        {4, true, {}},
        {5, true, {}},
        {6, true, {Cmd::PauseSequence, Cmd::StopSequence}},
        {8, true, {}},
    };
    // One started application serves all cases; only the connection state and the task flag change
    // between them.
    COnlineApp& online = MakeApp();
    ASSERT_TRUE(online.InitInstance());
    MainFrame& frame = *online.GetMainFrame();

    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << c.state << ", task open " << c.taskOpen);
        connection.state = c.state;
        // Sets only the flag, without opening a task; the update rules read nothing more.
        system().SetTaskOpen(c.taskOpen);
        // Runs the update rules at once instead of waiting for the frame's periodic update.
        frame.UpdateCommandUi();
        std::set<int> expected = c.enabled;
        if (c.taskOpen) {
            expected.insert(taskCommands.begin(), taskCommands.end());
        }
        for (const int id : ruled) {
            // Example: state 1 with a task open expects Stop plus the three task commands, so
            // Start and Pause must be disabled; with no task open, no ruled command is enabled in
            // any listed state.
            EXPECT_EQ(frame.CommandAction(id)->isEnabled(), expected.count(id) == 1) << "command " << id;
        }
        for (const int id : always) {
            EXPECT_TRUE(frame.CommandAction(id)->isEnabled()) << "command " << id;
        }
    }
}

TEST_F(OnlineAppTest, NewTaskCreatesTheTaskAndTellsTheHub) {
    // Attached before the start, so it sees every notification sent while New creates the task.
    HubProbe probe;
    COnlineApp& online = StartWithTask();

    // One connection request made by New, not allowing offline; the monitor's serial number is
    // then checked and stored in the sequence settings.
    EXPECT_EQ(connection.connectRequests, std::vector<bool>{false});
    EXPECT_EQ(connection.checkedSerials, std::vector<std::string>{"SN-0815"});
    EXPECT_EQ(system().GetTaskDescription(), "Online test");
    EXPECT_TRUE(std::filesystem::exists(Base() / "data" / (system().GetTaskName() + ".db")));
    EXPECT_EQ(GetCurrentSequence().Settings().GetTaskSerialNum(), "SN-0815");
    ASSERT_NE(online.CurrentDocument(), nullptr);
    EXPECT_EQ(online.CurrentDocument()->Title(), QStringLiteral("Online test"));
    EXPECT_EQ(probe.codes, std::vector<int>{NotifyTaskChanged});
    EXPECT_TRUE(messages.Shown().empty());
}

TEST_F(OnlineAppTest, CaptionCarriesTheTitleOfTheActiveWindowsTask) {
    COnlineApp& online = StartWithTask();
    MainFrame* frame = online.GetMainFrame();
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Online"));

    // The caption gains the document title only once a child window is active.
    online.DispatchCommand(Cmd::NewGraphicWindow);
    ASSERT_NE(frame->ActiveChildFrame(), nullptr);
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Online - Online test"));
    online.CurrentDocument()->SetTitle(QStringLiteral("Renamed"));
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Online - Renamed"));

    frame->ActiveChildFrame()->close();
    // Closing the child only schedules its deletion; delivering the deferred deletes removes it,
    // so no child is active any more and the caption drops the title.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frame->ActiveChildFrame(), nullptr);
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Online"));
}

TEST_F(OnlineAppTest, NewWithoutMonitorEndsWithTheOldTaskClosed) {
    COnlineApp& online = StartWithTask();
    // The next connection request fails; the first one was made by StartWithTask, hence two
    // requests afterwards.
    connection.monitorAnswers = false;

    online.DispatchCommand(Std::FileNew);

    EXPECT_FALSE(system().IsTaskOpen());
    EXPECT_EQ(connection.connectRequests.size(), 2u);
    ASSERT_NE(online.CurrentDocument(), nullptr);
    // The old task is closed anyway, and an untitled document takes its place.
    EXPECT_TRUE(online.CurrentDocument()->Title().isEmpty());
}

TEST_F(OnlineAppTest, NewWhileMeasuringCancelledLeavesTaskAndMeasurement) {
    COnlineApp& online = StartWithTask();
    const std::string task = system().GetTaskName();
    // A measurement under way makes New ask first; the queued Cancel answers that question.
    connection.state = TaskProgramConnection::Active;
    messages.QueueAnswer(DialogResult::Cancel);

    online.DispatchCommand(Std::FileNew);

    EXPECT_EQ(messages.ShownIds(), std::vector<int>{167});
    EXPECT_TRUE(system().IsTaskOpen());
    EXPECT_EQ(system().GetTaskName(), task);
    EXPECT_EQ(connection.state, TaskProgramConnection::Active);
    EXPECT_EQ(connection.stops, 0);
    // Still the single request from the start: the question comes before any connection attempt,
    // and Cancel ends New there.
    EXPECT_EQ(connection.connectRequests.size(), 1u);
}

TEST_F(OnlineAppTest, ClosingWhileMeasuringAsksAndCancelKeepsMeasuring) {
    COnlineApp& online = StartWithTask();
    MainFrame& frame = *online.GetMainFrame();
    connection.state = TaskProgramConnection::Active;
    // Attached after the start, so it records only what closing sends; Cancel must send nothing.
    HubProbe probe;
    messages.QueueAnswer(DialogResult::Cancel);

    EXPECT_FALSE(frame.close());

    EXPECT_EQ(messages.ShownIds(), std::vector<int>{167});
    EXPECT_TRUE(frame.isVisible());
    EXPECT_TRUE(system().IsTaskOpen());
    EXPECT_EQ(connection.state, TaskProgramConnection::Active);
    EXPECT_EQ(connection.stops, 0);
    EXPECT_TRUE(probe.codes.empty());
}

// Agreed: the sequence is stopped while the window stays shown under the wait cursor, taking no
// keys meanwhile; a second close starts no second stop. Once the sequence has ended, the window
// closes with the documents without asking again.
TEST_F(OnlineAppTest, ClosingWhileMeasuringStopsTheSequenceWithTheWindowShownThenCloses) {
    COnlineApp& online = StartWithTask();
    MainFrame& frame = *online.GetMainFrame();
    connection.state = TaskProgramConnection::Active;
    // Ok agrees to stop; the scripted Stop sets the state to Stopping, which still counts as a
    // sequence under way.
    messages.QueueAnswer(DialogResult::Ok);

    EXPECT_FALSE(frame.close()) << "the window stays until the sequence has ended";
    EXPECT_EQ(messages.ShownIds(), std::vector<int>{167});
    EXPECT_EQ(connection.stops, 1);
    EXPECT_TRUE(frame.isVisible());
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);

    messages.Clear();
    // A second close, the Exit command and Ctrl+O all arrive while the stop is pending; none may
    // ask again, stop again or open anything.
    EXPECT_FALSE(frame.close()) << "a second Exit";
    online.DispatchCommand(Std::AppExit);
    QTest::keyClick(&frame, Qt::Key_O, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_TRUE(messages.Shown().empty());
    EXPECT_EQ(connection.stops, 1);
    EXPECT_TRUE(frame.isVisible());
    EXPECT_TRUE(system().IsTaskOpen()) << "Ctrl+O was not taken";

    // The only change the application gets; waiting with events lets it notice the ended sequence
    // by itself and close the window with the documents.
    connection.state = TaskProgramConnection::Idle; // the sequence has ended
    EXPECT_TRUE(WaitWithEvents([&] { return !frame.isVisible(); }));
    EXPECT_TRUE(messages.Shown().empty());
    EXPECT_EQ(connection.stops, 1);
    EXPECT_FALSE(system().IsTaskOpen());
    // The wait cursor is removed once the window has closed.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// Closing the main window asks to stop the measurement while a sequence is under way, in every
// state but idle (a planned start and a pause among them): Cancel keeps the window and the
// sequence, OK ends the sequence (cancels the plan, ends the pause) before the window goes. While
// idle nothing is asked.
TEST_F(OnlineAppTest, ClosingAsksWhileASequenceIsUnderWay) {
    const struct {
        int state;
        // Queued only for the cases that ask, so an unexpected question finds no queued answer.
        int answer; // the answer to the question, when asked
        bool asks;
        bool stopsFirst;
    } cases[] = {{TaskProgramConnection::Paused, DialogResult::Ok, true, true},
                 {TaskProgramConnection::Paused, DialogResult::Cancel, true, false},
                 {TaskProgramConnection::Pausing, DialogResult::Ok, true, true},
                 {TaskProgramConnection::Resuming, DialogResult::Ok, true, true},
                 {TaskProgramConnection::DelayedStart, DialogResult::Cancel, true, false},
                 {TaskProgramConnection::DelayedStart, DialogResult::Ok, true, true},
                 {TaskProgramConnection::Starting, DialogResult::Ok, true, true},
                 {TaskProgramConnection::Active, DialogResult::Cancel, true, false},
                 {TaskProgramConnection::Active, DialogResult::Ok, true, true},
                 {TaskProgramConnection::Stopping, DialogResult::Cancel, true, false},
                 {TaskProgramConnection::Idle, DialogResult::Ok, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.state << " answered " << c.answer);
        COnlineApp& online = MakeApp();
        ASSERT_TRUE(online.InitInstance());
        connection.state = c.state;
        connection.stops = 0;
        messages.Clear();
        if (c.asks) {
            messages.QueueAnswer(c.answer);
        }
        // The window eventually goes when nothing is asked or the answer is Ok; close() returns
        // true only when it goes at once, which in this table is the idle case. Example: Paused
        // with Ok returns false, stops once, and hides once the state turns idle.
        const bool closes = !c.asks || c.answer == DialogResult::Ok;
        EXPECT_EQ(online.GetMainFrame()->close(), closes && !c.stopsFirst);
        EXPECT_EQ(messages.ShownIds(), c.asks ? std::vector<int>{167} : std::vector<int>{});
        if (c.stopsFirst) {
            // The planned start is cancelled before the window goes.
            EXPECT_EQ(connection.stops, 1);
            // Setting the state to idle is what lets the pending close finish.
            connection.state = TaskProgramConnection::Idle;
            EXPECT_TRUE(WaitWithEvents([&] { return !online.GetMainFrame()->isVisible(); }));
        } else {
            EXPECT_EQ(connection.stops, 0);
            EXPECT_EQ(online.GetMainFrame()->isVisible(), !closes);
            // Without a stop the scripted connection keeps the state given by the case, Stopping
            // included.
            EXPECT_EQ(connection.state, c.state);
        }
        // The connection and the message sink outlive the app, which is why stops and messages are
        // reset at the top of each case.
        app.reset();
        system().CloseSystemDatabase();
    }
}

// F6 and Shift+F6 (next and previous pane; each window is one pane) go to the next and the
// previous window.
TEST_F(OnlineAppTest, F6AndShiftF6GoToTheNextAndPreviousWindow) {
    COnlineApp& online = StartWithTask();
    CSplashWindow::HideSplashScreen();
    // Opens three windows; the last one opened is the active one.
    for (const int command : {Cmd::NewGraphicWindow, Cmd::NewNumericWindow, Cmd::NewGraphicWindow}) {
        online.DispatchCommand(command);
    }
    MainFrame& frame = *online.GetMainFrame();
    const std::vector<ChildFrame*> windows = frame.ChildFrames();
    ASSERT_EQ(windows.size(), 3u);
    frame.activateWindow();
    // Key clicks go to the active window, so the frame must be active before F6 is sent.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    ASSERT_EQ(frame.ActiveChildFrame(), windows[2]);
    // The frame brings its commands up to date periodically; the keys work once their commands
    // are enabled for the windows just opened.
    for (const int pane : {Std::NextPane, Std::PreviousPane}) {
        // Until the periodic update enables the pane commands, F6 would do nothing.
        ASSERT_TRUE(WaitWithEvents([&] { return frame.CommandAction(pane)->isEnabled(); }));
    }
    const struct {
        Qt::KeyboardModifiers modifiers;
        ChildFrame* active;
    } steps[] = {{Qt::NoModifier, windows[0]},
                 {Qt::NoModifier, windows[1]},
                 {Qt::ShiftModifier, windows[0]},
                 {Qt::ShiftModifier, windows[2]}};
    for (const auto& step : steps) {
        QTest::keyClick(frame.windowHandle(), Qt::Key_F6, step.modifiers);
        EXPECT_EQ(frame.ActiveChildFrame(), step.active);
    }
}

TEST_F(OnlineAppTest, ExitWaitsLongerWhileTheMonitorIsBusy) {
    const struct {
        int state;
        std::vector<long> sleeps;
    } cases[] = {{TaskProgramConnection::Idle, {500}}, {TaskProgramConnection::Paused, {10000, 500}}};
    for (const auto& c : cases) {
        sleeps.clear();
        connection.state = c.state;
        // ExitInstance is called on a fresh app without InitInstance; MakeApp replaces the
        // previous case's app.
        EXPECT_EQ(MakeApp().ExitInstance(), 0);
        EXPECT_EQ(sleeps, c.sleeps) << "state " << c.state;
    }
}

TEST_F(OnlineAppTest, StatusWindowsOpenOnceAndComeForward) {
    COnlineApp& online = StartWithTask();
    for (const int templateId : {133, 146}) {
        SCOPED_TRACE(templateId);
        // Template 133 is opened by the alarm status command and 146 by the cursor values command.
        const int command = templateId == 133 ? Cmd::AlarmStatus : Cmd::CursorValues;
        online.DispatchCommand(command);
        // A new graphic window takes the front, so the second command has to bring the existing
        // status window forward rather than open another.
        online.DispatchCommand(Cmd::NewGraphicWindow);
        ASSERT_EQ(FramesOf(online, templateId).size(), 1u);
        EXPECT_NE(online.GetMainFrame()->ActiveChildFrame(), FramesOf(online, templateId).front());

        online.DispatchCommand(command);

        EXPECT_EQ(FramesOf(online, templateId).size(), 1u);
        EXPECT_EQ(online.GetMainFrame()->ActiveChildFrame(), FramesOf(online, templateId).front());
    }
    EXPECT_TRUE(AlarmWatcherInstance().IsAlarmWindowOpen());
    EXPECT_TRUE(CursorSourceInstance().IsCursorWindowOpen());
    // One graphic window per loop pass.
    EXPECT_EQ(FramesOf(online, 129).size(), 2u);
    EXPECT_TRUE(messages.Shown().empty());
    // These flags live in singletons that outlive the test, so they are set back here.
    AlarmWatcherInstance().SetAlarmWindowOpen(false);
    CursorSourceInstance().SetCursorWindowOpen(false);
}

TEST_F(OnlineAppTest, WindowsThatCannotBeMadeReportIt) {
    COnlineApp& online = MakeApp();
    ASSERT_TRUE(online.InitInstance());
    // No task yet, so no document for a window.
    online.DispatchCommand(Cmd::NewNumericWindow);
    online.DispatchCommand(Cmd::MeasurementStatus);
    // Message 134 is shown once per command, and no frame is made.
    EXPECT_EQ(messages.ShownIds(), (std::vector<int>{134, 134}));
    EXPECT_TRUE(online.GetMainFrame()->ChildFrames().empty());
}

TEST_F(OnlineAppTest, StartWithoutActiveFilterShowsNoGasesAndNoDialog) {
    int dialogs = 0;
    TaskProgramParts parts;
    parts.dialogs.newTask = [] { return std::optional<std::string>("No gases"); };
    parts.dialogs.startSequence = [&dialogs] { ++dialogs; };
    COnlineApp& online = MakeApp(std::move(parts));
    ASSERT_TRUE(online.InitInstance());
    online.DispatchCommand(Std::FileNew);
    // Clears filters 0 to 5 of the new task's sequence settings.
    for (int filter = 0; filter < 6; ++filter) {
        GetCurrentSequence().Settings().SetFilterActive(filter, false);
    }

    online.DispatchCommand(Cmd::StartSequence);

    // Start shows message 203 and never reaches the start dialog hook.
    EXPECT_EQ(messages.ShownIds(), std::vector<int>{203});
    EXPECT_EQ(dialogs, 0);
}

TEST_F(OnlineAppTest, OpenLoadsAStoredTaskAndAMissingOneStaysClosed) {
    std::optional<TaskListEntry> chosen;
    TaskProgramParts parts;
    parts.dialogs.newTask = [] { return std::optional<std::string>("Stored task"); };
    // Captures the optional by reference, so the dialog returns whatever is set before each Open;
    // until then it is empty.
    parts.dialogs.openTask = [&chosen] { return chosen; };
    COnlineApp& online = MakeApp(std::move(parts));
    ASSERT_TRUE(online.InitInstance());
    online.DispatchCommand(Std::FileNew);
    chosen = TaskListEntry{"Stored task", system().GetTaskName(), "SN-0815"};

    online.DispatchCommand(Std::FileOpen);

    EXPECT_TRUE(system().IsTaskOpen());
    // New asks not allowing offline, Open asks allowing it.
    EXPECT_EQ(connection.connectRequests, (std::vector<bool>{false, true}));
    ASSERT_NE(online.CurrentDocument(), nullptr);
    EXPECT_EQ(online.CurrentDocument()->Title(), QStringLiteral("Stored task"));
    EXPECT_TRUE(messages.Shown().empty());

    // A task name with no database file, so the open fails.
    chosen = TaskListEntry{"Gone", "GONETASK", "SN-0815"};
    online.DispatchCommand(Std::FileOpen);

    ASSERT_EQ(messages.Shown().size(), 1u);
    // The message names the task's description and name and the expected database path.
    EXPECT_EQ(messages.Shown()[0].text.toStdString(),
              "Unable to open measurement task \"Gone\" (GONETASK): " +
                  system().DatabaseFile("GONETASK", MeasTaskDataSource).string() + " not found.");
    EXPECT_FALSE(system().IsTaskOpen());
    // An empty document takes the place of the one closed with the failed task.
    ASSERT_NE(online.CurrentDocument(), nullptr);
    EXPECT_TRUE(online.CurrentDocument()->Title().isEmpty());
    online.DispatchCommand(Cmd::NewGraphicWindow);
    // These parts register no window kinds, so the command makes no frame.
    EXPECT_EQ(FramesOf(online, 129).size(), 0u); // no window kinds in this application
}

} // namespace

namespace {

TEST_F(OnlineAppTest, TheUnitsCommandRunsTheUnitsDialog) {
    TaskProgramParts parts = OnlineProgramParts();
    // Clearing the communication dialog keeps the start from making the program's own connection.
    parts.dialogs.communication = {}; // the program's own connection is not made here
    COnlineApp& online = MakeApp(std::move(parts));
    ASSERT_TRUE(online.InitInstance());
    CSplashWindow::HideSplashScreen(); // else it takes the first key
    // A unit value different from the one the dialog's button sets, so the change is visible.
    system().SetGasConcUnit(4);
    QString caption;
    // Answers the dialog that the Units command opens: notes its caption, clicks the button found
    // by its object name and confirms with Return; a missing button fails inside the handler.
    AnswerNextModal([&caption](QWidget* modal) {
        caption = modal->windowTitle();
        auto* mg = modal->findChild<QAbstractButton*>(QStringLiteral("control1207"));
        ASSERT_NE(mg, nullptr);
        mg->click();
        QTest::keyClick(modal, Qt::Key_Return);
    });
    online.DispatchCommand(Cmd::Units);
    EXPECT_EQ(caption, QStringLiteral("Units"));
    EXPECT_EQ(system().GetGasConcUnit(), 1);
}

} // namespace

namespace {

// The status bar says "Ready" and, while a command is hovered, its prompt; its button's tool tip
// is the command's short name.
TEST_F(OnlineAppFixture, StatusBarShowsReadyAndTheCommandsPrompts) {
    COnlineApp& online = MakeApp();
    ASSERT_TRUE(online.InitInstance());
    MainFrame* main = online.GetMainFrame();
    EXPECT_EQ(main->statusBar()->currentMessage(), QStringLiteral("Ready"));
    QAction* start = main->CommandAction(OnlineCommand::StartSequence);
    EXPECT_EQ(start->toolTip(), QStringLiteral("Start"));
    // Shows the action's status tip on the frame's status bar, as hovering over the command does.
    start->showStatusText(main);
    EXPECT_EQ(main->statusBar()->currentMessage(), QStringLiteral("Start a measurement sequence"));
    main->statusBar()->clearMessage();
    // Once the message is cleared the bar shows Ready again.
    EXPECT_EQ(main->statusBar()->currentMessage(), QStringLiteral("Ready"));
}

} // namespace

namespace {

// Print Setup offers the printer choice, not only the page.
TEST_F(OnlineAppFixture, PrintSetupChoosesThePrinter) {
    COnlineApp& online = MakeApp();
    ASSERT_TRUE(online.InitInstance());
    CSplashWindow::HideSplashScreen();
    QString kind;
    AnswerNextModal([&kind](QWidget* dialog) {
        // The dialog's class name tells a printer dialog from a page setup dialog; Escape closes
        // it without changes.
        kind = QString::fromLatin1(dialog->metaObject()->className());
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    online.DispatchCommand(StandardCommand::FilePrintSetup);
    EXPECT_EQ(kind, QStringLiteral("QPrintDialog"));
}

} // namespace

namespace {

// F1 opens the manual with the desktop's opener. Only when the opener finds no program for PDF
// files does the program say so, naming the manual's file; when it shows the manual, nothing is
// said, also when the viewer it started ends with a failure after it showed it (closed by a
// signal).
TEST_F(OnlineAppFixture, F1SaysOnlyWhenNoProgramCouldShowTheManual) {
    const std::filesystem::path manual = Base() / "TarnPC Software Manual.pdf";
    // Gives the program a file at the manual's path to hand to the opener.
    std::ofstream(manual) << "%PDF-1.4\n";
    COnlineApp& online = MakeApp();
    ASSERT_TRUE(online.InitInstance());
    CSplashWindow::HideSplashScreen();
    MainFrame& frame = *online.GetMainFrame();
    frame.activateWindow();
    // The keys go to the application's active window, which the shortcuts belong to.
    ASSERT_TRUE(WaitWithEvents([&] { return QApplication::activeWindow() == &frame; }));

    // The only message expected, and only in the case named for finding no program; it names the
    // manual's full path.
    const std::vector<std::string> noProgram{"Unable to open manual\n\nThe manual is the file\n" +
                                             manual.string() +
                                             "\nbut no program to show it could be started."};
    const struct {
        const char* opener;
        std::function<std::unique_ptr<DesktopOpenerOnPath>()> make;
        std::vector<std::string> said;
    } cases[] = {
        {"finds no program", [] { return std::make_unique<DesktopOpenerOnPath>(3); }, noProgram},
        {"shows it", [] { return std::make_unique<DesktopOpenerOnPath>(0); }, {}},
        {"shows it in a viewer closed by a signal",
         [] { return std::make_unique<DesktopOpenerOnPath>(DesktopOpenerOnPath::WithViewer{}); },
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.opener);
        messages.Clear();
        // The case names tell the opener's three behaviours apart; the opener lives for one pass
        // of the loop.
        const std::unique_ptr<DesktopOpenerOnPath> opener = c.make();
        QTest::keyClick(&frame, Qt::Key_F1);
        // F1 hands the file to the opener asynchronously, so the test waits until the opener has
        // recorded it.
        ASSERT_TRUE(WaitWithEvents([&] { return !opener->OpenedFile().empty(); }));
        EXPECT_EQ(opener->OpenedFile(), manual.string());
        // Either the opener has ended or it has started a viewer that is still running.
        ASSERT_TRUE(WaitWithEvents([&] { return opener->Ended() || opener->ViewerPid() > 0; }));
        if (const pid_t viewer = opener->ViewerPid(); viewer > 0) {
            ::kill(viewer, SIGTERM); // the user closes it, or it fails
        }
        // After the viewer's end, the opener ends too; only then are the messages compared, so a
        // late message would still be counted.
        ASSERT_TRUE(WaitWithEvents([&] { return opener->Ended(); }));
        std::vector<std::string> said;
        for (const MessageBoxRequest& shown : messages.Shown()) {
            said.push_back(shown.text.toStdString());
        }
        EXPECT_EQ(said, c.said);
    }
}

// The state letter of a process in /proc ('Z' for one that has ended); none when it is gone.
char ProcessState(pid_t pid) {
    // The file is missing once the process is gone, leaving the line empty.
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    // The process name is in parentheses and may itself contain ')' or spaces, so the last ')' is
    // searched. Example: "42 (sh) S 1 ..." has ')' at 6, and the state letter 'S' sits at 8.
    const std::size_t afterName = line.rfind(')');
    return afterName != std::string::npos && afterName + 2 < line.size() ? line[afterName + 2] : '\0';
}

bool Running(pid_t pid) {
    const char state = ProcessState(pid);
    // An ended process that has not been reaped shows as 'Z' and counts as not running; a pid of
    // zero or less never does.
    return pid > 0 && state != '\0' && state != 'Z';
}

// F1, then File > Exit while the desktop's viewer shows the manual: the program (in a process of
// its own, as it runs) ends without a word about the manual, and lets the opener go on showing it.
TEST_F(OnlineAppFixture, ExitWhileTheManualIsShownLetsTheOpenerGoWithoutAMessage) {
    const std::filesystem::path manual = Base() / "TarnPC Software Manual.pdf";
    std::ofstream(manual) << "%PDF-1.4\n";
    // Opener with a viewer; its note file is passed to the child program.
    const DesktopOpenerOnPath opener(DesktopOpenerOnPath::WithViewer{});
    const std::filesystem::path log = Base() / "runner.log";
    // Runs the manual runner as a separate process with its home set to the copied program folder
    // and its output captured in the log.
    const int status = RunChildProgram(TARN_MANUAL_RUNNER, {opener.ViewerNote().string()},
                                       {"TARNPC_HOME=" + Base().string()}, log);
    // Reads the whole log, which the messages below are searched in.
    const std::string said = [&log] {
        std::ifstream file(log);
        return std::string(std::istreambuf_iterator<char>(file), {});
    }();
    // The child has to exit normally with status 0; the status and the log are printed when it
    // does not.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << "\n" << said;
    EXPECT_EQ(opener.OpenedFile(), manual.string());
    EXPECT_EQ(said.find("Unable to open manual"), std::string::npos) << said;
    EXPECT_EQ(said.find("still running"), std::string::npos) << said;
    // The opener and its viewer have to outlive the program that started them.
    EXPECT_TRUE(Running(opener.OpenerPid())) << "the opener goes on";
    EXPECT_TRUE(Running(opener.ViewerPid())) << "and so does its viewer";
}

} // namespace
