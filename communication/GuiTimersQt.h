#pragma once

#include "GuiTimers.h"

#include <QObject>
#include <chrono>
#include <map>
#include <memory>

class QTimer;

// GUI timers on the Qt event loop of the thread that made this object. A delay longer than
// one QTimer interval can hold is waited for in slices against a steady-clock deadline.
class GuiTimersQt final : public GuiTimers {
public:
    // The longest single wait that a QTimer can take.
    static constexpr std::chrono::milliseconds LongestSlice{0x7FFFFFFF};

    explicit GuiTimersQt(std::chrono::milliseconds longestSlice = LongestSlice);
    ~GuiTimersQt();
    GuiTimersQt(const GuiTimersQt&) = delete;
    GuiTimersQt& operator=(const GuiTimersQt&) = delete;

    int SetTimer(std::chrono::milliseconds delay, std::function<void()> callback) override;
    void KillTimer(int id) override;

    int PendingCount() const { return static_cast<int>(timers_.size()); }

private:
    struct Pending {
        std::unique_ptr<QTimer> timer;
        std::chrono::steady_clock::time_point deadline;
        std::function<void()> callback;
    };

    void Arm(Pending& pending);
    void OnSlice(int id);

    QObject receiver_; // lives on the GUI thread
    std::chrono::milliseconds longestSlice_;
    std::map<int, Pending> timers_; // GUI thread only
    int nextId_ = 1;
};
