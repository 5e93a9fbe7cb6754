// The upload tests' program: one "Upload Sequence" of the offline program against the simulated
// monitor, without windows, into a new task for the description or into the existing task of
// that description. The test ends it with SIGKILL at a chosen point (TARNPC_KILL_POINT) and
// checks what it left in the task.
//
// Usage: upload-runner new|existing DESCRIPTION. Exit 0 when the upload went through without a
// message, 1 otherwise.

#include "CurrentSequence.h"
#include "MeasurementStore.h"
#include "MessageSink.h"
#include "MonitorConnection.h"
#include "NotificationHub.h"
#include "OfflineTexts.h"
#include "SequenceUpload.h"
#include "SystemDatabase.h"
#include "TextTable.h"
#include "Units.h"

#include <QApplication>
#include <cstdio>
#include <string>

namespace {

// Messages go to the error output and are answered OK.
class PrintingSink : public MessageSink {
public:
    MessageAnswer Show(const MessageRequest& request) override {
        std::fprintf(stderr, "message %d: %s\n", request.stringId, request.text.c_str());
        ++shown;
        return MessageAnswer::Ok;
    }
    int shown = 0;
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: upload-runner new|existing DESCRIPTION\n");
        return 2;
    }
    QApplication application(argc, argv);
    const std::string mode = argv[1];
    const std::string description = argv[2];
    const auto sink = std::make_shared<PrintingSink>();
    SetMessageSink(sink);
    SetStringTable(std::make_shared<MapStringTable>(OfflineStrings()));

    SystemDatabase& system = GetSystemDatabase();
    if (!system.OpenSystemDatabase()) {
        std::fprintf(stderr, "system database\n");
        return 1;
    }
    system.SetComPortIndex(0);
    system.SetGasConcUnit(GasUnit::Ppm);
    system.SetHumidityUnit(GasUnit::Ppm);
    NotificationHub& hub = GetNotificationHub();
    hub.Attach(&GetMeasurementStore());
    hub.Attach(&GetCurrentSequence());

    MonitorConnection::Settings settings;
    settings.linkTimeout = 300;
    settings.monitor.retryPause = std::chrono::milliseconds(5);
    MonitorConnection connection(settings);
    connection.SetupSerialLink();
    connection.GetSerialLink().SetReadInterval(5);
    // A run killed in the middle of an exchange may have left the rest of a reply on the line: as
    // the user would in the Communication dialog, the program tries again.
    bool connected = false;
    for (int tries = 0; tries < 3 && !connected; ++tries) {
        connected = connection.EnsureConnected(false);
    }
    if (!connected) {
        std::fprintf(stderr, "connect\n");
        return 1;
    }
    sink->shown = 0;
    const std::string serial = connection.GetMonitor().Setup().serialNumber.Str();
    if (!connection.CheckFilterConfiguration(serial)) {
        std::fprintf(stderr, "filter information\n");
        return 1;
    }
    UploadTarget target{mode == "new", description, ""};
    for (const TaskListEntry& task : system.ReadTaskList(serial, false)) {
        if (task.description == description) {
            target.taskName = task.name;
        }
    }
    SequenceUpload upload(connection, {});
    upload.OnUploadSequence(target);
    return sink->shown == 0 ? 0 : 1;
}
