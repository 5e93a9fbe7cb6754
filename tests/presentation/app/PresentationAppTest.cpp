/*
 * Drives the whole presentation application through PresentationAppFixture. StartApp builds it
 * with the Open dialog answered by chosenTask, and MakeTask stores and measures a task. OpenTask
 * and Pick go through the menu bar, after which Settle runs the posted drawing and answers the
 * properties sheets that new windows ask for. The tests then check child frames by template, their
 * views' settings and cached records, the messages the recording sink took, and rows read back
 * from the task's tables. Several tests close the main window, reset app and flush deferred
 * deletions before starting again, so the next open finds what the close stored.
 */
#include "CursorView.h"
#include "DBDoc.h"
#include "DataSourceInstaller.h"
#include "InsertEventDlg.h"
#include "MdiWindowUser.h"
#include "MenuBarUser.h"
#include "NumView.h"
#include "PresentationAppFixture.h"
#include "QtTestApplication.h"
#include "SequenceSheet.h"
#include "TableValues.h"
#include "TaskFileLock.h"
#include "TaskLeftovers.h"
#include "TaskNames.h"
#include "TaskViews.h"
#include "WaitWithEvents.h"

#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QStatusBar>
#include <QTest>
#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>

namespace {

namespace Cmd = PresentationCommand;
namespace Tpl = PresentationTemplate;

using PresentationAppTest = PresentationAppFixture;

std::string ReadBytes(const std::filesystem::path& path) {
    // Binary mode keeps the CR LF endings and the PDF header bytes unchanged.
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Lists the templates' resource ids in the order DocTemplates holds them, so the expectation also
// checks their order.
std::vector<int> TemplateIds(const CPresentationApp& app) {
    std::vector<int> ids;
    for (const auto& docTemplate : app.DocTemplates()) {
        ids.push_back(docTemplate->ResourceId());
    }
    return ids;
}

// The first start must show no message and open no child window. The second start runs without the
// system database file and must fail with exactly one message and no main window.
TEST_F(PresentationAppTest, StartsWithThreeTemplatesAndNoTaskAndEndsWhenTheSystemDatabaseCannotOpen) {
    CPresentationApp& presentation = StartApp();
    EXPECT_EQ(TemplateIds(presentation), (std::vector<int>{Tpl::Numeric, Tpl::Graphic, Tpl::CursorValues}));
    EXPECT_FALSE(system().IsTaskOpen());
    ASSERT_NE(presentation.MainWindow(), nullptr);
    EXPECT_TRUE(messages.Shown().empty());
    // Ctrl+N has nothing to open without a task, and with one it is not a command either.
    EXPECT_FALSE(presentation.DispatchCommand(StandardCommand::FileNew));
    EXPECT_TRUE(presentation.GetMainFrame()->ChildFrames().empty());
    // Ends the first application before its database is closed and its file removed.
    app.reset();

    system().CloseSystemDatabase();
    std::filesystem::remove(Base() / "data" / "SYSTEM.db");
    // Built from the plain program parts: no Open-dialog hook is needed, as no task is opened.
    app = std::make_unique<CPresentationApp>(PresentationProgramParts());
    EXPECT_FALSE(app->InitInstance());
    EXPECT_EQ(messages.ShownIds(), (std::vector<int>{PresentationString::UnableToOpenSystemDatabase}));
    EXPECT_EQ(app->MainWindow(), nullptr);
}

TEST_F(PresentationAppTest, OpenShowsTheTaskInOneNewGraphicWindowThatAsksForItsSettingsAfterItsFirstDrawing) {
    StartApp();
    const TaskListEntry task = MakeTask("Stored run", 30);
    OpenTask(task);
    ASSERT_TRUE(system().IsTaskOpen());
    EXPECT_EQ(system().GetTaskName(), task.name);
    const std::vector<ChildFrame*> graphs = FramesOf(Tpl::Graphic);
    ASSERT_EQ(graphs.size(), 1u);
    // Only the graphic window's sheet opened, and it was cancelled, so the window keeps the
    // defaults it was given.
    EXPECT_EQ(sheets.Captions(), (std::vector<QString>{QStringLiteral("Graph Window Properties")}));
    // The defaults come from the loaded sequence: its last measurement and the 99 before.
    CGraphView* view = ViewOf<CGraphView>(graphs.front());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->Settings().GetRangeLastNum(), 30);
    // Worked numbers: the last measurement is 30, and the 99 before it reach back to 30 - 99 =
    // -69. The range may start below the first stored number, and all 30 records are still cached.
    EXPECT_EQ(view->Settings().GetRangeFirstNum(), -69);
    EXPECT_EQ(view->Data().CachedRecords(), 30u);
    // Any message shown fails the test, with its text.
    for (const auto& shown : messages.Shown()) {
        ADD_FAILURE() << shown.text.toStdString();
    }

    // Repaints do not ask again; a new window by command does, once.
    Settle();
    EXPECT_EQ(sheets.Captions().size(), 1u);
    // A window made by command asks for its sheet when first drawn, which adds the second caption.
    Pick("Window", "New Numeric Window");
    Settle();
    EXPECT_EQ(FramesOf(Tpl::Numeric).size(), 1u);
    EXPECT_EQ(sheets.Captions().back(), QStringLiteral("Numeric Window Properties"));
    EXPECT_EQ(sheets.Captions().size(), 2u);
}

TEST_F(PresentationAppTest, TheNewWindowsSheetStartsOnTheWholeTask) {
    StartApp();
    // With the sheet accepted through its OK, the window takes the sheet's range in time, from the
    // first measurement to the last. TimeOf(150) is Start plus 149 minutes, and all 150 records
    // are cached.
    OpenTask(MakeTask("Stored run", 150), true);
    ASSERT_EQ(sheets.Captions(), (std::vector<QString>{QStringLiteral("Graph Window Properties")}));
    CGraphView* view = ViewOf<CGraphView>(FramesOf(Tpl::Graphic).front());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->Settings().GetRangeFirstTime(), TimeOf(1));
    EXPECT_EQ(view->Settings().GetRangeLastTime(), TimeOf(150));
    EXPECT_EQ(view->Data().CachedRecords(), 150u);
}

