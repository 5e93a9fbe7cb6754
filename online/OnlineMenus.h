#pragma once

#include "MenuResource.h"

class MainFrame;

// The menus of the online program: menu 128 while no window is open, and the menus of the five
// window kinds (129, 132, 133, 135, 146). Only the graphic window's menu has the zoom commands.
MenuResource OnlineMainMenu();
MenuResource OnlineWindowMenu(int templateId);
// Toolbar 128.
ToolBarResource OnlineToolBar();

// The commands of the four axis-scaling buttons, which have no menu entry.
struct AxisButtonIds {
    int leftFromZero;
    int leftMinToMax;
    int rightFromZero;
    int rightMinToMax;
};

// The toolbar buttons show texts: the menu text of the command in the menu, or for the axis
// buttons a short one of their own.
void LabelToolBarButtons(MainFrame& frame, const MenuResource& menu, const ToolBarResource& toolBar,
                         const AxisButtonIds& axisIds);
// The framework's accelerators of the file, edit and help commands.
void AddStandardAccelerators(MainFrame& frame);

// Gives the frame every menu, the toolbar and the accelerators, and shows menu 128.
void LoadOnlineResources(MainFrame& frame);
