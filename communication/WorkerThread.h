#pragma once

#include <thread>

// A thread that runs the object's Run. A derived class must Join before its own members go
// away (the base's destructor joins too late for them).
class WorkerThread {
public:
    WorkerThread() = default;
    virtual ~WorkerThread();
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    // Starts the thread; throws std::system_error when it cannot be made.
    void Start();
    // Waits until Run has returned; nothing when no thread was started.
    void Join();
    bool IsStarted() const { return thread_.joinable(); }

protected:
    virtual void Run() = 0;

private:
    std::thread thread_;
};