// Open closes the open task before its dialog, its windows stored: Cancel leaves no task open, and
// the task opens again with its windows.
TEST_F(PresentationAppTest, OpenClosesTheTaskBeforeItsDialogAndRefusesATaskWithoutMeasurements) {
    StartApp();
    const TaskListEntry measured = MakeTask("Stored run", 10);
    const TaskListEntry empty = MakeTask("Never measured", 0);
    OpenTask(measured);
    ASSERT_TRUE(system().IsTaskOpen());
    Pick("Window", "New Numeric Window");
    Settle();
    ASSERT_EQ(FramesOf(Tpl::Numeric).size(), 1u);

    // Cancel: no task and no window is left open.
    chosenTask.reset();
    Pick("File", "Open...", MenuWay::Mouse);
    EXPECT_EQ(openDialogs, 2);
    EXPECT_FALSE(system().IsTaskOpen());
    EXPECT_TRUE(app->GetMainFrame()->ChildFrames().empty());

    // Its windows were stored as it closed.
    OpenTask(measured);
    EXPECT_TRUE(system().IsTaskOpen());
    EXPECT_EQ(system().GetTaskName(), measured.name);
    // Both the graphic and the numeric window come back from the layout stored when the task
    // closed.
    EXPECT_EQ(FramesOf(Tpl::Graphic).size(), 1u);
    EXPECT_EQ(FramesOf(Tpl::Numeric).size(), 1u);
    EXPECT_TRUE(messages.Shown().empty());

    // A task that never measured cannot be shown: no task is open afterwards.
    OpenTask(empty);
    // Exactly one message, NoMeasurements; no window and no document remain.
    EXPECT_EQ(messages.ShownIds(), (std::vector<int>{PresentationString::NoMeasurements}));
    EXPECT_FALSE(system().IsTaskOpen());
    EXPECT_TRUE(FramesOf(Tpl::Graphic).empty());
    EXPECT_EQ(app->CurrentDocument(), nullptr);
}

// While Steward holds a task to delete or replace it, Open refuses the task and says why; nothing
// is written into it, not even windows when the main window closes.
TEST_F(PresentationAppTest, ATaskThatStewardHoldsIsNeitherOpenedNorWritten) {
    StartApp();
    const TaskListEntry task = MakeTask("Held by Steward", 10);
    // Snapshot of every table in the task's database, compared after the main window closes.
    const TableValues before = ReadAllTables(task.name);
    // Takes the task's database file exclusively, as Steward does while it deletes or replaces a
    // task; the lock is held until the test ends.
    TaskFileLock steward(system().DatabaseFile(task.name, MeasTaskDataSource), TaskFileLock::Mode::Exclusive);
    ASSERT_TRUE(steward.Held());

    OpenTask(task);

    EXPECT_FALSE(system().IsTaskOpen());
    EXPECT_TRUE(app->GetMainFrame()->ChildFrames().empty());
    ASSERT_EQ(messages.Shown().size(), 1u);
    // The message names the task's description, its name and the reason.
    EXPECT_EQ(messages.Shown()[0].text.toStdString(),
              "Unable to open measurement task \"Held by Steward\" (" + task.name +
                  "): Steward is deleting or replacing it.");
    // Closing the main window is where windows are stored; with the task refused, nothing is
    // written and the tables equal the snapshot.
    EXPECT_TRUE(app->GetMainFrame()->close());
    EXPECT_EQ(ReadAllTables(task.name), before);
}

