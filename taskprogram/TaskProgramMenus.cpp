/*
 * Builds the menus and toolbar the task programs share out of MenuItem pieces, names and decorates
 * the toolbar buttons, and loads it all into a MainFrame. Each popup is a fixed list of shared
 * commands with the items a program passes in moved into a set place. LoadTaskProgramResources is
 * the entry point: it registers menu 128 and each window template's menu, labels the toolbar's
 * actions from the graphic template's menu, loads the toolbar, adds the standard accelerators and
 * then the program's own, and finally shows menu 128. Toolbar ids of 0 are separator slots and are
 * skipped wherever actions are touched.
 */
#include "TaskProgramMenus.h"

#include "MainFrame.h"
#include "TaskProgramCommands.h"
#include "ToolBarIcons.h"

#include <QAction>
#include <map>

namespace {

using Item = MenuItem;
namespace Cmd = TaskProgramCommand;
namespace Std = StandardCommand;

} // namespace

// The communication command's id is passed in because the programs number it differently; Units
// and Font use the shared ids.
Item OptionsPopup(int communicationId) {
    return Item::Popup(QStringLiteral("&Options"),
                       {Item::Command(QStringLiteral("Co&mmunication..."), communicationId),
                        Item::Command(QStringLiteral("&Units..."), Cmd::Units),
                        Item::Command(QStringLiteral("&Font..."), Cmd::Font)});
}

// The About text is passed in so that each program can name itself; a separator keeps it apart
// from Open Manual.
Item HelpPopup(int manualId, const QString& aboutText) {
    return Item::Popup(QStringLiteral("&Help"), {Item::Command(QStringLiteral("&Open Manual..."), manualId),
                                                 Item::Separator(), Item::Command(aboutText, Std::AppAbout)});
}

// Returned by value, so each caller gets its own items to move into a popup.
std::vector<Item> ToolBarAndStatusBar() {
    return {Item::Command(QStringLiteral("&Toolbar"), Std::ViewToolBar),
            Item::Command(QStringLiteral("&Status Bar"), Std::ViewStatusBar)};
}

namespace {

// The menu text of the command in the menu, without its shortcut; empty when it has none.
QString FindMenuText(const std::vector<Item>& items, int id) {
    // Searches depth-first: each item is checked before its submenu, so the first match in menu
    // order wins.
    for (const Item& item : items) {
        // A separator never matches, even when its id equals the one searched for.
        if (item.id == id && !item.separator) {
            // Drops the shortcut after the tab: "&New\tCtrl+N" gives "&New". The mnemonic
            // ampersand is kept.
            return item.text.section(u'\t', 0, 0);
        }
        // An empty result from a submenu means not found there. A command whose menu text is empty
        // is therefore treated as missing too.
        if (const QString text = FindMenuText(item.items, id); !text.isEmpty()) {
            return text;
        }
    }
    return {};
}

} // namespace

void LabelToolBarButtons(MainFrame& frame, const MenuResource& menu, const ToolBarResource& toolBar,
                         const AxisButtonIds& axisIds, const ToolBarIconIds& programIcons) {
    // The axis buttons have no menu entry, so they get these short texts. If two of the given ids
    // are equal, the map keeps only the first pair.
    const std::map<int, QString> axisButtons = {{axisIds.leftFromZero, QStringLiteral("Left from 0")},
                                                {axisIds.leftMinToMax, QStringLiteral("Left min-max")},
                                                {axisIds.rightFromZero, QStringLiteral("Right from 0")},
                                                {axisIds.rightMinToMax, QStringLiteral("Right min-max")}};
    for (const int id : toolBar) {
        // 0 marks a separator slot in the toolbar, which has no action.
        if (id == 0) {
            continue;
        }
        const auto axis = axisButtons.find(id);
        // The axis table is checked first, so an axis id gets its short text even if the menu also
        // holds that id.
        const QString text = axis != axisButtons.end() ? axis->second : FindMenuText(menu, id);
        // An id with neither an axis text nor a menu entry keeps whatever text its action already
        // has.
        if (!text.isEmpty()) {
            frame.CommandAction(id)->setText(text);
        }
    }
    // Pictures come after the texts, for the same ids, with the program's own pictures taking
    // precedence.
    ShowToolBarIcons(frame, toolBar, programIcons);
}

