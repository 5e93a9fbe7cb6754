/*
 * Runs the MDI main window. It keeps one QAction per command id, made on first use by
 * CommandAction, and shares those actions among the menu bar, the toolbar and the shortcuts. A
 * triggered action sends its id through the application, or without one along CommandRoute: active
 * view, its frame, the frame's document, this frame, then the application. A 250 ms timer and each
 * popup's aboutToShow ask that same route to refresh every action's enabled, checked and text
 * state. When the active MDI window changes, OnSubWindowActivated tells the views, shows the menu
 * of the window's template or the frame's own menu, and rebuilds the caption.
 */
#include "MainFrame.h"

#include "Application.h"
#include "ChildFrame.h"
#include "DocTemplate.h"
#include "Document.h"
#include "StandardCommands.h"
#include "StringTable.h"
#include "View.h"
#include "WindowArrangement.h"

#include <QAction>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <algorithm>

namespace {

// The part of a menu text before the tab, and the shortcut named after it.
QString MenuLabel(const QString& text) {
    // For "&Open\tCtrl+O", the label is "&Open" and the shortcut is "Ctrl+O", read as portable
    // text; a text without a tab gives an empty sequence, and so no shortcut.
    return text.section(u'\t', 0, 0);
}

QKeySequence MenuShortcut(const QString& text) {
    const QString key = text.section(u'\t', 1, 1);
    return key.isEmpty() ? QKeySequence() : QKeySequence::fromString(key, QKeySequence::PortableText);
}

} // namespace

MainFrame::MainFrame()
    : mdiArea_(new QMdiArea(this)), toolBar_(addToolBar(QStringLiteral("Toolbar"))),
      updateTimer_(new QTimer(this)) {
    setCentralWidget(mdiArea_);
    // The toolbar stays hidden until LoadToolBar fills it, and statusBar() here makes the status
    // bar exist from the start.
    toolBar_->hide();
    statusBar();
    connect(mdiArea_, &QMdiArea::subWindowActivated, this, [this] { OnSubWindowActivated(); });
    // The refresh runs only while the window is visible.
    connect(updateTimer_, &QTimer::timeout, this, [this] {
        if (isVisible()) {
            UpdateCommandUi();
            UpdateFrameTitle();
        }
    });
    updateTimer_->start(250);

    AddCommand(StandardCommand::WindowCascade, [this] { CascadeSubWindows(*mdiArea_); });
    AddCommand(StandardCommand::WindowTileHorizontal, [this] { TileSubWindows(*mdiArea_); });
    AddCommand(StandardCommand::WindowTileVertical, [this] { TileSubWindows(*mdiArea_); });
    AddCommand(StandardCommand::WindowArrange, [this] { ArrangeIcons(); });
    AddCommand(StandardCommand::ViewToolBar, [this] { toolBar_->setVisible(!toolBar_->isVisible()); });
    AddUpdateRule(StandardCommand::ViewToolBar, [this](CommandState& state) {
        state.Enable();
        state.SetCheck(toolBar_->isVisible());
    });
    AddCommand(StandardCommand::ViewStatusBar,
               [this] { statusBar()->setVisible(!statusBar()->isVisible()); });
    AddUpdateRule(StandardCommand::ViewStatusBar, [this](CommandState& state) {
        state.Enable();
        state.SetCheck(statusBar()->isVisible());
    });
}

MainFrame::~MainFrame() {
    // Qt's base destructor hides and deletes the child windows after this frame's members are
    // gone, and the MDI area reports each activation change on the way: stop listening first.
    disconnect(mdiArea_, nullptr, this, nullptr);
    updateTimer_->stop();
    // The application's main window is cleared only when it is still this frame.
    if (Application* app = Application::Instance(); app != nullptr && app->GetMainFrame() == this) {
        app->SetMainWindow(nullptr, nullptr);
    }
}

ChildFrame* MainFrame::ActiveChildFrame() const {
    // The result is null when no window is active or the active one is not a ChildFrame.
    return dynamic_cast<ChildFrame*>(mdiArea_->currentSubWindow());
}