// A task that Steward deleted after the Open dialog listed it (its file and its data source
// gone) is refused with the file that was not found, and its open makes no data source for it
// again: the data-source file keeps the other tasks' as they were.
TEST_F(PresentationAppTest, OpeningATaskDeletedMeanwhileLeavesNoDataSourceOfIt) {
    StartApp();
    const TaskListEntry task = MakeTask("Deleted meanwhile", 10);
    MakeTask("Kept", 10);
    // Removes the task's file and its data source, as a deletion by Steward leaves them, after the
    // task was made and could be listed.
    std::filesystem::remove(system().DatabaseFile(task.name, MeasTaskDataSource));
    DataSourceInstaller().Remove(DataSourceName(task.name));
    // The data sources before the open, to show that the failed open adds none back.
    const auto dataSources = DataSourcesIn(folder.IniFile());
    ASSERT_EQ(dataSources.count(DataSourceName(task.name)), 0u);

    OpenTask(task);

    EXPECT_FALSE(system().IsTaskOpen());
    ASSERT_EQ(messages.Shown().size(), 1u);
    // The message ends with the full path of the missing file and "not found."
    EXPECT_EQ(messages.Shown()[0].text.toStdString(),
              "Unable to open measurement task \"Deleted meanwhile\" (" + task.name +
                  "): " + system().DatabaseFile(task.name, MeasTaskDataSource).string() + " not found.");
    EXPECT_EQ(DataSourcesIn(folder.IniFile()), dataSources);
}

TEST_F(PresentationAppTest, TheWindowsOfATaskAreSavedOnCloseAndRestoredWithoutSheets) {
    StartApp();
    const TaskListEntry task = MakeTask("Stored run", 20);
    OpenTask(task);
    Pick("Window", "New Numeric Window");
    Pick("Window", "Cursor Values", MenuWay::Mouse);
    Settle();
    ASSERT_EQ(FramesOf(Tpl::Numeric).size(), 1u);
    ASSERT_EQ(FramesOf(Tpl::CursorValues).size(), 1u);
    CGraphView* graph = ViewOf<CGraphView>(FramesOf(Tpl::Graphic).front());
    // Narrows the graphic window to measurements 5 to 15, so its restored range can be checked.
    graph->Settings().SetRangeFirstNum(5);
    graph->Settings().SetRangeLastNum(15);
    // The sheet count before the restore, to show that the restore asks for no sheet.
    const std::size_t sheetsBefore = sheets.Captions().size();

    // Closing the main window stores the layout, with no question.
    EXPECT_TRUE(app->GetMainFrame()->close());
    // Destroys the application and flushes the deferred deletions, so none of its widgets remains
    // when the next one starts.
    app.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(messages.Shown().empty());
    // Clears the flags the closed application left set, so the rows below go through a plain task
    // connection and the next start opens the task anew.
    system().SetTaskOpen(false);
    CursorSourceInstance().SetCursorWindowOpen(false);
    // A stored status window (another program's) opens nothing here and is not stored again.
    system().SetTaskName(task.name);
    {
        // Writes a window row of type 3 straight into the task's open-window table.
        CORecOpenWindows rows;
        rows.Open(CRecordset::dynaset);
        rows.AddNew();
        rows.m_ID = 9;
        rows.m_WindowType = 3;
        rows.m_Left = 10;
        rows.m_Top = 10;
        rows.m_Right = 300;
        rows.m_Bottom = 200;
        rows.Update();
        rows.Close();
    }
    system().CloseTaskConnection();
    system().SetTaskName({});

    // The second start restores the three stored windows, with the graphic one's range 5 to 15,
    // and asks for no sheet.
    StartApp();
    OpenTask(task);
    EXPECT_TRUE(messages.Shown().empty());
    EXPECT_EQ(FramesOf(Tpl::Graphic).size(), 1u);
    EXPECT_EQ(FramesOf(Tpl::Numeric).size(), 1u);
    EXPECT_EQ(FramesOf(Tpl::CursorValues).size(), 1u);
    EXPECT_EQ(sheets.Captions().size(), sheetsBefore);
    graph = ViewOf<CGraphView>(FramesOf(Tpl::Graphic).front());
    ASSERT_NE(graph, nullptr);
    EXPECT_EQ(graph->Settings().GetRangeFirstNum(), 5);
    EXPECT_EQ(graph->Settings().GetRangeLastNum(), 15);

    // Closing stores the layout again. Only three rows are read back, one for each window shown
    // here, so the type-3 row was not written back.
    EXPECT_TRUE(app->GetMainFrame()->close());
    std::vector<int> types;
    CORecOpenWindows rows;
    rows.Open(CRecordset::snapshot);
    for (; !rows.IsEOF(); rows.MoveNext()) {
        types.push_back(rows.m_WindowType);
    }
    // Sorted, so the order in which the rows come back does not matter.
    std::sort(types.begin(), types.end());
    EXPECT_EQ(types, (std::vector<int>{0, 1, 4}));
}

