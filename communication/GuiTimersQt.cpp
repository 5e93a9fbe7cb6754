#include "GuiTimersQt.h"

#include <QMetaObject>
#include <QThread>
#include <QTimer>
#include <algorithm>

GuiTimersQt::GuiTimersQt(std::chrono::milliseconds longestSlice)
    : longestSlice_(std::clamp(longestSlice, std::chrono::milliseconds(1), LongestSlice)) {}

GuiTimersQt::~GuiTimersQt() = default;

int GuiTimersQt::SetTimer(std::chrono::milliseconds delay, std::function<void()> callback) {
    // An empty callback is refused with 0 and nothing is stored.
    if (!callback) {
        return 0;
    }
    // Ids start at 1 so that 0 can stay the "no timer" answer, and the check below keeps the
    // counter positive.
    const int id = nextId_++;
    if (nextId_ <= 0) {
        nextId_ = 1;
    }
    Pending& pending = timers_[id];
    pending.timer = std::make_unique<QTimer>();
    pending.timer->setSingleShot(true);
    pending.timer->setTimerType(Qt::PreciseTimer);
    // With receiver_ as the context, the slot runs on receiver_'s thread, and the connection is
    // dropped once receiver_ is destroyed.
    QObject::connect(pending.timer.get(), &QTimer::timeout, &receiver_, [this, id] { OnSlice(id); });
    // A negative delay counts as zero, so the first slice fires on the next pass of the event
    // loop.
    pending.deadline = std::chrono::steady_clock::now() + std::max(delay, std::chrono::milliseconds(0));
    pending.callback = std::move(callback);
    Arm(pending);
    return id;
}

void GuiTimersQt::KillTimer(int id) {
    if (QThread::currentThread() != receiver_.thread()) {
        QMetaObject::invokeMethod(
            &receiver_, [this, id] { KillTimer(id); }, Qt::QueuedConnection);
        return;
    }
    timers_.erase(id);
}

// Rounds the time left up, so the timer never fires early: 2.3 ms left arms 3 ms, and a passed
// deadline arms 0 ms.
void GuiTimersQt::Arm(Pending& pending) {
    const auto remaining =
        std::chrono::ceil<std::chrono::milliseconds>(pending.deadline - std::chrono::steady_clock::now());
    // With the default limit, a 30-day delay first waits one full slice of 0x7FFFFFFF ms, and
    // OnSlice then arms the rest.
    const auto slice = std::clamp(remaining, std::chrono::milliseconds(0), longestSlice_);
    pending.timer->start(static_cast<int>(slice.count()));
}

void GuiTimersQt::OnSlice(int id) {
    const auto found = timers_.find(id);
    if (found == timers_.end()) {
        return;
    }
    // A slice ended before the deadline, either because the delay was longer than one slice or
    // because the timer fired early, so the remaining time is armed.
    if (std::chrono::steady_clock::now() < found->second.deadline) {
        Arm(found->second);
        return;
    }
    // The callback is taken out and the entry erased before it runs, so the callback can set new
    // timers, and killing its own id finds nothing.
    const std::function<void()> callback = std::move(found->second.callback);
    // The timer that emitted this signal is deleted once the signal has been delivered.
    found->second.timer.release()->deleteLater();
    timers_.erase(found);
    callback();
}
