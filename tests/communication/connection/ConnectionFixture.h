#pragma once

#include "CurrentSequence.h"
#include "DataFixture.h"
#include "MeasurementStore.h"
#include "MonitorConnection.h"
#include "MonitorSetupSource.h"
#include "NotificationHub.h"
#include "RowsLeft.h"
#include "SimFilterInformation.h"
#include "SimulatedMonitor.h"
#include "TaskRecordsets.h"
#include "WaitWithEvents.h"

#include <QApplication>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <thread>

// The online program's string table, read from its resource file.
inline std::map<int, std::string> OnlineStrings() {
    std::ifstream file(std::string(std::getenv("TARN_SOURCE_DIR")) + "/resources/online/online.strings");
    std::map<int, std::string> texts;
    std::string line;
    while (std::getline(file, line)) {
        const std::size_t open = line.find('"');
        const std::size_t close = line.rfind('"');
        if (open == std::string::npos || close <= open ||
            !std::isdigit(static_cast<unsigned char>(line[0]))) {
            continue;
        }
        std::string text;
        for (std::size_t i = open + 1; i < close; ++i) {
            if (line[i] == '\\' && i + 1 < close) {
                ++i;
                text += line[i] == 'n' ? '\n' : line[i];
            } else {
                text += line[i];
            }
        }
        texts[std::stoi(line.substr(0, open))] = text;
    }
    return texts;
}

// The online program's long-lived objects on a program folder in a temporary folder: the system
// database open with COM1 leading to the simulated monitor on a pseudo-terminal, the measurement
// store and the current sequence attached to the hub in the order of the start-up, and a
// connection with short time-outs whose pauses between records are only noted.
class ConnectionFixture : public DataFixture {
protected:
    static constexpr int LinkTimeout = 300;
    static constexpr int ShortSilence = 20; // the line counts as quiet after it

    void SetUp() override {
        DataFixture::SetUp();
        PrepareProgramFolder();
        SetStringTable(std::make_shared<MapStringTable>(OnlineStrings()));
        ASSERT_TRUE(system().OpenSystemDatabase());
        system().SetComPortIndex(0);
        system().SetGasConcUnit(GasUnit::Ppm);
        system().SetHumidityUnit(GasUnit::Ppm);
        system().SetTemperatureUnit(TemperatureUnit::Celsius);
        system().SetNormTemperature(20.0f);
        setenv("TARNPC_COM1", monitor.DevicePath().c_str(), 1);
        monitor.WithState([](MonitorState& state) {
            FillFilterInformation(state);
            state.samplingMinuteMs = 60;
        });
        monitor.Start();
        hub().Attach(&GetMeasurementStore());
        hub().Attach(&GetCurrentSequence());
    }

    void TearDown() override {
        connection.reset();
        hub().Detach(&GetCurrentSequence());
        hub().Detach(&GetMeasurementStore());
        GetMeasurementStore().CloseRecordsets();
        GetCurrentSequence().Settings().CloseTaskSequence();
        monitor.Stop();
        unsetenv("TARNPC_COM1");
        DataFixture::TearDown();
    }

    // A test that keeps the program folder elsewhere moves it here (the system database is not
    // open yet).
    virtual void PrepareProgramFolder() {}

    static NotificationHub& hub() { return GetNotificationHub(); }
    static SequenceSettings& sequence() { return GetCurrentSequence().Settings(); }

    void MakeConnection(const std::function<void(MonitorConnection::Settings&)>& adjust = {}) {
        MonitorConnection::Settings settings;
        settings.linkTimeout = LinkTimeout;
        settings.monitor.retryPause = std::chrono::milliseconds(5);
        settings.monitor.sequenceTiming.samplingPeriod = std::chrono::milliseconds(30);
        settings.recordPause = [this](std::chrono::milliseconds pause) { pauses.push_back(pause); };
        if (adjust) {
            adjust(settings);
        }
        connection = std::make_unique<MonitorConnection>(settings);
        connection->GetSerialLink().SetInputSilence(ShortSilence);
        connection->SetupSerialLink();
    }

    // A connection to the monitor whose link waits linkTimeout ms for a reply, with the filter
    // information of the monitor of the serial number stored; the monitor is left disconnected.
    void ConnectAndStoreFilterInformation(int linkTimeout, const std::string& serial) {
        MakeConnection(
            [linkTimeout](MonitorConnection::Settings& settings) { settings.linkTimeout = linkTimeout; });
        connection->GetSerialLink().SetReadInterval(5);
        StoreFilterInformation(serial);
    }

    // Reads the filter information of the monitor of the serial number and stores it, as the
    // first New with that monitor does; the monitor is left disconnected.
    void StoreFilterInformation(const std::string& serial) {
        ASSERT_TRUE(connection->EnsureConnected(false));
        ASSERT_TRUE(connection->CheckFilterConfiguration(serial));
        connection->DisconnectMonitor();
        sink->shown.clear();
    }

    // A new measurement task for the serial number, opened as the current task.
    void OpenNewTask(const std::string& serial) {
        // Each task of its own description, as New takes it.
        const std::string description =
            "Connection test" + (++newTasks > 1 ? " " + std::to_string(newTasks) : "");
        taskName = system().CreateTaskDatabase(description, serial);
        system().SetTaskOpen(true);
        sequence().LoadTaskSequence();
    }

    // Runs the event loop until the condition holds; false after a limit far beyond any
    // loaded machine.
    static bool WaitFor(const std::function<bool()>& condition,
                        std::chrono::milliseconds limit = std::chrono::seconds(60)) {
        return WaitWithEvents(condition, limit);
    }

    static int SequenceRows() {
        CORecSequence rows;
        rows.Open();
        return RowsLeft(rows);
    }

    // The task's first [Sequence] row.
    static std::optional<SequenceRow> FirstSequenceRow() {
        SequenceRow row;
        CORecSequence first;
        first.BindSequenceOwner(&row, CORecSequence::TaskMode);
        first.m_strFilter = "[NumCount] = 1";
        first.Open();
        return first.IsEOF() ? std::nullopt : std::optional<SequenceRow>(row);
    }

    SimulatedMonitor monitor;
    std::unique_ptr<MonitorConnection> connection;
    std::vector<std::chrono::milliseconds> pauses;
    std::string taskName;
    int newTasks = 0;
};