// A task whose data source was removed from the data-source file (by hand, or while the task was
// open) opens as it did: the program makes the data source again, says nothing, and the task's
// windows are stored when it closes and come back when it opens.
TEST_F(PresentationAppTest, ATaskWhoseDataSourceWasRemovedOpensWithItsWindows) {
    struct Case {
        const char* name;
        bool whileOpen; // removed while the task is open, else before the program starts
    };
    // The data source is removed either while the task is open, before its windows are stored, or
    // after the first run has ended.
    for (const Case& test : {Case{"before the start", false}, Case{"while the task is open", true}}) {
        SCOPED_TRACE(test.name);
        StartApp();
        const TaskListEntry task = MakeTask(std::string("Stored run ") + test.name, 20);
        OpenTask(task);
        Pick("Window", "New Numeric Window");
        Settle();
        ASSERT_EQ(FramesOf(Tpl::Numeric).size(), 1u);
        if (test.whileOpen) {
            DataSourceInstaller().Remove(DataSourceName(task.name));
        }
        EXPECT_TRUE(app->GetMainFrame()->close());
        app.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        system().SetTaskOpen(false);
        // Closing the system database ends the first run completely before the second start.
        system().CloseSystemDatabase();
        if (!test.whileOpen) {
            DataSourceInstaller().Remove(DataSourceName(task.name));
        }
        // ShownTexts joins every message shown, so the empty string means none was shown.
        EXPECT_EQ(messages.ShownTexts(), "");

        StartApp();
        const std::size_t sheetsBefore = sheets.Captions().size();
        OpenTask(task);
        EXPECT_EQ(messages.ShownTexts(), "");
        EXPECT_TRUE(system().IsTaskOpen());
        EXPECT_EQ(FramesOf(Tpl::Graphic).size(), 1u);
        EXPECT_EQ(FramesOf(Tpl::Numeric).size(), 1u);
        EXPECT_EQ(sheets.Captions().size(), sheetsBefore);
        // The open made the task's data source again: exactly one entry in the data-source file.
        EXPECT_EQ(DataSourcesIn(folder.IniFile()).count(DataSourceName(task.name)), 1u);
        EXPECT_TRUE(app->GetMainFrame()->close());
        app.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        system().SetTaskOpen(false);
        system().CloseSystemDatabase();
    }
}

TEST_F(PresentationAppTest, ExitEndsWithoutStoringTheWindows) {
    StartApp();
    const TaskListEntry task = MakeTask("Stored run", 20);
    OpenTask(task);
    app->DispatchCommand(Cmd::NewNumericWindow);
    Settle();
    ASSERT_EQ(FramesOf(Tpl::Numeric).size(), 1u);
    // Exit returns true and does not store the layout. The reopened task therefore shows only the
    // one graphic window that Open makes, and no numeric window.
    EXPECT_TRUE(app->DispatchCommand(StandardCommand::AppExit));
    app.reset();
    system().SetTaskOpen(false);

    StartApp();
    OpenTask(task);
    EXPECT_EQ(FramesOf(Tpl::Graphic).size(), 1u);
    EXPECT_TRUE(FramesOf(Tpl::Numeric).empty());
}

