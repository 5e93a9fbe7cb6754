#pragma once

#include "MenuResource.h"

#include <QIcon>
#include <map>

// Command id to picture name (a file of the toolbar pictures, without ".svg").
using ToolBarIconIds = std::map<int, const char*>;

class MainFrame;

// The toolbar pictures of the task programs: one table from command id to picture, shared by
// every program's toolbar. An id without a picture gives a null icon.
QIcon ToolBarIcon(int commandId, const ToolBarIconIds& programIcons = {});

// Gives the toolbar's buttons their pictures and shows them without text; the tool tip names the
// command.
void ShowToolBarIcons(MainFrame& frame, const ToolBarResource& toolBar,
                      const ToolBarIconIds& programIcons = {});
