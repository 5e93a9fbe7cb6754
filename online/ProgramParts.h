#pragma once

#include "OnlineApp.h"
#include "UserEventDlg.h"

// The window kinds and dialogs the online program runs with. A window kind or dialog that is not
// listed here is not available: its window reports "Unable to open window", its dialog counts as
// cancelled.
OnlineParts OnlineProgramParts();

// Where the cursors of the Cursor Values window stand: the left cursor of the cursor-source
// window, whether both cursors are on one measurement, and how the source shows its x axis.
UserEventCursor CursorSourceForUserEvent();
