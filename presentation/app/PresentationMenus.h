#pragma once

#include "MenuResource.h"

class MainFrame;

// The menus of the presentation program: menu 128 while no window is open, and the menus of the
// graphic (129), numeric (132) and Cursor Values (133) windows; toolbar 128.
MenuResource PresentationMainMenu();
MenuResource PresentationWindowMenu(int templateId);
ToolBarResource PresentationToolBar();

// Gives the frame every menu, the toolbar and the accelerators, and shows menu 128.
void LoadPresentationResources(MainFrame& frame);
