#include "CalibrationAppFixture.h"
#include "MenuBarUser.h"

#include <QMenu>
#include <QStatusBar>
#include <QTest>

namespace {

using CalibrationStatusBarTest = CalibrationAppFixture;

// The status bar says "Ready" and shows each command's prompt while the user moves over it in the
// menus and over the tool bar, with a task open as without.
TEST_F(CalibrationStatusBarTest, SaysReadyAndShowsTheCommandsPrompts) {
    CCalibrationApp& calibration = MakeApp();
    ASSERT_TRUE(calibration.InitInstance());
    MainFrame& frame = *calibration.GetMainFrame();
    EXPECT_EQ(frame.statusBar()->currentMessage().toStdString(), "Ready");
    EXPECT_EQ(CommandsWithoutPrompt(frame).join(QStringLiteral(", ")).toStdString(), "");

    newDescription = "Zero gas run";
    calibration.DispatchCommand(StandardCommand::FileNew);
    ASSERT_TRUE(system().IsTaskOpen());
    EXPECT_EQ(CommandsWithoutPrompt(frame).join(QStringLiteral(", ")).toStdString(), "");
    CSplashWindow::HideSplashScreen(); // the user waits for the start picture to go
    QMenu* sequenceMenu = OpenMenuBarMenu(frame, QStringLiteral("Sequence"));
    ASSERT_NE(sequenceMenu, nullptr);
    ASSERT_TRUE(HighlightMenuItem(*sequenceMenu, QStringLiteral("Settings...")));
    EXPECT_EQ(frame.statusBar()->currentMessage().toStdString(),
              "Show or change the settings of the sequence");
    QTest::keyClick(sequenceMenu->windowHandle(), Qt::Key_Escape);
    QTest::keyClick(frame.windowHandle(), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(frame.statusBar()->currentMessage().toStdString(), "Ready");
}

} // namespace
