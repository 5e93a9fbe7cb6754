#pragma once

// The ids under which the edit controls find their messages in the string table of the program
// they run in. The defaults are the online program's; a program with another numbering sets its
// own at start-up.
struct ControlStringIds {
    int intervalBetweenDays = 147; // "Please enter an interval between %02d:%02d:%02d and %02d:%02d:%02d"
    int validIntervalDays = 154;   // "Please enter a valid interval (DD:HH:MM)"
    int validNumber = 155;         // "Please enter a valid number"
    int numberBetween = 156;       // "Please enter a number between %d and %d"
    int validFloat = 157;          // "Please enter a valid float"
    int floatBetween = 158;        // "Please enter a valid float between %.2f and %.2f"
    int validTime = 159;           // "Please enter a valid time"
    int intervalBetween = 226;     // "Please enter an interval between %02d:%02d and %02d:%02d"
    int validInterval = 227;       // "Please enter a valid interval (HH:MM)"
};

void SetControlStringIds(const ControlStringIds& ids);
const ControlStringIds& GetControlStringIds();
