#pragma once

#include <chrono>
#include <functional>

// One-shot timers whose callbacks run on the GUI thread: the delayed start and the planned
// stop of a measurement sequence. Delays are 64-bit milliseconds, so a month ahead is no
// overflow.
class GuiTimers {
public:
    virtual ~GuiTimers() = default;

    // GUI thread. Returns the timer's id, or 0 when it cannot be set (counts as no timer).
    virtual int SetTimer(std::chrono::milliseconds delay, std::function<void()> callback) = 0;
    // Any thread. The callback of a killed timer does not run; an unknown id does nothing.
    virtual void KillTimer(int id) = 0;

protected:
    GuiTimers() = default;
    GuiTimers(const GuiTimers&) = default;
    GuiTimers& operator=(const GuiTimers&) = default;
};
