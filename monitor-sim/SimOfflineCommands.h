#pragma once

#include "CommandTable.h"

// Registers the queries of the offline program: the unit queries "SE? H_U" and "SE? C_U",
// the settings the monitor logged under ("O_M? name" and "O_M? name,F_x", read from the
// settings and parameters that were written), the memory count "O_M? MEM", the offline
// times "O_M? DA" and the logged records "O_M? first,last" from the logging memory.
void AddOfflineCommands(CommandTable& table);
