#pragma once

#include <QApplication>
#include <chrono>
#include <functional>
#include <thread>

// Runs the event loop until the condition holds; false after the limit (far beyond any loaded
// machine by default).
inline bool WaitWithEvents(const std::function<bool()>& condition,
                           std::chrono::milliseconds limit = std::chrono::seconds(60)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}