TEST_F(PresentationAppTest, ZoomInAndOutUseThePresentationIdsAndMoveBothEnds) {
    StartApp();
    OpenTask(MakeTask("Stored run", 40));
    app->DispatchCommand(Cmd::CursorValues);
    Settle();
    CNumView* table = nullptr;
    app->DispatchCommand(Cmd::NewNumericWindow);
    Settle();
    table = ViewOf<CNumView>(FramesOf(Tpl::Numeric).front());
    ASSERT_NE(table, nullptr);
    WindowSettings& settings = table->Settings();
    // Number mode over 11 to 40, so the table's first shown number is 11; reload and redraw lay
    // out the rows before their positions are used.
    settings.SetNumberMode(true);
    settings.SetRangeFirstNum(11);
    settings.SetRangeLastNum(40);
    table->ReloadData();
    table->RedrawNow(true);

    // Cursors on rows 12 and 13 by dragging over them in the active window.
    FramesOf(Tpl::Numeric).front()->ActivateFrame();
    QCoreApplication::processEvents();
    // Worked example: for number 11, the first shown, y = 3 × RowHeight − 3, three pixels above
    // the lower edge of the third row band. Each later number is one row lower.
    const auto rowY = [&](int number) {
        return table->RowHeight() * (number - table->FirstNumber() + 3) - 3;
    };
    const auto mouse = [&](QEvent::Type type, int y) {
        const QPoint point(10, y);
        // Press and move carry the left button as held; a release carries none.
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, point, table->viewport()->mapToGlobal(point), Qt::LeftButton, buttons, {});
        QCoreApplication::sendEvent(table->viewport(), &event);
    };
    // The first press activates the window; it selects nothing.
    mouse(QEvent::MouseButtonPress, rowY(15));
    mouse(QEvent::MouseButtonRelease, rowY(15));
    // Clears the activation state, so the next press counts as a selecting drag and not as the
    // activating click.
    table->ForgetActivation();
    mouse(QEvent::MouseButtonPress, rowY(12));
    mouse(QEvent::MouseMove, rowY(13));
    mouse(QEvent::MouseButtonRelease, rowY(13));
    ASSERT_EQ(table->AnchorRecord().GetNumber(), 12);
    ASSERT_EQ(table->MovingRecord().GetNumber(), 13);
    // The route holds only the table, so the state and the zoom come from it alone.
    std::vector<CommandTarget*> route{table};
    EXPECT_TRUE(QueryCommandState(route, Cmd::ZoomIn).IsEnabled());
    // Zoom in takes the range from the two cursors, 12 to 13.
    table->OnCommand(Cmd::ZoomIn);
    EXPECT_EQ(settings.GetRangeFirstNum(), 12);
    EXPECT_EQ(settings.GetRangeLastNum(), 13);
    // A span of one widens like the smallest: each end by one.
    table->OnCommand(Cmd::ZoomOut);
    EXPECT_EQ(settings.GetRangeFirstNum(), 11);
    EXPECT_EQ(settings.GetRangeLastNum(), 14);
    // The online ids are other commands here.
    EXPECT_FALSE(table->OnCommand(32824));
}

TEST_F(PresentationAppTest, UserEventIsInsertedAtTheCursorOnlyWhileBothCursorsStandOnOneMeasurement) {
    StartApp();
    OpenTask(MakeTask("Stored run", 10));
    CGraphView* graph = ViewOf<CGraphView>(FramesOf(Tpl::Graphic).front());
    ASSERT_NE(graph, nullptr);
    std::vector<CommandTarget*> route = app->CommandRoute();
    // Before the Cursor Values window opens and cursors are set, the command is disabled.
    EXPECT_FALSE(QueryCommandState(route, Cmd::UserEvent).IsEnabled());
    app->DispatchCommand(Cmd::CursorValues);
    Settle();
    // The graph becomes the cursor source. Cursors on 4 and 6 span three measurements, which keeps
    // the command disabled until both stand on 4.
    CursorSourceInstance().SetCursorSource(&graph->Definition());
    graph->Settings().SetCursorFrom(4);
    graph->Settings().SetCursorTo(6);
    graph->ReloadData();
    EXPECT_FALSE(QueryCommandState(route, Cmd::UserEvent).IsEnabled());
    graph->Settings().SetCursorTo(4);
    graph->ReloadData();
    ASSERT_TRUE(QueryCommandState(route, Cmd::UserEvent).IsEnabled());

    // Types the text and presses the dialog's own OK, so the dialog takes the text before it
    // closes.
    ModalAnswer dialog;
    dialog.Expect(true, [](QWidget& box) {
        box.findChild<QPlainTextEdit*>()->setPlainText(QStringLiteral("valve opened"));
    });
    app->DispatchCommand(Cmd::UserEvent);
    EXPECT_EQ(dialog.Captions(), (std::vector<QString>{QStringLiteral("Insert User Event")}));
    CORecEvent events;
    events.m_strFilter = "[EventType] = 0";
    // Reads only user events (type 0), as the task also holds its start and stop events. The one
    // stored carries the typed text and the time of measurement 4, which is Start plus three
    // minutes.
    events.Open(CRecordset::snapshot);
    ASSERT_FALSE(events.IsEOF());
    EXPECT_EQ(events.m_EventText, "valve opened");
    EXPECT_EQ(events.m_EventTime, TimeOf(4));
}

