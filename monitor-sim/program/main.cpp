// The simulated gas monitor as a program: prints the device path of its pseudo-terminal
// on the first line of its output and answers there until it is interrupted or terminated.
// With --logged-records N its logging memory holds N records it measured on its own.
#include "SimOfflineCommands.h"
#include "SimulatedMonitor.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iostream>
#include <pthread.h>

int main(int argc, char** argv) {
    int samplePeriodMs = 0;
    int loggedRecords = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--sample-period-ms") == 0 && i + 1 < argc) {
            samplePeriodMs = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--logged-records") == 0 && i + 1 < argc) {
            loggedRecords = std::atoi(argv[++i]);
        } else {
            std::cerr << "usage: monitor-sim [--sample-period-ms N] [--logged-records N]\n";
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
    monitor.WithState([&](MonitorState& state) {
        state.samplePeriodMs = samplePeriodMs;
        if (loggedRecords > 0) {
            // It has measured on its own on its installed filters, a record a minute until now.
            for (const char* use : {"US_F,F_A", "US_F,F_B", "US_F,F_C", "US_F,F_W"}) {
                state.settings.insert_or_assign(use, std::string(1, 'Y'));
            }
            // The settings it logged under, as a download would have left them.
            for (const auto& [name, value] :
                 {std::pair{"S_I", "00:01"}, std::pair{"A_P", "101.3"}, std::pair{"T_L", "2.0"},
                  std::pair{"C_F_T", "10"}, std::pair{"T_F_T", "20"}, std::pair{"N_T", "293.15"}}) {
                state.settings.emplace(name, value);
            }
            MeasureAlone(state, std::time(nullptr) - static_cast<std::time_t>(loggedRecords + 1) * 60,
                         loggedRecords);
        }
    });
    monitor.Start();
    std::cout << monitor.DevicePath() << std::endl;

    int received = 0;
    sigwait(&signals, &received);
    monitor.Stop();
    return 0;
}
