#pragma once

#include "MenuResource.h"
#include "ToolBarIcons.h"
#include "WindowCommands.h"

#include <QString>
#include <vector>

class MainFrame;

// The menus of the online program: menu 128 while no window is open, and the menus of the five
// window kinds (129, 132, 133, 135, 146). Only the graphic window's menu has the zoom commands.
MenuResource OnlineMainMenu();
MenuResource OnlineWindowMenu(int templateId);
// Toolbar 128.
ToolBarResource OnlineToolBar();

// Gives the frame every menu, the toolbar and the accelerators, and shows menu 128.
void LoadOnlineResources(MainFrame& frame);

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
