#include "MdiWindowUser.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

// The centre of a part of the window's title bar (the close box, the caption) in the window's own
// coordinates, found as the window's style lays out its title bar.
QPoint TitleBarCentre(const QMdiSubWindow& window, QStyle::SubControl part) {
    QStyleOptionTitleBar option;
    option.initFrom(&window);
    option.subControls = QStyle::SC_All;
    option.titleBarFlags = window.windowFlags();
    option.titleBarState = static_cast<int>(window.windowState());
    option.text = window.windowTitle();
    option.icon = window.windowIcon();
    // The title bar lies inside the frame's border of 4 pixels.
    constexpr int Border = 4;
    const int height = window.style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, &window);
    option.rect = QRect(Border, Border, window.width() - 2 * Border, height);
    return window.style()->subControlRect(QStyle::CC_TitleBar, &option, part, &window).center();
}

// The main window of the window, made the active window as a user's click on it makes it; nullptr
// (with a test failure) when it is not shown or does not become active.
QWidget* ActiveMainWindow(QMdiSubWindow& window) {
    QWidget* main = window.window();
    if (!window.isVisible() || main == nullptr || main->windowHandle() == nullptr) {
        ADD_FAILURE() << "the window is not shown";
        return nullptr;
    }
    if (QApplication::activeWindow() != main) {
        main->activateWindow();
        if (!QTest::qWaitForWindowActive(main)) {
            ADD_FAILURE() << "the main window does not become active";
            return nullptr;
        }
    }
    return main;
}

// The window's system menu without Ctrl+F4, as the platform's X11 keyboard scheme makes it.
void TakeCtrlF4OffSystemMenu(QMdiSubWindow& window) {
    const QKeySequence ctrlF4(Qt::CTRL | Qt::Key_F4);
    if (const QMenu* menu = window.systemMenu()) {
        for (QAction* action : menu->actions()) {
            QList<QKeySequence> keys = action->shortcuts();
            if (keys.removeAll(ctrlF4) > 0) {
                action->setShortcuts(keys);
            }
        }
    }
}

// A left click on a part of the window's title bar through the main window's platform window;
// false (with a test failure) when the title bar has no such part.
bool ClickTitleBarPart(QMdiSubWindow& window, QWidget& main, QStyle::SubControl part, const char* partName) {
    const QPoint local = TitleBarCentre(window, part);
    if (!window.rect().contains(local)) {
        ADD_FAILURE() << "the window's title bar has no " << partName;
        return false;
    }
    const QPoint at = window.mapTo(&main, local);
    QWindow* handle = main.windowHandle();
    QTest::mouseMove(handle, at);
    QTest::mouseClick(handle, Qt::LeftButton, {}, at);
    return true;
}

} // namespace

bool CloseMdiWindow(QMdiSubWindow& window, CloseWay way) {
    QWidget* main = ActiveMainWindow(window);
    if (main == nullptr) {
        return false;
    }
    // The window comes to the front first, as a click on it brings it, so that no other window
    // covers its close box.
    if (QMdiArea* area = window.mdiArea(); area != nullptr && area->activeSubWindow() != &window) {
        area->setActiveSubWindow(&window);
    }
    if (way == CloseWay::CtrlF4) {
        TakeCtrlF4OffSystemMenu(window);
        QTest::keyClick(main->windowHandle(), Qt::Key_F4, Qt::ControlModifier);
        return true;
    }
    return ClickTitleBarPart(window, *main, QStyle::SC_TitleBarCloseButton, "close box");
}

bool ClickMdiTitleBar(QMdiSubWindow& window) {
    QWidget* main = ActiveMainWindow(window);
    if (main == nullptr) {
        return false;
    }
    return ClickTitleBarPart(window, *main, QStyle::SC_TitleBarLabel, "caption");
}

bool DragMdiTitleBar(QMdiSubWindow& window, const QPoint& distance) {
    QWidget* main = ActiveMainWindow(window);
    if (main == nullptr) {
        return false;
    }
    const QPoint local = TitleBarCentre(window, QStyle::SC_TitleBarLabel);
    if (!window.rect().contains(local)) {
        ADD_FAILURE() << "the window's title bar has no caption";
        return false;
    }
    const QPoint from = window.mapTo(main, local);
    QWindow* handle = main->windowHandle();
    QTest::mouseMove(handle, from);
    QTest::mousePress(handle, Qt::LeftButton, {}, from);
    constexpr int Steps = 4;
    for (int step = 1; step <= Steps; ++step) {
        QTest::mouseMove(handle, from + distance * step / Steps);
    }
    QTest::mouseRelease(handle, Qt::LeftButton, {}, from + distance);
    return true;
}
