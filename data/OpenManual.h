#pragma once

// Opens the program's manual (the file named by the manual's string, in the program folder)
// with the desktop's viewer. When that fails, shows "Unable to open manual" and returns false.
bool OpenManual();