std::vector<ChildFrame*> MainFrame::ChildFrames() const {
    std::vector<ChildFrame*> frames;
    // Creation order keeps each window's number in the Window menu list stable when activation
    // changes.
    for (QMdiSubWindow* window : mdiArea_->subWindowList(QMdiArea::CreationOrder)) {
        if (auto* frame = dynamic_cast<ChildFrame*>(window)) {
            frames.push_back(frame);
        }
    }
    return frames;
}

void MainFrame::AddMenuResource(int menuId, MenuResource menu) {
    menus_[menuId] = std::move(menu);
    // A menu given anew is made anew; the old popups go once no event is handled in them.
    if (const auto built = menuBarEntries_.find(menuId); built != menuBarEntries_.end()) {
        const QList<QAction*> entries = built->second;
        menuBarEntries_.erase(built);
        // When this menu is on show, ShowMenu builds and swaps in its new entries before the old
        // popups are scheduled for deletion, so the bar never holds a deleted popup.
        if (currentMenuId_ == menuId) {
            ShowMenu(menuId);
        }
        for (QAction* entry : entries) {
            if (QMenu* popup = entry->menu()) {
                popup->deleteLater();
            }
        }
    }
}

void MainFrame::LoadMenu(int menuId) {
    frameMenuId_ = menuId;
    // OnSubWindowActivated already falls back to frameMenuId_ when the active window's template
    // has no menu of its own.
    OnSubWindowActivated();
    if (currentMenuId_ != menuId && ActiveChildFrame() == nullptr) {
        ShowMenu(menuId);
    }
}

void MainFrame::ShowMenu(int menuId) {
    const auto found = menus_.find(menuId);
    if (found == menus_.end()) {
        return;
    }
    // The menu bar's menus are made once per menu and then only swapped: a command picked from a
    // menu may switch the menu bar (by activating another window) while that menu still handles
    // the pick, so no menu may go away here.
    auto entries = menuBarEntries_.find(menuId);
    if (entries == menuBarEntries_.end()) {
        entries = menuBarEntries_.emplace(menuId, MakeMenuBarEntries(found->second)).first;
    } else {
        // The actions are shared by id, and another menu resource or an update rule may have
        // relabeled them, so a reused menu sets its own texts again.
        LabelCommands(found->second);
    }
    QMenuBar* bar = menuBar();
    // removeAction only takes the entries off the bar; the actions and popups stay alive for the
    // next swap.
    for (QAction* action : bar->actions()) {
        bar->removeAction(action);
    }
    bar->addActions(entries->second);
    currentMenuId_ = menuId;
}

QList<QAction*> MainFrame::MakeMenuBarEntries(const MenuResource& menu) {
    QList<QAction*> entries;
    for (const MenuItem& item : menu) {
        if (item.separator) {
            continue;
        }
        // A top-level item with an id is a command placed on the bar itself; an item with id 0 is
        // a popup, parented to the menu bar so that it outlives swaps.
        if (item.id != 0) {
            entries.append(CommandAction(item.id));
            continue;
        }
        auto* popup = new QMenu(item.text, menuBar());
        AddMenuItems(popup, item.items);
        entries.append(popup->menuAction());
    }
    return entries;
}

void MainFrame::LabelCommands(const std::vector<MenuItem>& items) {
    for (const MenuItem& item : items) {
        if (item.id != 0 && !item.separator) {
            commandTexts_[item.id] = item.text;
            CommandAction(item.id)->setText(MenuLabel(item.text));
        }
        LabelCommands(item.items);
    }
}

void MainFrame::AddMenuItems(QMenu* menu, const std::vector<MenuItem>& items) {
    // Every popup refreshes the command states just before it opens.
    connect(menu, &QMenu::aboutToShow, this, [this] { UpdateCommandUi(); });
    // A popup that holds WindowCascade is taken as the Window menu and gets the list of open
    // windows added each time it opens.
    if (std::any_of(items.begin(), items.end(),
                    [](const MenuItem& item) { return item.id == StandardCommand::WindowCascade; })) {
        connect(menu, &QMenu::aboutToShow, this, [this, menu] { ListWindows(menu); });
    }
    for (const MenuItem& item : items) {
        if (item.separator) {
            menu->addSeparator();
        } else if (item.id == 0) {
            AddMenuItems(menu->addMenu(item.text), item.items);
        } else {
            commandTexts_[item.id] = item.text;
            QAction* action = CommandAction(item.id);
            action->setText(MenuLabel(item.text));
            // The action is also added to the main window in CommandAction, so this shortcut works
            // without the menu being open.
            if (const QKeySequence key = MenuShortcut(item.text); !key.isEmpty()) {
                AddAccelerator(item.id, key);
            }
            menu->addAction(action);
        }
    }
}

