#pragma once

#include "TimerCallback.h"
#include "TimerThread.h"

#include <chrono>
#include <memory>

// The timer of a running measurement sequence: a sampling pass is queued every 4 s,
// with the timer asked for a resolution of 100 ms.
inline constexpr std::chrono::milliseconds kSamplingPeriod{4000};
inline constexpr std::chrono::milliseconds kSamplingTimerResolution{100};

// A periodic timer whose ticks call a target's Invoke on the timer's own thread.
//
// Stop may be called from any thread, also with a lock held that the target takes: it does
// not wait for a tick in progress (that tick may still finish after Stop returned; no new
// one begins). Don't destroy the timer while holding a lock its target takes, except from
// inside a tick.
class PeriodicTimer {
public:
    // The resolution is the requested one clamped to what the timer can do. Throws Win32Error
    // "Unable to get timer capabilites" when the capabilities make no sense.
    explicit PeriodicTimer(std::chrono::milliseconds requestedResolution,
                           TimerCapabilities capabilities = TimerThread::Capabilities());
    ~PeriodicTimer();
    PeriodicTimer(const PeriodicTimer&) = delete;
    PeriodicTimer& operator=(const PeriodicTimer&) = delete;

    // Ticks every period from now on; throws Win32Error "Unable to start periodic timer" when
    // the period is outside the timer's capabilities or its thread cannot be made.
    void Start(std::chrono::milliseconds period, std::shared_ptr<TimerTarget> target);
    void Stop();

    bool IsRunning() const { return thread_.IsRunning(); }
    std::chrono::milliseconds GetResolution() const { return resolution_; }

private:
    TimerCapabilities capabilities_;
    std::chrono::milliseconds resolution_;
    TimerThread thread_;
};