// Enter in the text of Insert User Event is OK, as in the other dialogs: the text is stored as
// typed, without a line break at its end. Shift+Enter starts a new line of the text.
TEST_F(PresentationAppTest, EnterInTheUserEventTextIsOk) {
    StartApp();
    OpenTask(MakeTask("Stored run", 10));
    CGraphView* graph = ViewOf<CGraphView>(FramesOf(Tpl::Graphic).front());
    ASSERT_NE(graph, nullptr);
    Pick("Window", "Cursor Values");
    Settle();
    CursorSourceInstance().SetCursorSource(&graph->Definition());
    graph->Settings().SetCursorFrom(4);
    graph->Settings().SetCursorTo(4);
    graph->ReloadData();

    struct Key {
        QString typed; // typed first
        Qt::Key key;   // then this key
        Qt::KeyboardModifiers modifiers;
    };
    const struct {
        std::vector<Key> keys;
        std::string stored;
    } cases[] = {
        {{{QStringLiteral("valve opened"), Qt::Key_Return, {}}}, "valve opened"},
        {{{QStringLiteral("valve"), Qt::Key_Return, Qt::ShiftModifier},
          {QStringLiteral("opened"), Qt::Key_Enter, Qt::KeypadModifier}},
         "valve\nopened"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        int result = -1;
        // Runs when the dialog opens from the menu pick below, and acts on it while it is modal.
        AnswerNextModal([&](QWidget* modal) {
            auto* dialog = dynamic_cast<COInsertEventDlg*>(modal);
            ASSERT_NE(dialog, nullptr);
            // Waits until the dialog is active, so the keys reach the text field that has the
            // focus.
            ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
            auto* edit = dialog->Item<QPlainTextEdit>(COInsertEventDlg::EventText);
            ASSERT_TRUE(edit->hasFocus());
            // Ctrl+A and Delete clear any text left in the field before typing.
            QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(edit, Qt::Key_Delete);
            for (const Key& key : c.keys) {
                QTest::keyClicks(edit, key.typed);
                QTest::keyClick(edit, key.key, key.modifiers);
            }
            // Records the result before the dialog might be rejected below. A dialog still visible
            // is rejected so that the menu pick can return.
            result = dialog->result();
            if (dialog->isVisible()) {
                dialog->reject();
            }
        });
        ASSERT_TRUE(
            PickMenuItem(*app->GetMainFrame(), QStringLiteral("Edit"), QStringLiteral("User Event...")));
        // Plain Return, or keypad Enter, ends the dialog with OK. In the second case Shift+Return
        // only breaks the line, so the stored text is "valve\nopened".
        EXPECT_EQ(result, DialogResult::Ok) << "Enter ends the dialog with OK";
        CORecEvent events;
        events.m_strFilter = "[EventType] = 0";
        events.Open(CRecordset::snapshot);
        ASSERT_FALSE(events.IsEOF());
        EXPECT_EQ(events.m_EventText, c.stored);
        EXPECT_EQ(events.m_EventTime, TimeOf(4));
    }
}

TEST_F(PresentationAppTest, TheActiveWindowPrintsToPdfAndExportsToTheChosenFile) {
    StartApp();
    OpenTask(MakeTask("Stored run", 3));
    CGraphView* graph = ViewOf<CGraphView>(FramesOf(Tpl::Graphic).front());
    ASSERT_NE(graph, nullptr);
    graph->Settings().SetNumberMode(true);
    graph->Settings().SetRangeFirstNum(1);
    graph->Settings().SetRangeLastNum(3);
    graph->ReloadData();

    const std::filesystem::path pdf = Base() / "graph.pdf";
    // Prints the graph to a PDF file, and only its first five bytes are checked.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf.string()));
    ASSERT_TRUE(graph->PrintTo(printer));
    EXPECT_EQ(ReadBytes(pdf).substr(0, 5), "%PDF-");

    // The export goes where the user chose, in the curves' units; filter A is stored in ppm.
    exportPath = Base() / "Export.txt";
    EXPECT_TRUE(graph->OnCommand(Cmd::ExportMeasurements));
    const std::string bytes = ReadBytes(*exportPath);
    const std::string header = "\"Meas. No.\"";
    ASSERT_EQ(bytes.substr(0, header.size()), header);
    EXPECT_NE(bytes.find("\r\n1\t"), std::string::npos);
    EXPECT_NE(bytes.find("\r\n3\t"), std::string::npos);
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
    // Each measurement's stored value (10 ppm per number) in the curve's unit, ppm.
    std::istringstream lines(bytes);
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line, "\"Meas. No.\"\t\"A: Methane [ppm]\"\r");
    std::vector<std::pair<int, double>> rows;
    for (int number = 0; std::getline(lines, line);) {
        double value = 0.0;
        std::istringstream fields(line);
        // Each line is read as a number and then a value, which the stream parses from the
        // exponent form, e.g. 100000e-004 as 10.
        ASSERT_TRUE(fields >> number >> value) << line;
        rows.emplace_back(number, value);
    }
    EXPECT_EQ(rows, (std::vector<std::pair<int, double>>{{1, 10.0}, {2, 20.0}, {3, 30.0}}));
    EXPECT_TRUE(messages.Shown().empty());

    // A file that cannot be created is reported; a cancelled dialog writes nothing.
    exportPath = Base() / "no-such-folder" / "Export.txt";
    graph->OnCommand(Cmd::ExportMeasurements);
    EXPECT_EQ(messages.ShownIds(), (std::vector<int>{PresentationString::UnableToCreateFile}));
    // With no path, the dialog counts as cancelled; the messages are cleared first, so only new
    // ones count.
    exportPath.reset();
    messages.Clear();
    graph->OnCommand(Cmd::ExportMeasurements);
    EXPECT_TRUE(messages.Shown().empty());
    // A device that is always full: the write failure is reported.
    if (std::filesystem::exists("/dev/full")) {
        exportPath = std::filesystem::path("/dev/full");
        graph->OnCommand(Cmd::ExportMeasurements);
        EXPECT_EQ(messages.ShownIds(), (std::vector<int>{PresentationString::UnableToWriteFile}));
    }
}

