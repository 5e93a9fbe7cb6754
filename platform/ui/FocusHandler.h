#pragma once

#include <functional>

class QWidget;

// Runs the handler whenever the control gets the keyboard focus (the dialogs' "gets the focus"
// handlers). The connection lives as long as the control.
void OnFocusIn(QWidget* control, std::function<void()> handler);
