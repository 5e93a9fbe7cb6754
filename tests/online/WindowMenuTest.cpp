#include "AlarmWatcher.h"
#include "CGraphView.h"
#include "CursorSource.h"
#include "MainFrame.h"
#include "MdiWindowUser.h"
#include "MenuBarUser.h"
#include "OnlineAppFixture.h"
#include "OnlineCommands.h"
#include "OnlineProgramParts.h"
#include "ProgramParts.h"
#include "WaitWithEvents.h"

#include <QImage>
#include <QMdiArea>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <map>
#include <vector>

namespace {

// The online program with its own windows, driven through the menu bar as a user does.
class WindowMenuTest : public OnlineAppFixture {
protected:
    MainFrame& Start() {
        TaskProgramParts parts = OnlineProgramParts();
        parts.dialogs.newTask = [] { return std::optional<std::string>("Menu test"); };
        COnlineApp& online = MakeApp(std::move(parts));
        EXPECT_TRUE(online.InitInstance());
        CSplashWindow::HideSplashScreen(); // the user waits for the start picture to go
        return *online.GetMainFrame();
    }

    // The program on a screen of a common size, with a new task made through File > New.
    MainFrame& StartShownWithANewTask() {
        MainFrame& main = Start();
        main.resize(1200, 750);
        main.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&main));
        EXPECT_TRUE(PickMenuItem(main, QStringLiteral("File"), QStringLiteral("New"), MenuWay::Keys));
        return main;
    }

    // The template ids of the open windows in the order they were opened.
    static std::vector<int> Kinds(const MainFrame& main) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        std::vector<int> kinds;
        for (ChildFrame* frame : main.ChildFrames()) {
            kinds.push_back(frame->Template()->ResourceId());
        }
        return kinds;
    }
    static int ActiveKind(const MainFrame& main) {
        const ChildFrame* active = main.ActiveChildFrame();
        return active != nullptr ? active->Template()->ResourceId() : 0;
    }

    // Whether the screen shows the window's inside as the window draws it now: the screen is the
    // main window's picture as the platform holds it.
    static bool ShowsItsOwnPicture(const MainFrame& main, const ChildFrame& frame) {
        QWidget& inside = *frame.widget();
        const QRect place(inside.mapTo(&main, QPoint(0, 0)), inside.size());
        const QImage screen =
            main.screen()
                ->grabWindow(main.winId(), place.x(), place.y(), place.width(), place.height())
                .toImage()
                .convertToFormat(QImage::Format_RGB32);
        const QImage own = inside.grab().toImage().convertToFormat(QImage::Format_RGB32);
        return !screen.isNull() && screen == own;
    }
};

// Each pick switches the menu bar to the menu of the window that becomes active, while the menu
// whose item was picked is still handling the pick.
TEST_F(WindowMenuTest, WindowsOfEveryKindArePickedOpenedAndClosedThroughTheMenuBar) {
    using namespace OnlineTemplate;
    const QString file = QStringLiteral("File");
    const QString window = QStringLiteral("Window");
    MainFrame& main = Start();

    ASSERT_TRUE(PickMenuItem(main, file, QStringLiteral("New"), MenuWay::Keys));
    ASSERT_TRUE(system().IsTaskOpen());
    ASSERT_EQ(Kinds(main), std::vector<int>{Graphic});

    ASSERT_TRUE(PickMenuItem(main, window, QStringLiteral("New Numeric Window"), MenuWay::Keys));
    EXPECT_EQ(Kinds(main), (std::vector<int>{Graphic, Numeric}));
    EXPECT_EQ(ActiveKind(main), Numeric);
    EXPECT_EQ(main.CurrentMenuId(), Numeric);

    ASSERT_TRUE(PickMenuItem(main, window, QStringLiteral("1 Graphic Window 1"), MenuWay::Mouse));
    EXPECT_EQ(ActiveKind(main), Graphic);
    EXPECT_EQ(main.CurrentMenuId(), Graphic);

    ASSERT_TRUE(PickMenuItem(main, window, QStringLiteral("2 Numeric Window 1"), MenuWay::Keys));
    EXPECT_EQ(ActiveKind(main), Numeric);
    EXPECT_EQ(main.CurrentMenuId(), Numeric);

    ASSERT_TRUE(PickMenuItem(main, window, QStringLiteral("Alarm Status"), MenuWay::Mouse));
    EXPECT_EQ(Kinds(main), (std::vector<int>{Graphic, Numeric, Alarms}));
    EXPECT_EQ(main.CurrentMenuId(), Alarms);

    // Ctrl+F4 closes the active window; the one before it comes forward with its menu.
    ASSERT_TRUE(CloseMdiWindow(*main.ActiveChildFrame(), CloseWay::CtrlF4));
    EXPECT_EQ(Kinds(main), (std::vector<int>{Graphic, Numeric}));
    EXPECT_FALSE(AlarmWatcherInstance().IsAlarmWindowOpen());
    ASSERT_NE(ActiveKind(main), 0);
    EXPECT_EQ(main.CurrentMenuId(), ActiveKind(main));
    // File > Close closes the task with every window on it.
    ASSERT_TRUE(PickMenuItem(main, file, QStringLiteral("Close"), MenuWay::Mouse));
    EXPECT_TRUE(Kinds(main).empty());
    EXPECT_FALSE(system().IsTaskOpen());
    EXPECT_EQ(main.CurrentMenuId(), MainMenu);
    EXPECT_TRUE(messages.Shown().empty());
}

