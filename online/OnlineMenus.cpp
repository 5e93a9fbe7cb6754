/*
 * Builds the online program's menus and toolbar from the shared task-program builders and hands
 * them to the main frame. The window menus add User Event to Edit and add Alarm Status and
 * Measurement Status to Window. Only the graphic window's View menu gets zoom.
 */
#include "OnlineMenus.h"

#include "OnlineCommands.h"
#include "OnlineResources.h"
#include "TaskProgramMenus.h"

namespace {

using Item = MenuItem;
namespace Cmd = OnlineCommand;

// One help popup, with the manual command, serves the main menu and every window menu.
Item OnlineHelpPopup() {
    return HelpPopup(Cmd::OpenManual, QStringLiteral("&About Online..."));
}

} // namespace

MenuResource OnlineMainMenu() {
    return TaskProgramMainMenu(Cmd::Communication, OnlineHelpPopup());
}

MenuResource OnlineWindowMenu(int templateId) {
    return {FilePopup(true),
            WindowEditPopup({Item::Command(QStringLiteral("User &Event..."), Cmd::UserEvent)}),
            WindowViewPopup(templateId == OnlineTemplate::Graphic
                                ? std::optional<ZoomIds>(ZoomIds{Cmd::ZoomIn, Cmd::ZoomOut})
                                : std::nullopt),
            SequencePopup({}),
            OptionsPopup(Cmd::Communication),
            WindowPopup({Item::Command(QStringLiteral("&Alarm Status"), Cmd::AlarmStatus),
                         Item::Command(QStringLiteral("&Measurement Status"), Cmd::MeasurementStatus)}),
            OnlineHelpPopup()};
}

ToolBarResource OnlineToolBar() {
    // The toolbar adds Cursor Values and Alarm Status after the shared buttons, with zoom given by
    // ZoomIn.
    return TaskProgramToolBar(Cmd::ZoomIn, {Cmd::CursorValues, Cmd::AlarmStatus});
}

void LoadOnlineResources(MainFrame& frame) {
    LoadTaskProgramResources(frame,
                             {OnlineMainMenu(),
                              {OnlineTemplate::Graphic, OnlineTemplate::Numeric, OnlineTemplate::Alarms,
                               OnlineTemplate::Status, OnlineTemplate::CursorValues},
                              OnlineWindowMenu,
                              OnlineToolBar()});
}

// This form leaves closeSequence empty, so closing the frame while measuring runs no sequence
// close from it.
MainFrameForm OnlineFrameForm() {
    return {LoadOnlineResources, OnlineSplashPicture(), OnlineIcon()};
}
