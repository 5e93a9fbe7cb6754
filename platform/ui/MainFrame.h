#pragma once

#include "CommandTarget.h"
#include "MenuResource.h"

#include <QKeySequence>
#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <map>
#include <vector>

class ChildFrame;
class QAction;
class QMdiArea;
class QMenu;
class QTimer;
class QToolBar;

// The main window of an MDI program: the MDI area with the child frames, a menu bar, a toolbar and
// a status bar. Menus are given as resources by id; while a child frame is active the menu of its
// template id is shown (when one is registered), otherwise the main frame's own menu.
//
// Every command id has one action, shared by menus, toolbar and shortcuts. Triggering it
// dispatches the command through the application; UpdateCommandUi applies the update rules to
// every action (also done before a menu opens and periodically for the toolbar).
//
// The frame handles the Window menu (cascade, tile, arrange) and the toolbar and status-bar
// toggles itself.
class MainFrame : public QMainWindow, public CommandTarget {
public:
    MainFrame();
    ~MainFrame() override;

    QMdiArea* MdiArea() const { return mdiArea_; }
    ChildFrame* ActiveChildFrame() const;
    std::vector<ChildFrame*> ChildFrames() const;

    void AddMenuResource(int menuId, MenuResource menu);
    // Shows the menu of the id now and whenever no child frame with a menu of its own is active.
    void LoadMenu(int menuId);
    int CurrentMenuId() const { return currentMenuId_; }
    void LoadToolBar(const ToolBarResource& buttons);
    QToolBar* ToolBar() const { return toolBar_; }
    void AddAccelerator(int id, const QKeySequence& key);

    QAction* CommandAction(int id);
    // The route of a command: the active child's view, the child frame, its document, this frame
    // and the application.
    std::vector<CommandTarget*> CommandRoute() const;
    bool DispatchCommand(int id);
    void UpdateCommandUi();

    void SetStatusText(const QString& text);

    // The program's name. The caption shows it, followed by the title of the active window's
    // document when that has one.
    void SetProgramTitle(const QString& title);
    // Brings the caption up to date; done also when a window is activated, when a document's
    // title changes and periodically.
    void UpdateFrameTitle();

protected:
    // Asked when the window is to close; false keeps it open.
    virtual bool OnClose() { return true; }
    void closeEvent(QCloseEvent* event) override;

private:
    void OnSubWindowActivated();
    void ShowMenu(int menuId);
    // The menu bar's entries of the menu: its popups, made now, and its commands.
    QList<QAction*> MakeMenuBarEntries(const MenuResource& menu);
    // Gives the commands of the items the texts these items name them by.
    void LabelCommands(const std::vector<MenuItem>& items);
    void AddMenuItems(QMenu* menu, const std::vector<MenuItem>& items);
    // The open windows at the end of the Window menu, numbered, the active one checked.
    void ListWindows(QMenu* menu);
    void ArrangeIcons();

    QMdiArea* mdiArea_;
    QToolBar* toolBar_;
    QTimer* updateTimer_;
    std::map<int, MenuResource> menus_;
    std::map<int, QAction*> actions_;
    std::map<int, QString> commandTexts_;
    int frameMenuId_ = 0;
    int currentMenuId_ = 0;
    QString programTitle_;
    QPointer<ChildFrame> lastActive_;
    // The menu bar's entries of each menu shown so far, by menu id.
    std::map<int, QList<QAction*>> menuBarEntries_;
};
