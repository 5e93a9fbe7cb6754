#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

// A gate that one thread waits at until another opens it; it stays open. A simulated monitor's
// handler waits here before it replies, so that what the program does meanwhile (a Cancel, an
// abort) happens at a known point of the exchange however fast the machine is.
class ReleaseGate {
public:
    void Open() {
        {
            const std::lock_guard lock(mutex_);
            open_ = true;
        }
        opened_.notify_all();
    }

    bool IsOpen() const {
        const std::lock_guard lock(mutex_);
        return open_;
    }

    // Waits until the gate is open; false after a limit far beyond any loaded machine.
    bool WaitOpen(std::chrono::milliseconds limit = std::chrono::seconds(60)) const {
        std::unique_lock lock(mutex_);
        return opened_.wait_for(lock, limit, [this] { return open_; });
    }

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable opened_;
    bool open_ = false;
};
