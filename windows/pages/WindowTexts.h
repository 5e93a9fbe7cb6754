#pragma once

#include <vector>

// Every string id the measurement windows and their property pages can load in the running
// program: the window texts (the slope only where the Cursor Values window shows it, the alarm
// messages only where the program has an Alarm Status window), the messages of the edit controls
// the pages use and the database error. Each must have a text in the program's string table.
std::vector<int> LoadedWindowStringIds();