void MainFrame::ListWindows(QMenu* menu) {
    // The window entries carry this dynamic property, so each opening removes the previous list
    // but none of the menu's own commands.
    static const char* const WindowEntry = "windowListEntry";
    for (QAction* action : menu->actions()) {
        if (action->property(WindowEntry).toBool()) {
            menu->removeAction(action);
            action->deleteLater();
        }
    }
    const std::vector<ChildFrame*> frames = ChildFrames();
    const ChildFrame* active = ActiveChildFrame();
    for (std::size_t i = 0; i < frames.size(); ++i) {
        ChildFrame* frame = frames[i];
        // Only the first window brings a separator, which is tagged so that it goes with the list;
        // with no windows, nothing is added.
        QAction* action = i == 0 ? menu->addSeparator() : nullptr;
        if (action != nullptr) {
            action->setProperty(WindowEntry, true);
        }
        // Windows 1 to 9 get the mnemonics &1 to &9; the tenth is shown as "10 " without one.
        const QString number = i < 9 ? QStringLiteral("&%1 ").arg(i + 1) : QStringLiteral("%1 ").arg(i + 1);
        action = menu->addAction(number + frame->windowTitle());
        action->setProperty(WindowEntry, true);
        action->setCheckable(true);
        action->setChecked(frame == active);
        // The frame is the connection's context, so the entry's connection ends when the frame is
        // deleted.
        connect(action, &QAction::triggered, frame, [frame] { frame->ActivateFrame(); });
    }
}

void MainFrame::LoadToolBar(const ToolBarResource& buttons) {
    toolBar_->clear();
    for (const int id : buttons) {
        // An id of 0 in a toolbar resource stands for a separator.
        if (id == 0) {
            toolBar_->addSeparator();
        } else {
            toolBar_->addAction(CommandAction(id));
        }
    }
    toolBar_->show();
}

void MainFrame::AddAccelerator(int id, const QKeySequence& key) {
    QAction* action = CommandAction(id);
    QList<QKeySequence> keys = action->shortcuts();
    // A key given by several menus for one command is added only once.
    if (!keys.contains(key)) {
        keys.append(key);
        action->setShortcuts(keys);
    }
}

QAction* MainFrame::CommandAction(int id) {
    // Each id has a single action, shared by every menu and the toolbar. Its text comes from the
    // menu text if one is known yet, else from the id number.
    if (const auto found = actions_.find(id); found != actions_.end()) {
        return found->second;
    }
    auto* action = new QAction(this);
    action->setData(id);
    const auto text = commandTexts_.find(id);
    action->setText(text != commandTexts_.end() ? MenuLabel(text->second) : QString::number(id));
    // The program's string of a command id holds its status-bar text and, after a line break, its
    // tool tip.
    if (const QString prompt = LoadProgramString(id); !prompt.isEmpty()) {
        action->setStatusTip(prompt.section(u'\n', 0, 0));
        action->setToolTip(prompt.section(u'\n', 1, 1));
    }
    // The application's dispatch is used when there is one; otherwise this frame walks its own
    // route.
    connect(action, &QAction::triggered, this, [this, id] {
        if (Application* app = Application::Instance()) {
            app->DispatchCommand(id);
        } else {
            DispatchCommand(id);
        }
    });
    addAction(action);
    actions_[id] = action;
    const std::vector<CommandTarget*> route = CommandRoute();
    // A new action starts with the state the current route reports, without waiting for the next
    // timer tick.
    action->setEnabled(QueryCommandState(route, id).IsEnabled());
    return action;
}

