/*
 * Runs Run on a separate thread; starting again before Join does nothing.
 */
#include "WorkerThread.h"

WorkerThread::~WorkerThread() {
    Join();
}

void WorkerThread::Start() {
    if (!thread_.joinable()) {
        thread_ = std::thread([this] { Run(); });
    }
}

void WorkerThread::Join() {
    if (thread_.joinable()) {
        thread_.join();
    }
}
