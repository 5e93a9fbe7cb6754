/*
 * Drives a main window's menu bar with QTest events sent to QWindow handles, so Qt's own menu code
 * handles them. MakeActive is the shared gate: the window must be shown and exposed, with no popup
 * and no splash window up, and active. OpenMenuBarMenu then finds the entry by its readable text,
 * sends Alt+mnemonic or a click to the main window, and waits up to ten seconds for the popup.
 * ChooseMenuItem and HighlightMenuItem act on that popup's own window. All matching goes through
 * ReadableText, so callers give texts without "&" and without the shortcut.
 */
#include "MenuBarUser.h"

#include "WaitWithEvents.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTest>
#include <QToolBar>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

// A menu text as it is read: "&&" shows an ampersand, a single "&" marks the mnemonic, a tab
// starts the shortcut.
QString ReadableText(const QString& text) {
    QString readable;
    const QString label = text.section(u'\t', 0, 0);
    // Only the part before the tab is read, so "Save &As\tCtrl+S" gives "Save As" and "R&&D" gives
    // "R&D"; a lone "&" at the very end is kept, because nothing follows it.
    for (qsizetype i = 0; i < label.size(); ++i) {
        if (label[i] == u'&' && i + 1 < label.size()) {
            ++i;
        }
        readable += label[i];
    }
    return readable;
}

// The key of the text's mnemonic (the character after a single "&"); 0 when it has none.
int MnemonicKey(const QString& text) {
    // The loop stops one character early, so a trailing "&" is no mnemonic; a "&&" pair is stepped
    // over, so "&&File" gives 0 and "E&xit" gives the code of 'X'. The letter is uppercased
    // because Qt::Key letter values are the uppercase character codes.
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == u'&') {
            if (text[i + 1] != u'&') {
                return text[i + 1].toUpper().unicode();
            }
            ++i;
        }
    }
    return 0;
}

QStringList ReadableTexts(const QList<QAction*>& actions) {
    QStringList texts;
    for (const QAction* action : actions) {
        // Separators and hidden actions are left out here as in FindItem, so a failure message
        // lists exactly the texts a caller could have matched.
        if (!action->isSeparator() && action->isVisible()) {
            texts.append(ReadableText(action->text()));
        }
    }
    return texts;
}

QAction* FindItem(const QList<QAction*>& actions, const QString& text) {
    for (QAction* action : actions) {
        // With duplicate texts the first visible match wins.
        if (!action->isSeparator() && action->isVisible() && ReadableText(action->text()) == text) {
            return action;
        }
    }
    return nullptr;
}

bool MakeActive(QMainWindow& window) {
    if (!window.isVisible()) {
        ADD_FAILURE() << "the main window is not shown";
        return false;
    }
    // What is pending (the layout of a window just shown) happens before the user can click.
    if (!QTest::qWaitForWindowExposed(&window)) {
        ADD_FAILURE() << "the main window is not exposed";
        return false;
    }
    QApplication::processEvents();
    // An open popup would take the key or click meant for the menu bar.
    if (QApplication::activePopupWidget() != nullptr) {
        ADD_FAILURE() << "a popup is already open";
        return false;
    }
    for (const QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && widget->windowType() == Qt::SplashScreen) {
            ADD_FAILURE() << "the start picture is still up: it takes the user's first key or click";
            return false;
        }
    }
    if (QApplication::activeWindow() != &window) {
        window.activateWindow();
        if (!QTest::qWaitForWindowActive(&window)) {
            ADD_FAILURE() << "the main window does not become active";
            return false;
        }
    }
    return true;
}

} // namespace

QMenu* OpenMenuBarMenu(QMainWindow& window, const QString& title, MenuWay way) {
    if (!MakeActive(window)) {
        return nullptr;
    }
    QMenuBar* bar = window.menuBar();
    QAction* entry = FindItem(bar->actions(), title);
    if (entry == nullptr || entry->menu() == nullptr) {
        ADD_FAILURE() << "the menu bar has no menu \"" << title.toStdString() << "\"; it shows: "
                      << ReadableTexts(bar->actions()).join(QStringLiteral(", ")).toStdString();
        return nullptr;
    }
    QWindow* handle = window.windowHandle();
    if (way == MenuWay::Keys) {
        const int key = MnemonicKey(entry->text());
        if (key == 0) {
            ADD_FAILURE() << "the menu \"" << title.toStdString() << "\" has no mnemonic";
            return nullptr;
        }
        QTest::keyClick(handle, static_cast<Qt::Key>(key), Qt::AltModifier);
    } else {
        // actionGeometry is in the bar's coordinates; it is mapped to the main window's because
        // the click goes to the main window's handle.
        const QPoint at = bar->mapTo(&window, bar->actionGeometry(entry).center());
        QTest::mouseMove(handle, at);
        QTest::mouseClick(handle, Qt::LeftButton, {}, at);
    }
    QMenu* menu = entry->menu();
    // The menu must be both visible and the active popup, so a menu that shows but does not take
    // input still fails.
    if (!WaitWithEvents([menu] { return menu->isVisible() && QApplication::activePopupWidget() == menu; },
                        std::chrono::seconds(10))) {
        ADD_FAILURE() << "the menu \"" << title.toStdString() << "\" does not pop up";
        return nullptr;
    }
    return menu;
}

