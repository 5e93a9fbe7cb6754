#pragma once

#include "CalibrationMonitorSource.h"
#include "DataFixture.h"
#include "DataLinkAdapter.h"
#include "DataLinkRs232.h"
#include "GasMonitor.h"
#include "GuiHandOverQt.h"
#include "GuiTimersQt.h"
#include "SimulatedMonitor.h"
#include "TransactionDialogs.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

// The program's connection as the sequence settings see it: the identified monitor's model.
class ConnectedMonitor final : public CalibrationMonitorSource {
public:
    explicit ConnectedMonitor(const GasMonitorModel& model) : model_(model) {}
    bool IsIdentified() const override { return true; }
    const GasMonitorModel& Model() const override { return model_; }

private:
    const GasMonitorModel& model_;
};

// Local midnight of the day: a calibration date as it reads back from the monitor.
inline OptionalTime Day(int year, int month, int day) {
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_isdst = -1;
    OptionalTime date;
    date.Set(std::mktime(&local));
    return date;
}

// The calibration program's monitor model connected over a 9600 7E1 link on a pseudo-terminal to
// the simulated monitor (with its filter information), completions handed over through the Qt
// event loop so that the transfer dialogs run as in the program; a program folder with the system
// database open; short time-outs.
class TransferFixture : public DataFixture {
protected:
    void SetUp() override {
        DataFixture::SetUp();
        setenv("TZ", "Europe/Vienna", 1);
        tzset();
        ASSERT_TRUE(system().OpenSystemDatabase());
        setenv("TARNPC_COM1", monitor.DevicePath().c_str(), 1);
        monitor.Start();
        serial.SetByteSize(7);
        serial.SetParity(2);
        serial.SetTimeouts(2000, 2000);
        serial.SetReadInterval(2); // a reply is read on as it arrives
        serial.SetInputSilence(10);
        GasMonitor::Settings settings;
        settings.clock = [this] { return pcClock.load(); };
        settings.completionCommand = kCalibrationTransactionsDoneCommand;
        settings.retryPause = std::chrono::milliseconds(5);
        gasMonitor = std::make_unique<GasMonitor>(adapter, std::make_unique<GuiHandOverQt>([this](int) {
                                                      gasMonitor->ProcessCompletedTransactions();
                                                  }),
                                                  std::make_unique<GuiTimersQt>(), settings);
        ASSERT_TRUE(gasMonitor->Connect());
        ASSERT_TRUE(monitor.WaitForLines(2, std::chrono::seconds(5)));
    }

    void TearDown() override {
        gasMonitor.reset();
        monitor.Stop();
        unsetenv("TARNPC_COM1");
        DataFixture::TearDown();
    }

    // The identification and every bank read from the monitor into the model.
    bool UploadFilterInfo() {
        TransactionRetrievals done;
        return RetrieveFilterInfo(*gasMonitor, done);
    }

    // The lines the monitor received since the last call.
    std::vector<std::string> TakeLines() {
        std::vector<std::string> lines = monitor.ReceivedLines();
        monitor.ClearReceived();
        return lines;
    }

    // The PC's clock.
    std::atomic<std::time_t> pcClock{std::time(nullptr)};
    SimulatedMonitor monitor;
    DataLinkRs232 serial;
    DataLinkAdapter adapter{serial};
    std::unique_ptr<GasMonitor> gasMonitor;
};
