#pragma once

// Opens the program's manual (the file named by the manual's string, in the program folder)
// with the desktop's viewer. When that fails, shows "Unable to open manual" with the manual's path
// (and whether the file is missing or no program could show it) and returns false.
bool OpenManual();
