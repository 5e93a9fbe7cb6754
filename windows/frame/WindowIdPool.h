#pragma once

#include "WindowNumbers.h"

// The window IDs of the open MDI child frames, most recently activated first: a table like the
// window numbers', in which activating a frame moves its ID to the front. An ID's index (0 = the
// frame activated last; Capacity when it is not in the pool) is what the layout store keeps.
using WindowIdPool = WindowNumberTable;

// The one pool of the program.
WindowIdPool& GetWindowIdPool();
