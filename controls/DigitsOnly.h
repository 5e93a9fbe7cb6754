#pragma once

class QLineEdit;

// Lets only digits be typed into the edit: any other character typed is refused, and the edit
// says so (ShowTypingRefusal), while editing keys (Backspace, Delete, the arrows) work as usual.
// A text set by the program is shown in full, decimal point and all.
void AcceptDigitsOnly(QLineEdit* edit);
