#pragma once

#include "CommandTable.h"

// Registers the monitor's command set in the table.
void AddMonitorCommands(CommandTable& table);
