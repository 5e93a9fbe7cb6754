#pragma once

#include "MenuResource.h"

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
// The toolbar buttons show their pictures, the tool tip naming the command. Their actions get the
// command's text in the menu, or for the axis buttons, which have no menu entry, a short one.
void LabelToolBarButtons(MainFrame& frame, const MenuResource& menu, const ToolBarResource& toolBar);
// The accelerators of the task programs (New, Open, Print, the edit keys, help).
void AddStandardAccelerators(MainFrame& frame);
