/*
 * Checks the timer capabilities once at construction and each period against them at Start,
 * turning both bad input and a thread that cannot be made into a Win32Error.
 */
#include "PeriodicTimer.h"

#include "Exceptions.h"

#include <algorithm>
#include <system_error>

PeriodicTimer::PeriodicTimer(std::chrono::milliseconds requestedResolution, TimerCapabilities capabilities)
    : capabilities_(capabilities) {
    if (capabilities.minPeriod.count() <= 0 || capabilities.minPeriod > capabilities.maxPeriod) {
        TARN_THROW_SYSTEM_ERROR("Unable to get timer capabilites");
    }
    // E.g. capabilities of 1-1000 ms and a request of 0 ms give a resolution of 1 ms.
    resolution_ = std::clamp(requestedResolution, capabilities.minPeriod, capabilities.maxPeriod);
}

PeriodicTimer::~PeriodicTimer() {
    Stop();
}

void PeriodicTimer::Start(std::chrono::milliseconds period, std::shared_ptr<TimerTarget> target) {
    if (!target || period < capabilities_.minPeriod || period > capabilities_.maxPeriod) {
        TARN_THROW_SYSTEM_ERROR("Unable to start periodic timer");
    }
    try {
        // The lambda owns a shared reference to the target, so the target lives at least as long
        // as the callable does.
        thread_.Start(period, [target = std::move(target)] { target->Invoke(); });
    } catch (const std::system_error&) {
        TARN_THROW_SYSTEM_ERROR("Unable to start periodic timer");
    }
}

void PeriodicTimer::Stop() {
    thread_.Stop();
}
