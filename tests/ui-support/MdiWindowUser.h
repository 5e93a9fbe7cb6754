#pragma once

class QMdiSubWindow;
class QPoint;

// Closes one window of a main window's MDI area as a user does: the window is brought to the front
// (made the active one), then the events go in through the window system (QTest's QWindow events)
// to the main window.
enum class CloseWay {
    CloseBox, // a click on the close box of the window's title bar
    CtrlF4,   // Ctrl+F4, whatever the platform's standard Close key is
};

// Qt gives a window's system menu the platform's standard Close key, which is Ctrl+F4 on the
// offscreen platform but Ctrl+W alone under X11. Before it presses Ctrl+F4, the helper takes that
// key off the system menu as X11 has it, so that only the program's own binding can close the
// window.
//
// False (with a test failure that says why) when the window is not shown or its close box cannot
// be found; whether the window then closes is the program's answer.
//
// A window moved or resized while it is shown takes the new place of its close box only a moment
// later (QMdiSubWindow lays out its title bar on a timer): click its close box before such a
// change, or close it by Ctrl+F4.
bool CloseMdiWindow(QMdiSubWindow& window, CloseWay way);

// Clicks the caption in the window's title bar, as a user activating the window does; the events
// go in through the window system to the main window, so no other window may cover the caption.
// False (with a test failure that says why) when the window is not shown or its title bar has no
// caption.
bool ClickMdiTitleBar(QMdiSubWindow& window);

// Drags the window by its caption, as a user moving it does: a press on the caption, the mouse
// moved by the distance in a few steps, a release; the events go in through the window system to
// the main window. False (with a test failure that says why) when the window is not shown or its
// title bar has no caption.
bool DragMdiTitleBar(QMdiSubWindow& window, const QPoint& distance);
