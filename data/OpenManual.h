#pragma once

// Opens the program's manual (the file named by the manual's string, in the program folder)
// with the desktop's viewer, without waiting for the viewer. When the file is missing, or once
// the desktop's opener has found no program to show it (OpenWithDesktop), shows "Unable to open
// manual" with the manual's path. False when the file is missing; true when the opener was
// started.
bool OpenManual();
