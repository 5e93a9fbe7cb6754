#pragma once

#include "WaitCursor.h"

#include <QTimer>
#include <functional>
#include <optional>

class TaskProgramConnection;
class QEvent;
class QObject;
class QWidget;

// Stops the running sequence before a task program ends, while its main window is still shown:
// the monitor is stopped, the wait cursor shows and the keys and clicks on the main window are
// not taken until the sequence has ended as every sequence ends (its stop event stored and the
// next sequence appended by the connection). Only then does the program go on ending. Nothing
// waits in a loop of its own: the end is checked from the program's event loop, so whatever is
// running further up the stack (a completion handing over records) finishes first.
class SequenceStopBeforeExit {
public:
    explicit SequenceStopBeforeExit(TaskProgramConnection& connection);

    // True when no sequence is under way (idle): the program may end now. Otherwise false: the
    // sequence is ended (a paused one too), and once it has (and no message box waits for an
    // answer), endAfterwards runs. While a stop is under way every further request is refused
    // (false) and starts no second stop.
    bool StopFirst(std::function<void()> endAfterwards);
    bool IsStopping() const { return poll_.isActive(); }

    // Whether the event is a key press or click on the window (its menus, toolbar and child
    // windows), which is not taken while stopping. A message box or dialog of the window (a
    // failure of the sequence's end) takes its answers.
    bool HoldsBack(const QObject* receiver, const QEvent& event, const QWidget* window) const;

private:
    void CheckEnd();

    TaskProgramConnection& connection_;
    QTimer poll_;
    std::optional<WaitCursor> wait_;
    std::function<void()> endAfterwards_;
};