// With a window open: New, Open, Close, separator, Print, Print Preview, Print Setup, separator,
// Exit. Without one: New, Open, separator, Print Setup, separator, Exit.
Item FilePopup(bool windowOpen) {
    // The text after the tab only displays the shortcut; the keys themselves are bound by
    // AddStandardAccelerators.
    std::vector<Item> items = {Item::Command(QStringLiteral("&New\tCtrl+N"), Std::FileNew),
                               Item::Command(QStringLiteral("&Open...\tCtrl+O"), Std::FileOpen)};
    if (windowOpen) {
        items.push_back(Item::Command(QStringLiteral("&Close"), Std::FileClose));
        items.push_back(Item::Separator());
        items.push_back(Item::Command(QStringLiteral("&Print...\tCtrl+P"), Std::FilePrint));
        items.push_back(Item::Command(QStringLiteral("Print Pre&view"), Std::FilePrintPreview));
    } else {
        // With no window open there is no Close or Print entry, so only the separator comes before
        // Print Setup.
        items.push_back(Item::Separator());
    }
    items.push_back(Item::Command(QStringLiteral("P&rint Setup..."), Std::FilePrintSetup));
    items.push_back(Item::Separator());
    items.push_back(Item::Command(QStringLiteral("E&xit"), Std::AppExit));
    return Item::Popup(QStringLiteral("&File"), std::move(items));
}

// "Tile" issues the horizontal tiling command.
std::vector<Item> WindowArrangeItems() {
    return {Item::Command(QStringLiteral("&Cascade"), Std::WindowCascade),
            Item::Command(QStringLiteral("&Tile"), Std::WindowTileHorizontal),
            Item::Command(QStringLiteral("&Arrange Icons"), Std::WindowArrange)};
}

// Each row binds one key to one command. Undo, Cut, Copy and Paste appear twice so that both their
// keys work.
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
    // Each pair is added on its own, so a command with two rows gets both keys.
    for (const auto& accelerator : accelerators) {
        frame.AddAccelerator(accelerator.id, accelerator.key);
    }
}

// Without zoom ids the View menu holds only Toolbar and Status Bar; with them, a separator and the
// two zoom commands follow.
Item WindowViewPopup(std::optional<ZoomIds> zoom) {
    std::vector<Item> view = ToolBarAndStatusBar();
    if (zoom) {
        view.push_back(Item::Separator());
        view.push_back(Item::Command(QStringLiteral("Zoom &In"), zoom->in));
        view.push_back(Item::Command(QStringLiteral("Zoom &Out"), zoom->out));
    }
    return Item::Popup(QStringLiteral("&View"), std::move(view));
}

// The program's items are moved in, in their given order, between Window Properties and the
// separator before Copy to Clipboard.
Item WindowEditPopup(std::vector<Item> programItems) {
    std::vector<Item> items = {
        Item::Command(QStringLiteral("&Window Properties..."), WindowCommand::WindowProperties)};
    for (Item& item : programItems) {
        items.push_back(std::move(item));
    }
    items.push_back(Item::Separator());
    items.push_back(Item::Command(QStringLiteral("&Copy to Clipboard\tCtrl+C"), Std::EditCopy));
    return Item::Popup(QStringLiteral("&Edit"), std::move(items));
}

