#include "OnlineMenus.h"

#include "MainFrame.h"
#include "OnlineCommands.h"
#include "ToolBarIcons.h"

#include <QAction>
#include <map>

namespace {

using Item = MenuItem;
namespace Cmd = OnlineCommand;
namespace Std = StandardCommand;

} // namespace

Item OptionsPopup(int communicationId) {
    return Item::Popup(QStringLiteral("&Options"),
                       {Item::Command(QStringLiteral("Co&mmunication..."), communicationId),
                        Item::Command(QStringLiteral("&Units..."), Cmd::Units),
                        Item::Command(QStringLiteral("&Font..."), Cmd::Font)});
}

Item HelpPopup(int manualId, const QString& aboutText) {
    return Item::Popup(QStringLiteral("&Help"), {Item::Command(QStringLiteral("&Open Manual..."), manualId),
                                                 Item::Separator(), Item::Command(aboutText, Std::AppAbout)});
}

std::vector<Item> ToolBarAndStatusBar() {
    return {Item::Command(QStringLiteral("&Toolbar"), Std::ViewToolBar),
            Item::Command(QStringLiteral("&Status Bar"), Std::ViewStatusBar)};
}

namespace {

// The menu text of the command in the menu, without its shortcut; empty when it has none.
QString FindMenuText(const std::vector<Item>& items, int id) {
    for (const Item& item : items) {
        if (item.id == id && !item.separator) {
            return item.text.section(u'\t', 0, 0);
        }
        if (const QString text = FindMenuText(item.items, id); !text.isEmpty()) {
            return text;
        }
    }
    return {};
}

} // namespace

void LabelToolBarButtons(MainFrame& frame, const MenuResource& menu, const ToolBarResource& toolBar,
                         const AxisButtonIds& axisIds, const ToolBarIconIds& programIcons) {
    const std::map<int, QString> axisButtons = {{axisIds.leftFromZero, QStringLiteral("Left from 0")},
                                                {axisIds.leftMinToMax, QStringLiteral("Left min-max")},
                                                {axisIds.rightFromZero, QStringLiteral("Right from 0")},
                                                {axisIds.rightMinToMax, QStringLiteral("Right min-max")}};
    for (const int id : toolBar) {
        if (id == 0) {
            continue;
        }
        const auto axis = axisButtons.find(id);
        const QString text = axis != axisButtons.end() ? axis->second : FindMenuText(menu, id);
        if (!text.isEmpty()) {
            frame.CommandAction(id)->setText(text);
        }
    }
    ShowToolBarIcons(frame, toolBar, programIcons);
}

Item FilePopup(bool windowOpen) {
    std::vector<Item> items = {Item::Command(QStringLiteral("&New\tCtrl+N"), Std::FileNew),
                               Item::Command(QStringLiteral("&Open...\tCtrl+O"), Std::FileOpen)};
    if (windowOpen) {
        items.push_back(Item::Command(QStringLiteral("&Close"), Std::FileClose));
        items.push_back(Item::Separator());
        items.push_back(Item::Command(QStringLiteral("&Print...\tCtrl+P"), Std::FilePrint));
        items.push_back(Item::Command(QStringLiteral("Print Pre&view"), Std::FilePrintPreview));
    } else {
        items.push_back(Item::Separator());
    }
    items.push_back(Item::Command(QStringLiteral("P&rint Setup..."), Std::FilePrintSetup));
    items.push_back(Item::Separator());
    items.push_back(Item::Command(QStringLiteral("E&xit"), Std::AppExit));
    return Item::Popup(QStringLiteral("&File"), std::move(items));
}

std::vector<Item> WindowArrangeItems() {
    return {Item::Command(QStringLiteral("&Cascade"), Std::WindowCascade),
            Item::Command(QStringLiteral("&Tile"), Std::WindowTileHorizontal),
            Item::Command(QStringLiteral("&Arrange Icons"), Std::WindowArrange)};
}

void AddStandardAccelerators(MainFrame& frame) {
    const struct {
        int id;
        QKeySequence key;
    } accelerators[] = {
        {Std::FileNew, QKeySequence(Qt::CTRL | Qt::Key_N)},
        {Std::FileOpen, QKeySequence(Qt::CTRL | Qt::Key_O)},
        {Std::FileSave, QKeySequence(Qt::CTRL | Qt::Key_S)},
        {Std::FilePrint, QKeySequence(Qt::CTRL | Qt::Key_P)},
        {Std::EditUndo, QKeySequence(Qt::CTRL | Qt::Key_Z)},
        {Std::EditUndo, QKeySequence(Qt::ALT | Qt::Key_Backspace)},
        {Std::EditCut, QKeySequence(Qt::CTRL | Qt::Key_X)},
        {Std::EditCut, QKeySequence(Qt::SHIFT | Qt::Key_Delete)},
        {Std::EditCopy, QKeySequence(Qt::CTRL | Qt::Key_C)},
        {Std::EditCopy, QKeySequence(Qt::CTRL | Qt::Key_Insert)},
        {Std::EditPaste, QKeySequence(Qt::CTRL | Qt::Key_V)},
        {Std::EditPaste, QKeySequence(Qt::SHIFT | Qt::Key_Insert)},
        {Std::NextPane, QKeySequence(Qt::Key_F6)},
        {Std::PreviousPane, QKeySequence(Qt::SHIFT | Qt::Key_F6)},
        {Std::ContextHelp, QKeySequence(Qt::SHIFT | Qt::Key_F1)},
        {Std::Help, QKeySequence(Qt::Key_F1)},
    };
    for (const auto& accelerator : accelerators) {
        frame.AddAccelerator(accelerator.id, accelerator.key);
    }
}

