#pragma once

#include <QString>

class QMainWindow;
class QMenu;

// Drives a main window's menu bar as a user does: the events go in through the window system
// (QTest's QWindow events), so QMenuBar and QMenu handle them with their own code, shortcuts and
// popup routing included.
//
// Texts are what the user reads: without the mnemonic marks ("&") and without the shortcut
// ("Window", "New Numeric Window", "2 Numeric Window 1").
enum class MenuWay {
    Keys,  // Alt+mnemonic opens the menu; the arrow keys reach the item, Return picks it
    Mouse, // a click on the menu's title, then a click on the item
};

// Opens the menu of the menu bar titled title and returns it once it has popped up; nullptr
// (with a test failure that says why) when it is missing or does not open. The window is made
// the active window first, as a user's click on it would. A start picture (splash window) that
// is still up fails the pick: it would take the first key or click, so the test removes it as
// the user waits for it to go.
QMenu* OpenMenuBarMenu(QMainWindow& window, const QString& title, MenuWay way = MenuWay::Keys);

// Picks the item of the open menu; false (with a test failure) when the menu has no such enabled
// item or it stays open. The command runs inside the pick, and the event loop runs once more
// afterwards, as it would for the user: what the command posts (a dialog a new window asks for)
// may run there, so a test answers such dialogs before it picks.
bool ChooseMenuItem(QMenu& menu, const QString& item, MenuWay way = MenuWay::Keys);

// Opens the menu and picks the item: what a user does for "Window > New Numeric Window".
bool PickMenuItem(QMainWindow& window, const QString& title, const QString& item,
                  MenuWay way = MenuWay::Keys);

// The texts of the menu's items as the user reads them (separators left out), updated as the menu
// updates them when it opens; the menu is opened and closed again by the keyboard.
QStringList MenuItemTexts(QMainWindow& window, const QString& title);

// Moves the open menu's highlight to the item with the arrow keys, as a user reading the prompts
// does, without picking it; false (with a test failure) when the keys do not reach it.
bool HighlightMenuItem(QMenu& menu, const QString& item);

// The commands of every menu of the menu bar (submenus included) and of the tool bars whose
// status-bar prompt is empty, as "Menu > Item" or "Tool bar > Button" (the window list's entries
// are not commands).
QStringList CommandsWithoutPrompt(QMainWindow& window);
