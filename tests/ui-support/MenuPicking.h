#pragma once

#include "WaitWithEvents.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QString>
#include <QTest>
#include <chrono>

// Picks a command from a main window's menu bar as a user does: a click on the menu's title opens
// it, a click on the item activates it. Titles and items are given with their '&' as the menus
// show them, without a shortcut. False when the menu or the item is not there or not enabled.
inline bool PickMenuItem(QMainWindow& window, const QString& menuTitle, const QString& itemText) {
    QMenuBar* bar = window.menuBar();
    QAction* title = nullptr;
    for (QAction* action : bar->actions()) {
        if (action->text() == menuTitle) {
            title = action;
        }
    }
    if (title == nullptr || title->menu() == nullptr) {
        return false;
    }
    QMenu* menu = title->menu();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(title).center());
    if (!WaitWithEvents([menu] { return menu->isVisible(); }, std::chrono::seconds(5))) {
        return false;
    }
    for (QAction* item : menu->actions()) {
        if (item->text() == itemText) {
            if (!item->isEnabled()) {
                menu->close();
                return false;
            }
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
            return true;
        }
    }
    menu->close();
    return false;
}