// Tile and Cascade arrange the five windows inside the main window as it is: the main window keeps
// its size, the fixed-size windows theirs, every window stays inside the area, the active window
// stays active and in front, and the graph has room for its whole drawing (nothing to scroll).
// Tile leaves no window over another.
TEST_F(WindowMenuTest, TileAndCascadeArrangeTheWindowsInsideTheMainWindow) {
    const QString window = QStringLiteral("Window");
    MainFrame& main = StartShownWithANewTask();
    ASSERT_FALSE(HasFailure());
    for (const char* item : {"New Numeric Window", "Cursor Values", "Alarm Status", "Measurement Status"}) {
        ASSERT_TRUE(PickMenuItem(main, window, QString::fromLatin1(item), MenuWay::Keys)) << item;
    }
    ASSERT_EQ(Kinds(main).size(), 5u);
    // The user goes on in the graph.
    ASSERT_TRUE(PickMenuItem(main, window, QStringLiteral("1 Graphic Window 1"), MenuWay::Mouse));
    ChildFrame* graphFrame = main.ActiveChildFrame();
    ASSERT_NE(graphFrame, nullptr);
    auto* graph = dynamic_cast<CGraphView*>(graphFrame->GetActiveView());
    ASSERT_NE(graph, nullptr);
    ASSERT_TRUE(WaitWithEvents([graph] { return graph->LineHeight() > 0 && graph->LegendRows() >= 0; }));

    const QSize mainSize = main.size();
    std::map<const ChildFrame*, QSize> fixedSizes;
    for (const ChildFrame* frame : main.ChildFrames()) {
        if (frame->IsFixedSize()) {
            fixedSizes[frame] = frame->size();
        }
    }
    ASSERT_EQ(fixedSizes.size(), 3u);

    for (const char* command : {"Tile", "Tile", "Cascade", "Tile", "Cascade"}) {
        SCOPED_TRACE(command);
        ASSERT_TRUE(PickMenuItem(main, window, QString::fromLatin1(command), MenuWay::Keys));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        EXPECT_EQ(main.width(), mainSize.width());
        EXPECT_EQ(main.height(), mainSize.height());
        const QRect room = main.MdiArea()->viewport()->rect();
        const std::vector<ChildFrame*> frames = main.ChildFrames();
        for (const ChildFrame* frame : frames) {
            EXPECT_TRUE(room.contains(frame->geometry())) << frame->windowTitle().toStdString();
            if (frame->IsFixedSize()) {
                EXPECT_TRUE(frame->size() == fixedSizes[frame]) << frame->windowTitle().toStdString();
            }
        }
        EXPECT_EQ(main.ActiveChildFrame(), graphFrame);
        EXPECT_EQ(main.MdiArea()->subWindowList(QMdiArea::StackingOrder).back(), graphFrame);
        EXPECT_EQ(graph->horizontalScrollBar()->maximum(), 0) << "the graph's drawing is cut";
        EXPECT_EQ(graph->verticalScrollBar()->maximum(), 0) << "the graph's drawing is cut";
        if (std::string(command) == "Tile") {
            for (std::size_t i = 0; i < frames.size(); ++i) {
                for (std::size_t j = i + 1; j < frames.size(); ++j) {
                    EXPECT_FALSE(frames[i]->geometry().intersects(frames[j]->geometry()))
                        << frames[i]->windowTitle().toStdString() << " over "
                        << frames[j]->windowTitle().toStdString();
                }
            }
        }
    }
    EXPECT_TRUE(messages.Shown().empty());
}

// After Tile every window shows its own inside: a window that moved to where another one stood
// does not keep showing that one's picture.
TEST_F(WindowMenuTest, AfterTileEveryWindowShowsItsOwnPicture) {
    const QString window = QStringLiteral("Window");
    MainFrame& main = StartShownWithANewTask();
    ASSERT_FALSE(HasFailure());
    for (const char* item : {"Measurement Status", "Alarm Status", "Cascade", "Tile"}) {
        ASSERT_TRUE(PickMenuItem(main, window, QString::fromLatin1(item), MenuWay::Keys)) << item;
    }
    for (const ChildFrame* frame : main.ChildFrames()) {
        EXPECT_TRUE(WaitWithEvents([&] { return ShowsItsOwnPicture(main, *frame); }))
            << frame->windowTitle().toStdString();
    }
}

} // namespace
