#include "AlarmWatcher.h"
#include "CursorSource.h"
#include "MainFrame.h"
#include "MdiWindowUser.h"
#include "MenuBarUser.h"
#include "OnlineAppFixture.h"
#include "OnlineCommands.h"
#include "OnlineProgramParts.h"
#include "ProgramParts.h"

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

} // namespace
