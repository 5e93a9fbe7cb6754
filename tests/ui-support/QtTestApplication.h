#pragma once

#include <functional>

class QWidget;

// Every widget test program links this: a QApplication exists for the whole test run (on the
// platform named by QT_QPA_PLATFORM, offscreen under CTest).

// Runs the action on the next modal window that opens (a dialog run with DoModal or exec), once,
// from inside its event loop; the action answers it, for example by clicking its OK button.
// Gives up after the time-out without calling the action.
void AnswerNextModal(std::function<void(QWidget*)> action, int timeoutMs = 20000);
