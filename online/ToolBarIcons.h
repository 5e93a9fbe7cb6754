#pragma once

#include "MenuResource.h"

#include <QIcon>

class MainFrame;

// The toolbar pictures of the task programs: one table from command id to picture, shared by
// every program's toolbar. An id without a picture gives a null icon.
QIcon ToolBarIcon(int commandId);

// Gives the toolbar's buttons their pictures and shows them without text; the tool tip names the
// command.
void ShowToolBarIcons(MainFrame& frame, const ToolBarResource& toolBar);
