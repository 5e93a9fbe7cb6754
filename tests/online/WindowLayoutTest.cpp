/*
 * Checks that a task's window layout comes back after the task is closed and opened again, how
 * fixed-size windows are shown and stored while another window is maximized, and the Window menu's
 * list of open windows. The fixture makes a task through File > New and opens the numeric, alarm,
 * measurement status and cursor values windows beside the graphic one, giving five frames, one per
 * template. File > Open is answered with the same task, so it closes and reopens it. Layouts are
 * compared as maps from template id to Placement.
 */
#include "AlarmWatcher.h"
#include "CursorSource.h"
#include "FormView.h"
#include "MainFrame.h"
#include "NumView.h"
#include "OnlineAppFixture.h"
#include "OnlineCommands.h"
#include "OnlineProgramParts.h"
#include "ProgramParts.h"
#include "TaskRecordsets.h"
#include "WindowLayoutStore.h"

#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <map>

namespace {

namespace Cmd = OnlineCommand;

// A frame's normal rectangle and whether it is minimized; the defaulted == lets whole maps of
// placements be compared at once.
struct Placement {
    QRect rect;
    bool minimized = false;
    bool operator==(const Placement&) const = default;
};

class WindowLayoutTest : public OnlineAppFixture {
protected:
    // Both shared instances keep window flags between tests, so they are cleared before the
    // fixture's own teardown.
    void TearDown() override {
        AlarmWatcherInstance().SetAlarmWindowOpen(false);
        CursorSourceInstance().SetCursorWindowOpen(false);
        OnlineAppFixture::TearDown();
    }

    COnlineApp& StartWithEveryWindow() {
        TaskProgramParts parts = OnlineProgramParts();
        // The dialogs are answered without a user: New names the task, and Open returns task as it
        // is when called, so it sees the entry filled in after File > New.
        parts.dialogs.newTask = [] { return std::optional<std::string>("Layout test"); };
        parts.dialogs.openTask = [this] { return std::optional<TaskListEntry>(task); };
        COnlineApp& started = MakeApp(std::move(parts));
        EXPECT_TRUE(started.InitInstance());
        started.GetMainFrame()->resize(780, 580);
        started.DispatchCommand(StandardCommand::FileNew);
        EXPECT_TRUE(system().IsTaskOpen());
        // The open task's entry, returned later when File > Open asks which task to open.
        task = {"Layout test", system().GetTaskName(), "SN-0815"};
        for (const int command :
             {Cmd::NewNumericWindow, Cmd::AlarmStatus, Cmd::MeasurementStatus, Cmd::CursorValues}) {
            started.DispatchCommand(command);
        }
        return started;
    }

    static std::map<int, ChildFrame*> Frames(const COnlineApp& app) {
        // Frames closed earlier are deleted first, so they are not listed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        std::map<int, ChildFrame*> frames;
        for (ChildFrame* frame : app.GetMainFrame()->ChildFrames()) {
            // The map is keyed by template id, so a second frame of one template is flagged as a
            // failure.
            EXPECT_EQ(frames.count(frame->Template()->ResourceId()), 0u);
            frames[frame->Template()->ResourceId()] = frame;
        }
        return frames;
    }

    static std::map<int, Placement> Placements(const COnlineApp& app) {
        std::map<int, Placement> placements;
        for (const auto& [id, frame] : Frames(app)) {
            // Only measurement frames report a normal rectangle; any other frame is flagged as a
            // failure and left out of the map.
            const auto* placed = dynamic_cast<const MeasurementFrame*>(frame);
            EXPECT_NE(placed, nullptr) << id;
            if (placed != nullptr) {
                placements[id] = {placed->NormalRect(), frame->isMinimized()};
            }
        }
        return placements;
    }

    TaskListEntry task;
};

TEST_F(WindowLayoutTest, ClosingAndOpeningTheTaskRestoresEveryWindowInPlace) {
    COnlineApp& online = StartWithEveryWindow();
    std::map<int, ChildFrame*> frames = Frames(online);
    // The graphic window from File > New plus the four opened by command.
    ASSERT_EQ(frames.size(), 5u);
    // Distinct places for every window, one of them minimized, so a restore that mixes windows up
    // or loses a state shows in the comparison.
    frames[OnlineTemplate::Graphic]->setGeometry(10, 10, 420, 310);
    frames[OnlineTemplate::Numeric]->setGeometry(60, 70, 360, 250);
    frames[OnlineTemplate::Alarms]->move(450, 20);
    frames[OnlineTemplate::Status]->move(470, 300);
    frames[OnlineTemplate::CursorValues]->move(30, 400);
    frames[OnlineTemplate::CursorValues]->showMinimized();
    auto* numeric = dynamic_cast<CNumView*>(frames[OnlineTemplate::Numeric]->GetActiveView());
    ASSERT_NE(numeric, nullptr);
    // Number mode and the active window are part of what must come back after reopening.
    numeric->Settings().SetNumberMode(true);
    frames[OnlineTemplate::Numeric]->ActivateFrame();
    const std::map<int, Placement> before = Placements(online);
    ASSERT_EQ(before.size(), 5u);
    EXPECT_EQ(before.at(OnlineTemplate::CursorValues).rect.topLeft(), QPoint(30, 400))
        << "a minimized cursor window keeps its normal place";

    // Open closes the task, which stores its windows, and opens it again.
    online.DispatchCommand(StandardCommand::FileOpen);
    ASSERT_TRUE(system().IsTaskOpen());
    EXPECT_TRUE(messages.Shown().empty()) << messages.Shown().front().text.toStdString();
    // Every window returns with the same normal rectangle and minimized state.
    EXPECT_EQ(Placements(online), before);

    frames = Frames(online);
    // After reopening, the fixed-size windows again show their forms at their own size.
    for (const int fixed : {OnlineTemplate::Alarms, OnlineTemplate::Status, OnlineTemplate::CursorValues}) {
        SCOPED_TRACE(fixed);
        EXPECT_TRUE(frames[fixed]->IsFixedSize());
        const auto* form = dynamic_cast<FormView*>(frames[fixed]->GetActiveView());
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->size(), form->FormSize());
    }
    numeric = dynamic_cast<CNumView*>(frames[OnlineTemplate::Numeric]->GetActiveView());
    ASSERT_NE(numeric, nullptr);
    EXPECT_TRUE(numeric->Settings().IsNumberMode());
    EXPECT_EQ(online.GetMainFrame()->ActiveChildFrame(), frames[OnlineTemplate::Numeric])
        << "the window activated last is in front again";
    EXPECT_TRUE(CursorSourceInstance().IsCursorWindowOpen());
    EXPECT_TRUE(AlarmWatcherInstance().IsAlarmWindowOpen());
}