TEST_F(PresentationAppTest, TheSequenceSheetShowsTheStoredGasesWithoutDisplayAveraging) {
    StartApp();
    OpenTask(MakeTask("Stored run", 5));
    struct Seen {
        bool displayGroupShown = true;
        bool defaultShown = true;
        bool nameAShown = false;
        QString nameA;
        bool comboAShown = true;
        bool checkBShown = true;
    } seen;
    ModalAnswer sheet;
    // Inspects the sheet, then cancels it.
    sheet.Expect(false, [&seen](QWidget& dialog) {
        const auto shown = [&dialog](const QString& name) {
            QWidget* control = dialog.findChild<QWidget*>(name);
            return control != nullptr && !control->isHidden();
        };
        // The first page's controls are found by object name; the display group and any Default
        // button must be hidden.
        seen.displayGroupShown = shown(QStringLiteral("control1118"));
        seen.defaultShown = false;
        for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
            seen.defaultShown = seen.defaultShown ||
                                (button->text().contains(QStringLiteral("Default")) && !button->isHidden());
        }
        // Switches to the second page and processes events, so its controls are laid out before
        // they are read.
        ASSERT_TRUE(dynamic_cast<PropertySheet&>(dialog).SetActivePage(1));
        QCoreApplication::processEvents();
        seen.nameAShown = shown(QStringLiteral("control1055"));
        // Filter A's stored gas name is shown as a label, and its combo box and filter B's check
        // box are hidden.
        if (auto* name = dialog.findChild<QLabel*>(QStringLiteral("control1055"))) {
            seen.nameA = name->text();
        }
        seen.comboAShown = shown(QStringLiteral("control1089"));
        seen.checkBShown = shown(QStringLiteral("control1001"));
    });
    // Opened directly instead of through a menu; DoModal returns once the ModalAnswer cancels it.
    COSequenceSheet settingsSheet(GetCurrentSequence().Settings(), true, app->MainWindow());
    settingsSheet.DoModal();
    EXPECT_FALSE(seen.displayGroupShown);
    EXPECT_FALSE(seen.defaultShown);
    EXPECT_TRUE(seen.nameAShown);
    EXPECT_EQ(seen.nameA, QStringLiteral("Methane"));
    EXPECT_FALSE(seen.comboAShown);
    EXPECT_FALSE(seen.checkBShown);
}

} // namespace

