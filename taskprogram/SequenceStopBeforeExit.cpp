#include "SequenceStopBeforeExit.h"

#include "TaskProgramConnection.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <chrono>
#include <utility>

namespace {

constexpr std::chrono::milliseconds EndCheckPeriod{50};

// A sequence under way that is not being stopped yet: what a stop ends.
bool Stoppable(int state) {
    return state != TaskProgramConnection::Idle && state != TaskProgramConnection::Stopping;
}

// No sequence is under way, a paused one neither.
bool Ended(int state) {
    return state == TaskProgramConnection::Idle;
}

bool IsUserInput(const QEvent& event) {
    switch (event.type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
        return true;
    default:
        return false;
    }
}

// Whether the object belongs to the window itself (its menus, toolbar and child windows), not to
// a dialog or message box of its own, which stays open to answers.
bool IsWithin(const QObject* object, const QWidget* window) {
    for (; object != nullptr; object = object->parent()) {
        if (object == window) {
            return true;
        }
        const auto* widget = qobject_cast<const QWidget*>(object);
        if (widget != nullptr && widget->isWindow() && widget->windowType() != Qt::Popup) {
            return false;
        }
    }
    return false;
}

} // namespace

SequenceStopBeforeExit::SequenceStopBeforeExit(TaskProgramConnection& connection) : connection_(connection) {
    poll_.setInterval(EndCheckPeriod);
    QObject::connect(&poll_, &QTimer::timeout, [this] { CheckEnd(); });
}

bool SequenceStopBeforeExit::StopFirst(std::function<void()> endAfterwards) {
    if (IsStopping()) {
        return false;
    }
    const int state = connection_.GetState();
    if (Ended(state)) {
        return true;
    }
    endAfterwards_ = std::move(endAfterwards);
    wait_.emplace();
    if (Stoppable(state)) {
        connection_.Stop();
    }
    poll_.start();
    return false;
}

void SequenceStopBeforeExit::CheckEnd() {
    const int state = connection_.GetState();
    // A sequence that went on meanwhile (a start the stop met half done) is stopped again.
    if (Stoppable(state)) {
        connection_.Stop();
        return;
    }
    // A message of the sequence's end (a communication error) is answered first.
    if (!Ended(state) || QApplication::activeModalWidget() != nullptr) {
        return;
    }
    poll_.stop();
    wait_.reset();
    if (const std::function<void()> end = std::exchange(endAfterwards_, {})) {
        end();
    }
}

bool SequenceStopBeforeExit::HoldsBack(const QObject* receiver, const QEvent& event,
                                       const QWidget* window) const {
    return IsStopping() && window != nullptr && IsUserInput(event) && IsWithin(receiver, window);
}
