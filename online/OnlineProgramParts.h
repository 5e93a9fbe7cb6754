#pragma once

#include "TaskProgramApp.h"

// The window kinds and dialogs the online program runs with. A window kind or dialog that is not
// listed here is not available: its window reports "Unable to open window", its dialog counts as
// cancelled.
TaskProgramParts OnlineProgramParts();
