/*
 * Builds the calibration program's menus, toolbar and accelerators from the shared task-program
 * builders. It adds its own Help popup and, in each window menu, the interval commands of the
 * Sequence menu and the Values and Bank menus; LoadCalibrationResources hands everything to the
 * main frame.
 */
#include "CalibrationMenus.h"

#include "CalibrationCommands.h"
#include "MainFrame.h"
#include "TaskProgramMenus.h"

namespace {

using Item = MenuItem;
namespace Cmd = CalibrationCommand;

Item CalibrationHelpPopup() {
    return HelpPopup(Cmd::OpenManual, QStringLiteral("&About Calibration..."));
}

} // namespace

MenuResource CalibrationMainMenu() {
    return TaskProgramMainMenu(Cmd::Communication, CalibrationHelpPopup());
}

MenuResource CalibrationWindowMenu(int templateId) {
    // Only the graphic and numeric templates get zoom ids; the others pass nullopt, so their View
    // menu has no zoom commands.
    const bool zoom =
        templateId == CalibrationTemplate::Graphic || templateId == CalibrationTemplate::Numeric;
    // Every window menu offers the status window, which has no other way to open.
    return {
        FilePopup(true),
        WindowEditPopup({}),
        WindowViewPopup(zoom ? std::optional<ZoomIds>(ZoomIds{Cmd::ZoomIn, Cmd::ZoomOut}) : std::nullopt),
        SequencePopup({Item::Separator(), Item::Command(QStringLiteral("&Mark Interval"), Cmd::MarkInterval),
                       Item::Command(QStringLiteral("U&nmark All"), Cmd::UnmarkAll)}),
        Item::Popup(QStringLiteral("V&alues"),
                    {Item::Command(QStringLiteral("&Calculate..."), Cmd::Calculate),
                     Item::Command(QStringLiteral("&Download..."), Cmd::DownloadValues)}),
        Item::Popup(
            QStringLiteral("&Bank"),
            {Item::Command(QStringLiteral("&Upload Banks from Gas Monitor..."), Cmd::UploadBanks),
             Item::Command(QStringLiteral("&Download Banks to Gas Monitor..."), Cmd::DownloadBanks),
             Item::Separator(),
             Item::Command(QStringLiteral("&Print all Banks from Gas Monitor..."), Cmd::PrintAllBanks)}),
        OptionsPopup(Cmd::Communication),
        WindowPopup({Item::Command(QStringLiteral("Calibration  &Status"), Cmd::CalibrationStatus)}),
        CalibrationHelpPopup()};
}

ToolBarResource CalibrationToolBar() {
    return TaskProgramToolBar(Cmd::ZoomIn, {Cmd::CursorValues});
}

void LoadCalibrationResources(MainFrame& frame) {
    // The window-menu builder is passed as a function, so each listed template id (graphic,
    // numeric, status, cursor values) gets its menu from CalibrationWindowMenu; the two
    // accelerators added are those of Calculate showing intervals and Calibration Values.
    LoadTaskProgramResources(
        frame,
        {CalibrationMainMenu(),
         {CalibrationTemplate::Graphic, CalibrationTemplate::Numeric, CalibrationTemplate::Status,
          CalibrationTemplate::CursorValues},
         CalibrationWindowMenu,
         CalibrationToolBar()},
        {{Cmd::CalculateShowingIntervals, QKeySequence(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_C)},
         {Cmd::CalibrationValues, QKeySequence(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_F)}});
}
