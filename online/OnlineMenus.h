#pragma once

#include "MenuResource.h"
#include "TaskProgramFrame.h"

class MainFrame;

// The menus of the online program: menu 128 while no window is open, and the menus of the five
// window kinds (129, 132, 133, 135, 146). Only the graphic window's menu has the zoom commands.
MenuResource OnlineMainMenu();
MenuResource OnlineWindowMenu(int templateId);
// Toolbar 128.
ToolBarResource OnlineToolBar();

// Gives the frame every menu, the toolbar and the accelerators, and shows menu 128.
void LoadOnlineResources(MainFrame& frame);

// The online program's form of the main frame: its menus, toolbar and accelerators, its splash
// picture and icon.
MainFrameForm OnlineFrameForm();