// The area shows every window it activates maximized while another window is maximized, the
// fixed windows too. Stored so, the Alarm Status and Measurement Status windows keep their
// maximized style; the Cursor Values window is stored as a normal window.
TEST_F(WindowLayoutTest, AFixedWindowIsShownMaximizedWhileAnotherIsAndStoredAsItsKindStoresIt) {
    COnlineApp& online = StartWithEveryWindow();
    std::map<int, ChildFrame*> frames = Frames(online);
    ASSERT_EQ(frames.size(), 5u);
    // The graphic window is maximized first, so each fixed window activated next is shown
    // maximized as well.
    frames[OnlineTemplate::Graphic]->ActivateFrame();
    frames[OnlineTemplate::Graphic]->showMaximized();
    const struct {
        int templateId;
        // windowType is the value each kind's row carries in the open windows table, and
        // storedStyle is the style that row must hold.
        std::int16_t windowType;
        std::int32_t storedStyle;
    } cases[] = {
        {OnlineTemplate::Alarms, 3, FramePlacement::MaximizedStyle},
        {OnlineTemplate::Status, 2, FramePlacement::MaximizedStyle},
        {OnlineTemplate::CursorValues, 4, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.templateId);
        ChildFrame* fixed = frames[c.templateId];
        fixed->ActivateFrame();
        QCoreApplication::processEvents();
        EXPECT_TRUE(fixed->isMaximized());

        // Writing the layout while the fixed window is maximized captures that state in its row.
        GetWindowLayoutStore().SaveOpenWindows();
        CORecOpenWindows rows;
        // Reads the stored rows back as a snapshot; exactly one row may carry this window type.
        rows.Open(CRecordset::snapshot);
        int found = 0;
        for (; !rows.IsEOF(); rows.MoveNext()) {
            if (rows.m_WindowType == c.windowType) {
                ++found;
                EXPECT_EQ(rows.m_WindowStyle, c.storedStyle);
                // Left, top, right and bottom must give the frame's current geometry: for example
                // 0, 0, 400, 300 is a 400 by 300 rectangle at the origin.
                EXPECT_EQ(QRect(QPoint(rows.m_Left, rows.m_Top),
                                QSize(rows.m_Right - rows.m_Left, rows.m_Bottom - rows.m_Top)),
                          fixed->geometry());
            }
        }
        rows.Close();
        EXPECT_EQ(found, 1);
    }
    EXPECT_TRUE(messages.Shown().empty());
}

} // namespace

namespace {

// The Window menu ends with the open windows; choosing one brings it forward.
TEST_F(WindowLayoutTest, TheWindowMenuListsTheOpenWindows) {
    COnlineApp& online = StartWithEveryWindow();
    MainFrame* main = online.GetMainFrame();
    QMenu* windowMenu = nullptr;
    for (QAction* action : main->menuBar()->actions()) {
        if (action->text() == QStringLiteral("&Window")) {
            windowMenu = action->menu();
        }
    }
    ASSERT_NE(windowMenu, nullptr);
    // The menu is prepared twice; the exact list below fails if the second pass adds the window
    // entries again.
    for (int shown = 0; shown < 2; ++shown) {
        emit windowMenu->aboutToShow();
    }
    QStringList listed;
    QAction* graphicEntry = nullptr;
    for (QAction* action : windowMenu->actions()) {
        // Window entries are the checkable actions whose text starts with an accelerator mark.
        if (action->text().startsWith(u'&') && action->isCheckable()) {
            listed << action->text();
            graphicEntry = action->text().contains(QStringLiteral("Graphic")) ? action : graphicEntry;
        }
    }
    EXPECT_EQ(listed, (QStringList{QStringLiteral("&1 Graphic Window 1"),
                                   QStringLiteral("&2 Numeric Window 1"), QStringLiteral("&3 Alarms"),
                                   QStringLiteral("&4 Status "), QStringLiteral("&5 Cursor Values")}));
    ASSERT_NE(graphicEntry, nullptr);
    // The graphic window is not the active one after the others were opened, so its entry is
    // unchecked.
    EXPECT_FALSE(graphicEntry->isChecked());
    graphicEntry->trigger();
    // Triggering the entry must make the graphic frame the active child frame.
    EXPECT_EQ(main->ActiveChildFrame(), Frames(online)[OnlineTemplate::Graphic]);
}

} // namespace