namespace {

Item OnlineHelpPopup() {
    return HelpPopup(Cmd::OpenManual, QStringLiteral("&About Online..."));
}

} // namespace

MenuResource OnlineMainMenu() {
    return {FilePopup(false), Item::Popup(QStringLiteral("&View"), ToolBarAndStatusBar()),
            OptionsPopup(Cmd::Communication), OnlineHelpPopup()};
}

MenuResource OnlineWindowMenu(int templateId) {
    std::vector<Item> view = ToolBarAndStatusBar();
    if (templateId == OnlineTemplate::Graphic) {
        view.push_back(Item::Separator());
        view.push_back(Item::Command(QStringLiteral("Zoom &In"), Cmd::ZoomIn));
        view.push_back(Item::Command(QStringLiteral("Zoom &Out"), Cmd::ZoomOut));
    }
    std::vector<Item> window = {Item::Command(QStringLiteral("New &Numeric Window"), Cmd::NewNumericWindow),
                                Item::Command(QStringLiteral("New &Graphic Window"), Cmd::NewGraphicWindow),
                                Item::Command(QStringLiteral("C&ursor Values"), Cmd::CursorValues),
                                Item::Command(QStringLiteral("&Alarm Status"), Cmd::AlarmStatus),
                                Item::Command(QStringLiteral("&Measurement Status"), Cmd::MeasurementStatus),
                                Item::Separator()};
    for (Item& item : WindowArrangeItems()) {
        window.push_back(std::move(item));
    }
    return {FilePopup(true),
            Item::Popup(QStringLiteral("&Edit"),
                        {Item::Command(QStringLiteral("&Window Properties..."), Cmd::WindowProperties),
                         Item::Command(QStringLiteral("User &Event..."), Cmd::UserEvent), Item::Separator(),
                         Item::Command(QStringLiteral("&Copy to Clipboard\tCtrl+C"), Std::EditCopy)}),
            Item::Popup(QStringLiteral("&View"), std::move(view)),
            Item::Popup(QStringLiteral("&Sequence"),
                        {Item::Command(QStringLiteral("&Settings..."), Cmd::SequenceSettings),
                         Item::Separator(), Item::Command(QStringLiteral("S&tart..."), Cmd::StartSequence),
                         Item::Command(QStringLiteral("&Pause"), Cmd::PauseSequence),
                         Item::Command(QStringLiteral("St&op"), Cmd::StopSequence)}),
            OptionsPopup(Cmd::Communication),
            Item::Popup(QStringLiteral("&Window"), std::move(window)),
            OnlineHelpPopup()};
}

ToolBarResource OnlineToolBar() {
    return {Std::FileNew,
            Std::FileOpen,
            0,
            Std::EditCopy,
            0,
            Std::FilePrint,
            0,
            Cmd::SequenceSettings,
            0,
            Cmd::StartSequence,
            Cmd::PauseSequence,
            Cmd::StopSequence,
            0,
            Cmd::LeftAxisFromZero,
            Cmd::LeftAxisMinToMax,
            0,
            Cmd::RightAxisFromZero,
            Cmd::RightAxisMinToMax,
            0,
            Cmd::ZoomIn,
            Cmd::ZoomOut,
            0,
            Cmd::WindowProperties,
            0,
            Cmd::CursorValues,
            Cmd::AlarmStatus,
            0,
            Std::AppAbout};
}

void LoadOnlineResources(MainFrame& frame) {
    frame.AddMenuResource(OnlineTemplate::MainMenu, OnlineMainMenu());
    for (const int id : {OnlineTemplate::Graphic, OnlineTemplate::Numeric, OnlineTemplate::Alarms,
                         OnlineTemplate::Status, OnlineTemplate::CursorValues}) {
        frame.AddMenuResource(id, OnlineWindowMenu(id));
    }
    LabelToolBarButtons(frame, OnlineWindowMenu(OnlineTemplate::Graphic), OnlineToolBar());
    frame.LoadToolBar(OnlineToolBar());
    AddStandardAccelerators(frame);
    frame.LoadMenu(OnlineTemplate::MainMenu);
}
