// The simulated gas monitor as a program: prints the device path of its pseudo-terminal
// on the first line of its output and answers there until it is interrupted or terminated.
#include "SimulatedMonitor.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <pthread.h>

int main(int argc, char** argv) {
    int samplePeriodMs = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--sample-period-ms") == 0 && i + 1 < argc) {
            samplePeriodMs = std::atoi(argv[++i]);
        } else {
            std::cerr << "usage: monitor-sim [--sample-period-ms N]\n";
            return 2;
        }
    }

    // The signals are taken by sigwait below, not by the monitor's thread.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    SimulatedMonitor monitor;
    monitor.WithState([&](MonitorState& state) { state.samplePeriodMs = samplePeriodMs; });
    monitor.Start();
    std::cout << monitor.DevicePath() << std::endl;

    int received = 0;
    sigwait(&signals, &received);
    monitor.Stop();
    return 0;
}