bool ChooseMenuItem(QMenu& menu, const QString& item, MenuWay way) {
    QAction* target = FindItem(menu.actions(), item);
    if (target == nullptr || !target->isEnabled()) {
        ADD_FAILURE() << "the menu has no enabled item \"" << item.toStdString() << "\"; it shows: "
                      << ReadableTexts(menu.actions()).join(QStringLiteral(", ")).toStdString();
        return false;
    }
    // The popup may be gone when the command returns (it may even have deleted it), so nothing
    // below touches it without a guard.
    const QPointer<QMenu> open(&menu);
    if (way == MenuWay::Keys) {
        if (!HighlightMenuItem(menu, item)) {
            return false;
        }
        // The Return press goes to the popup's window, which the command may close.
        QTest::keyPress(menu.windowHandle(), Qt::Key_Return);
        // The key comes up over whichever window has the focus now.
        if (QWindow* focus = QGuiApplication::focusWindow(); focus != nullptr) {
            QTest::keyRelease(focus, Qt::Key_Return);
        }
    } else {
        const QPoint at = menu.actionGeometry(target).center();
        QTest::mouseMove(menu.windowHandle(), at);
        QTest::mousePress(menu.windowHandle(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(menu.windowHandle(), Qt::LeftButton, {}, at);
    }
    // This lets the popup close and posted events run before its visibility is checked.
    QApplication::processEvents();
    if (open != nullptr && open->isVisible()) {
        ADD_FAILURE() << "the menu stays open after \"" << item.toStdString() << "\"";
        return false;
    }
    return true;
}

bool PickMenuItem(QMainWindow& window, const QString& title, const QString& item, MenuWay way) {
    QMenu* menu = OpenMenuBarMenu(window, title, way);
    // The item is not chosen unless the menu opened.
    return menu != nullptr && ChooseMenuItem(*menu, item, way);
}

QStringList MenuItemTexts(QMainWindow& window, const QString& title) {
    QMenu* menu = OpenMenuBarMenu(window, title, MenuWay::Keys);
    if (menu == nullptr) {
        return {};
    }
    const QStringList texts = ReadableTexts(menu->actions());
    // The first Escape goes to the popup and the second to the main window, so that neither the
    // popup nor the menu bar's keyboard highlight stays into the next step.
    QTest::keyClick(menu->windowHandle(), Qt::Key_Escape);
    QTest::keyClick(window.windowHandle(), Qt::Key_Escape);
    QApplication::processEvents();
    return texts;
}

bool HighlightMenuItem(QMenu& menu, const QString& item) {
    QAction* target = FindItem(menu.actions(), item);
    // The loop is bounded at one press more than the action count. With 5 actions, at most 6 Down
    // presses are sent, enough to pass every item once even with wrapping; an item the arrows
    // never land on ends the loop.
    for (qsizetype i = 0; target != nullptr && menu.activeAction() != target && i <= menu.actions().size();
         ++i) {
        QTest::keyClick(menu.windowHandle(), Qt::Key_Down);
    }
    if (target == nullptr || menu.activeAction() != target) {
        ADD_FAILURE() << "the arrow keys do not reach \"" << item.toStdString() << "\"";
        return false;
    }
    return true;
}

namespace {

void CollectWithoutPrompt(const QList<QAction*>& actions, const QString& path, QStringList& found) {
    for (const QAction* action : actions) {
        // The path is built before the action's kind is known, so a submenu's items come out as
        // "Window > Arrange > Tile".
        const QString here = path + QStringLiteral(" > ") + ReadableText(action->text());
        if (action->menu() != nullptr) {
            CollectWithoutPrompt(action->menu()->actions(), here, found);
        } else if (!action->isSeparator() && action->data().isValid() && action->statusTip().isEmpty()) {
            found.append(here);
        }
    }
}

} // namespace

QStringList CommandsWithoutPrompt(QMainWindow& window) {
    QStringList found;
    for (const QAction* entry : window.menuBar()->actions()) {
        if (entry->menu() != nullptr) {
            CollectWithoutPrompt(entry->menu()->actions(), ReadableText(entry->text()), found);
        }
    }
    // findChildren searches all descendants, and every tool bar's buttons share the one label
    // "Tool bar".
    for (const QToolBar* bar : window.findChildren<QToolBar*>()) {
        CollectWithoutPrompt(bar->actions(), QStringLiteral("Tool bar"), found);
    }
    return found;
}
