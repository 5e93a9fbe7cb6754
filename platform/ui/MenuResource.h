#pragma once

#include <QString>
#include <vector>

// One entry of a menu resource: a command (text and id), a popup with its own entries, or a
// separator. A command's text may name its shortcut after a tab ("&New\tCtrl+N").
struct MenuItem {
    QString text;
    int id = 0;
    std::vector<MenuItem> items;
    bool separator = false;

    static MenuItem Command(const QString& text, int id) { return MenuItem{text, id, {}, false}; }
    static MenuItem Popup(const QString& text, std::vector<MenuItem> items) {
        return MenuItem{text, 0, std::move(items), false};
    }
    static MenuItem Separator() { return MenuItem{{}, 0, {}, true}; }
};

// A menu bar: its popups in order.
using MenuResource = std::vector<MenuItem>;

// A toolbar: command ids in order, 0 for a separator.
using ToolBarResource = std::vector<int>;