std::vector<CommandTarget*> MainFrame::CommandRoute() const {
    std::vector<CommandTarget*> route;
    if (ChildFrame* frame = ActiveChildFrame()) {
        if (View* view = frame->GetActiveView()) {
            route.push_back(view);
        }
        route.push_back(frame);
        if (Document* document = frame->GetActiveDocument()) {
            route.push_back(document);
        }
    }
    // RouteCommand and QueryCommandState get the targets in this order, from the active view out
    // to the application.
    route.push_back(const_cast<MainFrame*>(this));
    if (Application* app = Application::Instance()) {
        route.push_back(app);
    }
    return route;
}

bool MainFrame::DispatchCommand(int id) {
    const std::vector<CommandTarget*> route = CommandRoute();
    return RouteCommand(route, id);
}

void MainFrame::UpdateCommandUi() {
    const std::vector<CommandTarget*> route = CommandRoute();
    for (const auto& [id, action] : actions_) {
        const CommandState state = QueryCommandState(route, id);
        action->setEnabled(state.IsEnabled());
        // Only an action whose state was checked at some point becomes checkable, and it then
        // stays checkable, so a later unchecked state clears the mark.
        if (state.IsChecked() || action->isCheckable()) {
            action->setCheckable(true);
            action->setChecked(state.IsChecked());
        }
        // A text set by an update rule replaces the label, and anything after its tab is dropped.
        if (state.HasText()) {
            action->setText(MenuLabel(state.Text()));
        }
    }
}

void MainFrame::SetStatusText(const QString& text) {
    statusBar()->showMessage(text);
}

void MainFrame::SetProgramTitle(const QString& title) {
    programTitle_ = title;
    UpdateFrameTitle();
}

void MainFrame::UpdateFrameTitle() {
    ChildFrame* active = ActiveChildFrame();
    if (active != nullptr && active->isMaximized()) {
        return; // the MDI area shows the maximized window's title in the caption itself
    }
    // With a program title of "Editor" and a document titled "Notes", the caption is "Editor -
    // Notes"; a document with an empty title adds nothing.
    QString title = programTitle_;
    if (const Document* document = active != nullptr ? active->GetActiveDocument() : nullptr;
        document != nullptr && !document->Title().isEmpty()) {
        title += QStringLiteral(" - ") + document->Title();
    }
    // The caption is set only when it differs, since the timer calls this every 250 ms.
    if (windowTitle() != title) {
        setWindowTitle(title);
    }
}

void MainFrame::closeEvent(QCloseEvent* event) {
    // When OnClose refuses, the window stays open and the documents are not touched.
    if (!OnClose()) {
        event->ignore();
        return;
    }
    if (Application* app = Application::Instance()) {
        app->CloseAllDocuments(false);
    }
    event->accept();
}

void MainFrame::OnSubWindowActivated() {
    ChildFrame* active = ActiveChildFrame();
    // Views are told only on a real change: the old active view gets false before the new one gets
    // true.
    if (active != lastActive_) {
        if (lastActive_ != nullptr && lastActive_->GetActiveView() != nullptr) {
            lastActive_->GetActiveView()->OnActivateView(false);
        }
        lastActive_ = active;
        if (active != nullptr && active->GetActiveView() != nullptr) {
            active->GetActiveView()->OnActivateView(true);
        }
    }
    // The active window's template resource id is used as its menu only when a menu is registered
    // under that id; otherwise the frame's own menu is shown.
    int menuId = frameMenuId_;
    if (active != nullptr && active->Template() != nullptr &&
        menus_.count(active->Template()->ResourceId()) != 0) {
        menuId = active->Template()->ResourceId();
    }
    if (menuId != currentMenuId_) {
        ShowMenu(menuId);
    }
    UpdateFrameTitle();
}

// Lines the minimized windows up along the bottom of the MDI viewport, from left to right, and
// leaves the others where they are; for two minimized windows 160 x 30 in a viewport 600 high,
// they go to (0, 570) and (160, 570).
void MainFrame::ArrangeIcons() {
    int x = 0;
    for (ChildFrame* frame : ChildFrames()) {
        if (frame->isMinimized()) {
            const QSize size = frame->size();
            frame->move(x, mdiArea_->viewport()->height() - size.height());
            x += size.width();
        }
    }
}
