#pragma once

// The ids under which the window code finds its texts in the string table of the program it runs
// in. The defaults are the online program's; a program with another numbering sets its own at
// start-up.
struct WindowStringIds {
    int unableToOpenWindow = 134; // "Unable to open window"
};

void SetWindowStringIds(const WindowStringIds& ids);
const WindowStringIds& GetWindowStringIds();
