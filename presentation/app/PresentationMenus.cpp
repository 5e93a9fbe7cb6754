/*
 * Builds the presentation program's menus and toolbar as data and hands them to the main frame.
 * PresentationMainMenu is the menu shown while no window is open, and PresentationWindowMenu
 * builds one menu per window template. That window menu drops the export, zoom and font entries
 * for the Cursor Values window. LoadPresentationResources registers every menu, names the toolbar
 * buttons, sets the scroll buttons' texts, and then loads the toolbar and accelerators. It shows
 * the main menu last, once everything it refers to is in place.
 */
#include "PresentationMenus.h"

#include "MainFrame.h"
#include "PresentationCommands.h"
#include "TaskProgramMenus.h"

#include <QAction>

namespace {

using Item = MenuItem;
namespace Cmd = PresentationCommand;
namespace Std = StandardCommand;

// Font follows Units only when asked for. The main menu asks for it, and a window menu asks only
// for a measurement window, so the Cursor Values window's Options holds Units alone.
Item PresentationOptionsPopup(bool withFont) {
    std::vector<Item> items = {Item::Command(QStringLiteral("&Units..."), Cmd::Units)};
    if (withFont) {
        items.push_back(Item::Command(QStringLiteral("&Font..."), Cmd::Font));
    }
    return Item::Popup(QStringLiteral("&Options"), std::move(items));
}

// The shared Help popup, given this program's manual command and its About text.
Item PresentationHelpPopup() {
    return HelpPopup(Cmd::OpenManual, QStringLiteral("&About Presentation..."));
}

} // namespace

MenuResource PresentationMainMenu() {
    return {Item::Popup(QStringLiteral("&File"),
                        {Item::Command(QStringLiteral("&Open...\tCtrl+O"), Std::FileOpen), Item::Separator(),
                         Item::Command(QStringLiteral("P&rint Setup..."), Std::FilePrintSetup),
                         Item::Separator(), Item::Command(QStringLiteral("E&xit"), Std::AppExit)}),
            Item::Popup(QStringLiteral("&View"), ToolBarAndStatusBar()), PresentationOptionsPopup(true),
            PresentationHelpPopup()};
}

MenuResource PresentationWindowMenu(int templateId) {
    // Every template except CursorValues counts as a measurement window; LoadPresentationResources
    // passes only 129, 132 and 133.
    const bool measurementWindow = templateId != PresentationTemplate::CursorValues;
    std::vector<Item> file = {Item::Command(QStringLiteral("&Open...\tCtrl+O"), Std::FileOpen),
                              Item::Command(QStringLiteral("&Close"), Std::FileClose), Item::Separator()};
    // Export Measurements brings its own separator, so the Cursor Values File menu runs Open,
    // Close, separator, Print.
    if (measurementWindow) {
        file.push_back(Item::Command(QStringLiteral("&Export Measurements..."), Cmd::ExportMeasurements));
        file.push_back(Item::Separator());
    }
    // The elements of an initializer list are const, so each item is copied out here and then
    // moved into the File list.
    for (Item item : {Item::Command(QStringLiteral("&Print...\tCtrl+P"), Std::FilePrint),
                      Item::Command(QStringLiteral("Print Pre&view"), Std::FilePrintPreview),
                      Item::Command(QStringLiteral("P&rint Setup..."), Std::FilePrintSetup),
                      Item::Separator(), Item::Command(QStringLiteral("E&xit"), Std::AppExit)}) {
        file.push_back(std::move(item));
    }
    // Only measurement windows pass zoom ids to the View popup; the Cursor Values window gets
    // nullopt. Every window menu gets the User Event entry in Edit.
    return {Item::Popup(QStringLiteral("&File"), std::move(file)),
            WindowEditPopup({Item::Command(QStringLiteral("User &Event..."), Cmd::UserEvent)}),
            WindowViewPopup(measurementWindow ? std::optional<ZoomIds>(ZoomIds{Cmd::ZoomIn, Cmd::ZoomOut})
                                              : std::nullopt),
            PresentationOptionsPopup(measurementWindow),
            WindowPopup({}),
            PresentationHelpPopup()};
}

ToolBarResource PresentationToolBar() {
    return {Std::FileOpen,
            0,
            Std::EditCopy,
            0,
            Std::FilePrint,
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
            Cmd::ScrollFirst,
            Cmd::ScrollBack,
            Cmd::ScrollForward,
            Cmd::ScrollLast,
            0,
            Cmd::CursorValues,
            0,
            Std::AppAbout};
}

void LoadPresentationResources(MainFrame& frame) {
    // The main menu is registered under its own id so that the final LoadMenu can find it.
    frame.AddMenuResource(PresentationTemplate::MainMenu, PresentationMainMenu());
    // Each window template id is also the id of that window's menu.
    for (const int id :
         {PresentationTemplate::Graphic, PresentationTemplate::Numeric, PresentationTemplate::CursorValues}) {
        frame.AddMenuResource(id, PresentationWindowMenu(id));
    }
    // The graphic window's menu is passed because it holds the zoom and export entries that the
    // Cursor Values menu lacks.
    LabelToolBarButtons(
        frame, PresentationWindowMenu(PresentationTemplate::Graphic), PresentationToolBar(),
        {Cmd::LeftAxisFromZero, Cmd::LeftAxisMinToMax, Cmd::RightAxisFromZero, Cmd::RightAxisMinToMax},
        {{Cmd::LeftAxisFromZero, "left-axis-zero"},
         {Cmd::LeftAxisMinToMax, "left-axis-minmax"},
         {Cmd::RightAxisFromZero, "right-axis-zero"},
         {Cmd::RightAxisMinToMax, "right-axis-minmax"},
         {Cmd::ZoomIn, "zoom-in"},
         {Cmd::ZoomOut, "zoom-out"},
         {Cmd::ScrollFirst, "scroll-first"},
         {Cmd::ScrollBack, "scroll-back"},
         {Cmd::ScrollForward, "scroll-forward"},
         {Cmd::ScrollLast, "scroll-last"},
         {Cmd::CursorValues, "cursor-values"}});
    // The scroll buttons have no menu entry either.
    const std::pair<int, const char*> scrollButtons[] = {{Cmd::ScrollFirst, "First"},
                                                         {Cmd::ScrollBack, "Back"},
                                                         {Cmd::ScrollForward, "Forward"},
                                                         {Cmd::ScrollLast, "Last"}};
    // Each scroll command's action is given its text directly, since no menu entry supplies one.
    for (const auto& [id, text] : scrollButtons) {
        frame.CommandAction(id)->setText(QString::fromLatin1(text));
    }
    frame.LoadToolBar(PresentationToolBar());
    AddStandardAccelerators(frame);
    // Shown only after the menus, toolbar and accelerators are all loaded.
    frame.LoadMenu(PresentationTemplate::MainMenu);
}
