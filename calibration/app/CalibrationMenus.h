#pragma once

#include "MenuResource.h"

class MainFrame;

// The menus of the calibration program: menu 128 while no window is open, and the menus of the
// graphic (129), numeric (132), status (135) and cursor (146) windows, which add the Sequence,
// Values and Bank menus; only the status window's menu has Calibration Status, only the graphic
// and numeric windows' menus have the zoom commands.
MenuResource CalibrationMainMenu();
MenuResource CalibrationWindowMenu(int templateId);
// Toolbar 128.
ToolBarResource CalibrationToolBar();

// Gives the frame every menu, the toolbar and the accelerators (those of online and
// Ctrl+Alt+Shift+C and Ctrl+Alt+Shift+F), and shows menu 128.
void LoadCalibrationResources(MainFrame& frame);