// The program's items follow Stop directly, with no separator in between.
Item SequencePopup(std::vector<Item> programItems) {
    std::vector<Item> items = {Item::Command(QStringLiteral("&Settings..."), Cmd::SequenceSettings),
                               Item::Separator(),
                               Item::Command(QStringLiteral("S&tart..."), Cmd::StartSequence),
                               Item::Command(QStringLiteral("&Pause"), Cmd::PauseSequence),
                               Item::Command(QStringLiteral("St&op"), Cmd::StopSequence)};
    for (Item& item : programItems) {
        items.push_back(std::move(item));
    }
    return Item::Popup(QStringLiteral("&Sequence"), std::move(items));
}

// The program's items go between Cursor Values and the separator that precedes the arrange
// commands.
Item WindowPopup(std::vector<Item> programItems) {
    std::vector<Item> items = {Item::Command(QStringLiteral("New &Numeric Window"), Cmd::NewNumericWindow),
                               Item::Command(QStringLiteral("New &Graphic Window"), Cmd::NewGraphicWindow),
                               Item::Command(QStringLiteral("C&ursor Values"), Cmd::CursorValues)};
    for (Item& item : programItems) {
        items.push_back(std::move(item));
    }
    items.push_back(Item::Separator());
    // The temporary vector lives until the loop ends, so moving its items out is allowed.
    for (Item& item : WindowArrangeItems()) {
        items.push_back(std::move(item));
    }
    return Item::Popup(QStringLiteral("&Window"), std::move(items));
}

// The File popup is built for no open window, followed by View (Toolbar and Status Bar only),
// Options and the program's Help popup, in that order.
MenuResource TaskProgramMainMenu(int communicationId, Item help) {
    return {FilePopup(false), Item::Popup(QStringLiteral("&View"), ToolBarAndStatusBar()),
            OptionsPopup(communicationId), std::move(help)};
}

// 0 entries are separators. The Zoom In id is passed in because programs number it differently,
// while Zoom Out is shared. For example, windowButtons {CursorValues, AlarmStatus} makes the list
// end with WindowProperties, 0, CursorValues, AlarmStatus, 0, AppAbout.
ToolBarResource TaskProgramToolBar(int zoomIn, const std::vector<int>& windowButtons) {
    ToolBarResource toolBar = {Std::FileNew,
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
                               WindowCommand::LeftAxisFromZero,
                               WindowCommand::LeftAxisMinToMax,
                               0,
                               WindowCommand::RightAxisFromZero,
                               WindowCommand::RightAxisMinToMax,
                               0,
                               zoomIn,
                               WindowCommand::ZoomOut,
                               0,
                               WindowCommand::WindowProperties,
                               0};
    // The program's window buttons come directly after the separator that follows Window
    // Properties.
    toolBar.insert(toolBar.end(), windowButtons.begin(), windowButtons.end());
    toolBar.push_back(0);
    toolBar.push_back(Std::AppAbout);
    return toolBar;
}

void LoadTaskProgramResources(MainFrame& frame, const TaskProgramMenus& menus,
                              const std::vector<std::pair<int, QKeySequence>>& programAccelerators) {
    // The main menu is registered under the shared template id 128.
    frame.AddMenuResource(TaskProgramTemplate::MainMenu, menus.mainMenu);
    // windowMenu is called once for each template, and again for the graphic template when the
    // buttons are labelled.
    for (const int id : menus.windowTemplates) {
        frame.AddMenuResource(id, menus.windowMenu(id));
    }
    // The buttons are named from the graphic window's menu, with the default axis ids and no
    // program pictures, so only the shared picture table applies.
    LabelToolBarButtons(frame, menus.windowMenu(TaskProgramTemplate::Graphic), menus.toolBar);
    // Labelling happens first, so the actions already carry their texts and pictures when the
    // toolbar is loaded.
    frame.LoadToolBar(menus.toolBar);
    AddStandardAccelerators(frame);
    // The program's keys are added after the standard ones.
    for (const auto& [id, key] : programAccelerators) {
        frame.AddAccelerator(id, key);
    }
    // Menu 128 is shown only after every menu, the toolbar and the keys have been added.
    frame.LoadMenu(TaskProgramTemplate::MainMenu);
}
