#pragma once

#include "DataLinkAdapter.h"
#include "DataLinkRs232.h"
#include "GasMonitor.h"
#include "GuiTimers.h"
#include "ManualGuiTimers.h"
#include "SimulatedMonitor.h"
#include "TransactionTestSupport.h"

#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

// The monitor model on a 9600 7E1 link over a pseudo-terminal with the simulated monitor at the
// other end; short time-outs, the completions drained by the test, GUI timers fired by hand.
class MonitorFixture : public ::testing::Test {
protected:
    static constexpr int ShortTimeout = 300;
    static constexpr int ShortSilence = 20; // the line counts as quiet after it

    MonitorFixture() {
        setenv("TARNPC_COM1", monitor.DevicePath().c_str(), 1);
        monitor.Start();
        serial.SetByteSize(7);
        serial.SetParity(2);
        serial.SetTimeouts(ShortTimeout, ShortTimeout);
        serial.SetInputSilence(ShortSilence);
        MakeGasMonitor(TestSettings());
    }
    ~MonitorFixture() override {
        gasMonitor.reset();
        unsetenv("TARNPC_COM1");
    }

    GasMonitor::Settings TestSettings() {
        GasMonitor::Settings settings;
        settings.clock = [this] { return now != 0 ? now : std::time(nullptr); };
        settings.retryPause = std::chrono::milliseconds(5);
        settings.sequenceTiming.samplingPeriod = std::chrono::minutes(10); // the tests tick by hand
        return settings;
    }

    // Drains completions until the condition holds.
    bool DrainUntil(const std::function<bool()>& condition) {
        return transaction_test::WaitUntil([&] {
            gasMonitor->ProcessCompletedTransactions();
            return condition();
        });
    }

    std::vector<std::string> Received() { return monitor.ReceivedLines(); }

    SimulatedMonitor monitor;
    DataLinkRs232 serial;
    DataLinkAdapter adapter{serial};
    std::time_t now = 0; // the PC's clock when set, else the system's
    // The model with the test's hand-over and timers, which it owns.
    void MakeGasMonitor(const GasMonitor::Settings& settings) {
        gasMonitor.reset();
        auto ownedHandOver = std::make_unique<transaction_test::RecordingHandOver>();
        auto ownedTimers = std::make_unique<ManualGuiTimers>();
        handOver = ownedHandOver.get();
        timers = ownedTimers.get();
        gasMonitor =
            std::make_unique<GasMonitor>(adapter, std::move(ownedHandOver), std::move(ownedTimers), settings);
    }

    transaction_test::RecordingHandOver* handOver = nullptr; // owned by the model
    ManualGuiTimers* timers = nullptr;                       // owned by the model
    std::unique_ptr<GasMonitor> gasMonitor;
    transaction_test::RecordingTarget target;
};
