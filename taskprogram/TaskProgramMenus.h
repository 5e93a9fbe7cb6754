#pragma once

#include "MenuResource.h"
#include "ToolBarIcons.h"
#include "WindowCommands.h"

#include <QKeySequence>
#include <QString>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

class MainFrame;

// The pieces the menus of the task programs share. "&File": New, Open, (with a window open:
// Close, Print, Print Preview), Print Setup, Exit.
MenuItem FilePopup(bool windowOpen);
// "&Options": Communication (its id differs between the programs), Units, Font.
MenuItem OptionsPopup(int communicationId);
// "&Help": Open Manual and the About command.
MenuItem HelpPopup(int manualId, const QString& aboutText);
// Toolbar and Status Bar of the View menu; Cascade, Tile and Arrange Icons of the Window menu.
std::vector<MenuItem> ToolBarAndStatusBar();
std::vector<MenuItem> WindowArrangeItems();
// The commands of the four axis-scaling buttons, which have no menu entry; online's and
// calibration's unless given.
struct AxisButtonIds {
    int leftFromZero = WindowCommand::LeftAxisFromZero;
    int leftMinToMax = WindowCommand::LeftAxisMinToMax;
    int rightFromZero = WindowCommand::RightAxisFromZero;
    int rightMinToMax = WindowCommand::RightAxisMinToMax;
};
// The toolbar buttons show their pictures, the tool tip naming the command (programIcons: the
// pictures of the program's own command ids, before the shared ones). Their actions get the
// command's text in the menu, or for the axis buttons, which have no menu entry, a short one.
void LabelToolBarButtons(MainFrame& frame, const MenuResource& menu, const ToolBarResource& toolBar,
                         const AxisButtonIds& axisIds = {}, const ToolBarIconIds& programIcons = {});
// The accelerators of the task programs (New, Open, Print, the edit keys, help).
void AddStandardAccelerators(MainFrame& frame);

// The zoom commands of a window's View menu.
struct ZoomIds {
    int in = WindowCommand::ZoomIn;
    int out = WindowCommand::ZoomOut;
};
// The menus of a task program's windows. "&View": Toolbar and Status Bar, with Zoom In and Zoom
// Out when zoom is given.
MenuItem WindowViewPopup(std::optional<ZoomIds> zoom);
// "&Edit": Window Properties, the program's items, Copy to Clipboard.
MenuItem WindowEditPopup(std::vector<MenuItem> programItems);
// "&Sequence": Settings, Start, Pause, Stop and the program's items.
MenuItem SequencePopup(std::vector<MenuItem> programItems);
// "&Window": New Numeric Window, New Graphic Window, Cursor Values, the program's items and the
// arrange commands.
MenuItem WindowPopup(std::vector<MenuItem> programItems);
// Menu 128, while no window is open: File, View, Options and the program's Help menu.
MenuResource TaskProgramMainMenu(int communicationId, MenuItem help);
// Toolbar 128: file, copy and print, the sequence commands, the axis-scaling and zoom buttons,
// Window Properties, the program's window buttons and About.
ToolBarResource TaskProgramToolBar(int zoomIn, const std::vector<int>& windowButtons);

// A task program's menus and toolbar.
struct TaskProgramMenus {
    MenuResource mainMenu;
    // The templates with a menu of their own, and the menu of each.
    std::vector<int> windowTemplates;
    std::function<MenuResource(int templateId)> windowMenu;
    ToolBarResource toolBar;
};
// Gives the frame menu 128 and the window menus, the toolbar (its buttons named after the graphic
// window's menu), the standard accelerators and the program's own, and shows menu 128.
void LoadTaskProgramResources(MainFrame& frame, const TaskProgramMenus& menus,
                              const std::vector<std::pair<int, QKeySequence>>& programAccelerators = {});
