#pragma once

#include "CommandTable.h"

#include <ctime>

// Registers the queries of the offline program: the unit queries "SE? H_U" and "SE? C_U",
// the settings the monitor logged under ("O_M? name" and "O_M? name,F_x", read from the
// settings and parameters that were written), the memory count "O_M? MEM", the offline
// times "O_M? DA" and the logged records "O_M? first,last" from the logging memory.
void AddOfflineCommands(CommandTable& table);

struct MonitorState;

// The monitor measures on its own from start and logs count records: one every sampling interval
// written with "SE S_I," (a minute when none or 0 was written), on the filters in use
// ("SE US_F,"), the gases rising and falling around the filter's level in mg/m³; a gas value above
// the alarm limit of the filter's selected bank carries the mark A. The offline start is start,
// the stop the time after the last record.
void MeasureAlone(MonitorState& state, std::time_t start, int count);
