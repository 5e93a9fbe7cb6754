#pragma once

#include <QString>

class QLabel;
class QLineEdit;

// Tells the user that an edit refused a character typed into it, so that a refused key never
// passes unnoticed: the desktop's beep and a note just under the edit, which stays a few seconds
// or until the edit loses the focus. One note per edit; a new refusal replaces its text.
void ShowTypingRefusal(QLineEdit* edit, const QString& text);

// The note an edit shows, while it is shown; nullptr otherwise.
QLabel* ShownTypingRefusal(const QLineEdit* edit);
