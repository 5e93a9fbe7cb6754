#pragma once

#include <functional>

class QPlainTextEdit;

// Enter (Return, or Enter of the keypad) in a dialog's multi-line text runs the dialog's OK, as
// Enter does everywhere else in a dialog; Shift+Enter starts a new line. The key filter lives as
// long as the edit.
void AcceptOnEnter(QPlainTextEdit& edit, std::function<void()> ok);
