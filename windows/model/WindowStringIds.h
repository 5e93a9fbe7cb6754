#pragma once

// The ids under which the window code finds its texts in the string table of the program it runs
// in. The defaults are the online program's; a program with another numbering sets its own at
// start-up. An id of 0: the program has no window that shows that text.
struct WindowStringIds {
    int unableToOpenWindow = 134; // "Unable to open window"
    int legalInterval = 153;      // "Please enter a legal Interval" (the axis and interval pages)
    int skippedTime = 0;      // "Please enter a time the clock shows\n..." (the Interval page of time bounds)
    int cursorPosition = 131; // "Cursor Pos:"
    int cursorValue = 175;    // "Cursor Value:"
    int leftCursor = 176;     // "Left Cursor:"
    int minimum = 178;        // "Minimum"
    int slope = 181;          // "Slope" (only where the Cursor Values window has a slope column)
    int unableToFindSequence = 201; // "Unable to find sequence"
    int selectAlarm = 192;          // "Please select an alarm" (the Alarm Status window)
    int confirmActiveAlarm = 193;   // "Unable to confirm an active alarm" (the Alarm Status window)
};

void SetWindowStringIds(const WindowStringIds& ids);
const WindowStringIds& GetWindowStringIds();
