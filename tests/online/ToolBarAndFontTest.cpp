/*
 * Checks the toolbar's icon-only buttons and their tool tips, the pictures looked up by command
 * id, the Font dialog's restricted size list and the Options > Font command that stores the picked
 * size. The dialog tests convert between points and pixels through the logical vertical dpi at 72
 * points per inch, so a size given in either unit must select the same list entry.
 */
#include "LimitedFontDialog.h"
#include "MainFrame.h"
#include "OnlineAppFixture.h"
#include "OnlineCommands.h"
#include "OnlineMenus.h"
#include "QtTestApplication.h"
#include "SplashWindow.h"
#include "ToolBarIcons.h"

#include <QAction>
#include <QDialog>
#include <QListWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <cmath>
#include <cstdlib>

namespace {

// The toolbar shows pictures only; each button's tool tip names its command.
TEST_F(OnlineAppFixture, ToolBarButtonsShowPicturesWithTheCommandsNameAsToolTip) {
    COnlineApp& online = MakeApp();
    ASSERT_TRUE(online.InitInstance());
    MainFrame* main = online.GetMainFrame();
    QToolBar* toolBar = main->ToolBar();
    EXPECT_EQ(toolBar->toolButtonStyle(), Qt::ToolButtonIconOnly);
    // Counts only real buttons: separators carry no command, and each other action holds its
    // command id in data().
    int buttons = 0;
    for (QAction* action : toolBar->actions()) {
        if (action->isSeparator()) {
            continue;
        }
        ++buttons;
        const int id = action->data().toInt();
        SCOPED_TRACE(id);
        EXPECT_FALSE(action->icon().pixmap(QSize(24, 24)).isNull()) << "the picture loads";
        EXPECT_FALSE(action->toolTip().isEmpty());
        // The tool tip must be a name, not the command id written as a number.
        EXPECT_NE(action->toolTip(), QString::number(id));
        auto* button = qobject_cast<QToolButton*>(toolBar->widgetForAction(action));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonIconOnly);
    }
    // The number of non-separator actions on the toolbar.
    EXPECT_EQ(buttons, 18);
    EXPECT_EQ(main->CommandAction(OnlineCommand::LeftAxisFromZero)->toolTip(),
              QStringLiteral("Left Axis from 0"));
    // Shown at the program's usual width, the whole toolbar fits.
    main->resize(1024, 700);
    main->show();
    QCoreApplication::processEvents();
    EXPECT_LE(toolBar->sizeHint().width(), 1024);
}

TEST(ToolBarIcons, EveryTaskProgramCommandOnAToolbarHasItsPicture) {
    for (const int id : OnlineToolBar()) {
        // Entries of 0 in the toolbar list are skipped; every other id must have a picture.
        if (id != 0) {
            EXPECT_FALSE(ToolBarIcon(id).isNull()) << id;
        }
    }
    EXPECT_FALSE(ToolBarIcon(32833).isNull()) << "the calibration program's Zoom In";
    EXPECT_TRUE(ToolBarIcon(OnlineCommand::Units).isNull()) << "not on a toolbar";
}

// The Font dialog offers exactly the sizes the windows take; a stored size outside them selects
// the nearest.
TEST(LimitedFontDialog, OffersOnlyTheSizesFrom5To20) {
    const struct {
        int storedPoints;
        int selected;
    } cases[] = {{11, 11}, {3, 5}, {30, 20}, {5, 5}, {20, 20}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.storedPoints);
        QFont stored(QStringLiteral("Sans"));
        stored.setPointSize(c.storedPoints);
        LimitedFontDialog dialog(stored, 5, 20);
        // The same size as a pixel size: at 96 dpi, 11 points gives lround(11 * 96 / 72) = 15
        // pixels, which the dialog must turn back into 11 points.
        QFont storedInPixels(QStringLiteral("Sans"));
        storedInPixels.setPixelSize(
            static_cast<int>(std::lround(c.storedPoints * dialog.logicalDpiY() / 72.0)));
        EXPECT_EQ(LimitedFontDialog(storedInPixels, 5, 20).SelectedFont().pointSize(), c.selected);
        QStringList sizes;
        // The list must hold every whole size from 5 to 20 and nothing else, whatever size was
        // stored.
        for (int row = 0; row < dialog.SizeList()->count(); ++row) {
            sizes << dialog.SizeList()->item(row)->text();
        }
        EXPECT_EQ(sizes, (QStringList{"5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15", "16", "17",
                                      "18", "19", "20"}));
        EXPECT_EQ(dialog.SelectedFont().pointSize(), c.selected);
    }
}

// Options > Font stores the size picked in the list.
TEST_F(OnlineAppFixture, TheFontCommandStoresTheSizePicked) {
    COnlineApp& online = MakeApp();
    ASSERT_TRUE(online.InitInstance());
    CSplashWindow::HideSplashScreen();
    QString caption;
    AnswerNextModal([&caption](QWidget* modal) {
        caption = modal->windowTitle();
        auto* sizes = modal->findChild<QListWidget*>();
        ASSERT_NE(sizes, nullptr);
        // The list starts at 5, so row 14 - 5 = 9 holds 14 points.
        sizes->setCurrentRow(14 - 5);
        auto* dialog = qobject_cast<QDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->accept();
    });
    online.DispatchCommand(OnlineCommand::Font);
    EXPECT_EQ(caption, QStringLiteral("Font"));
    const int dpi = online.GetMainFrame()->logicalDpiY();
    // The stored height's sign is ignored and it must lie within one pixel of 14 points at the
    // main window's dpi; at 96 dpi that is about 18.7 pixels.
    EXPECT_NEAR(std::abs(system().GetFont().height), 14.0 * dpi / 72.0, 1.0);
}

} // namespace