namespace {

// The status bar says "Ready" and shows each command's prompt while the user moves over it in the
// menus, Export Measurements' among them.
TEST_F(PresentationAppTest, TheStatusBarSaysReadyAndShowsTheCommandsPrompts) {
    StartApp();
    MainFrame& frame = *app->GetMainFrame();
    EXPECT_EQ(frame.statusBar()->currentMessage().toStdString(), "Ready");
    // Every command reachable from the menus has a prompt, both before a task opens and after.
    EXPECT_EQ(CommandsWithoutPrompt(frame).join(QStringLiteral(", ")).toStdString(), "");
    OpenTask(MakeTask("Stored run", 10));
    ASSERT_EQ(FramesOf(Tpl::Graphic).size(), 1u);
    EXPECT_EQ(CommandsWithoutPrompt(frame).join(QStringLiteral(", ")).toStdString(), "");

    QMenu* file = OpenMenuBarMenu(frame, QStringLiteral("File"));
    ASSERT_NE(file, nullptr);
    // Moving onto the item shows its prompt in the status bar while the menu stays open.
    ASSERT_TRUE(HighlightMenuItem(*file, QStringLiteral("Export Measurements...")));
    EXPECT_EQ(frame.statusBar()->currentMessage(),
              QStringLiteral("Export measurements from the current window"));
    // The first Escape closes the File menu and the second leaves the menu bar, after which the
    // bar says Ready again.
    QTest::keyClick(file->windowHandle(), Qt::Key_Escape);
    QTest::keyClick(frame.windowHandle(), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(frame.statusBar()->currentMessage().toStdString(), "Ready");
}

// A graphic window activated by its title bar, from the Window menu or by F6 has the keyboard and
// counts as activated from then on: once a second has passed, the first drag in its plot sets the
// cursors.
TEST_F(PresentationAppTest, AWindowActivatedByItsTitleBarTheWindowMenuOrF6TakesTheFirstDragAfterASecond) {
    StartApp();
    // Both graphic windows accept their sheets. Cursor Values and Tile follow, so each window is
    // laid out side by side.
    OpenTask(MakeTask("Stored run", 10), true);
    Pick("Window", "New Graphic Window", MenuWay::Keys, true);
    Settle(true);
    Pick("Window", "Cursor Values");
    Pick("Window", "Tile");
    Settle();
    MainFrame& frame = *app->GetMainFrame();
    const std::vector<ChildFrame*> graphs = FramesOf(Tpl::Graphic);
    ASSERT_EQ(graphs.size(), 2u);
    ChildFrame* target = graphs[1];
    CGraphView* view = ViewOf<CGraphView>(target);
    ASSERT_NE(view, nullptr);
    const std::vector<ChildFrame*> windows = frame.ChildFrames();
    // The Window menu lists each child frame by its 1-based position and its title, so the entry
    // is built the same way.
    const auto listed = std::find(windows.begin(), windows.end(), target) - windows.begin() + 1;
    const QString listEntry = QString::number(listed) + u' ' + target->windowTitle();
    // The point of the plot above a measurement, in the main window.
    const auto pointOf = [&](std::int32_t number) {
        const QRect plot = view->PlotRect();
        for (std::size_t i = 0; i < view->Data().CachedRecords(); ++i) {
            if (const MeasRecord& record = view->Data().CachedRecord(i); record.GetNumber() == number) {
                const QPoint drawn(plot.left() + view->RecordX(record), plot.center().y());
                return view->viewport()->mapTo(&frame, drawn - view->ScrollPosition());
            }
        }
        ADD_FAILURE() << "measurement " << number << " is not shown";
        return QPoint();
    };

    enum class Way { TitleBar, WindowMenu, NextWindowKey };
    const struct {
        const char* name;
        Way way;
        std::int32_t from, to;
    } ways[] = {{"title bar", Way::TitleBar, 3, 6},
                {"Window menu", Way::WindowMenu, 2, 8},
                {"F6 from the first graphic window", Way::NextWindowKey, 4, 5}};
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        // Each case starts from the first graphic window, so the target is activated anew by the
        // way under test.
        graphs[0]->ActivateFrame();
        QCoreApplication::processEvents();
        switch (way.way) {
        case Way::TitleBar:
            ASSERT_TRUE(ClickMdiTitleBar(*target));
            break;
        case Way::WindowMenu:
            ASSERT_TRUE(PickMenuItem(frame, QStringLiteral("Window"), listEntry, MenuWay::Mouse));
            break;
        case Way::NextWindowKey:
            // F6 moves from the first graphic window to the next one, the target.
            QTest::keyClick(frame.windowHandle(), Qt::Key_F6);
            break;
        }
        QCoreApplication::processEvents();
        ASSERT_EQ(frame.MdiArea()->activeSubWindow(), target);
        EXPECT_EQ(QApplication::focusWidget(), view) << "the plot has the keyboard";
        // Waits until the view reports its activation settled, which the test's name puts at a
        // second after activation.
        ASSERT_TRUE(WaitWithEvents([view] { return view->ActivationSettled(); }));

        // Press, move and release go to the main window at the two measurements' points, and the
        // drag must set the cursors to them.
        QTest::mousePress(frame.windowHandle(), Qt::LeftButton, {}, pointOf(way.from));
        QTest::mouseMove(frame.windowHandle(), pointOf(way.to));
        QTest::mouseRelease(frame.windowHandle(), Qt::LeftButton, {}, pointOf(way.to));
        EXPECT_EQ(view->Settings().GetCursorFrom(), way.from);
        EXPECT_EQ(view->Settings().GetCursorTo(), way.to);
    }
}

} // namespace
