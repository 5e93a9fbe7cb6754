// The upload tests' program: one "Upload Sequence" of the offline program against the simulated
// monitor, without windows, into a new task for the description or into the existing task of
// that description. The test ends it with SIGKILL at a chosen point (TARNPC_KILL_POINT) and
// checks what it left in the task.
//
// Usage: upload-runner new|existing DESCRIPTION. Exit 0 when the upload went through with no
// message but its confirmation, 1 otherwise.

#include "OfflineTexts.h"
#include "RunnerStart.h"
#include "SequenceUpload.h"
#include "TextTable.h"

#include <QApplication>
#include <cstdio>
#include <string>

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

    if (!StartStoringSystem()) {
        return 1;
    }
    SystemDatabase& system = GetSystemDatabase();
    MonitorConnection connection(QuickConnectionSettings());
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
    sink->confirmations = 0;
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
    return sink->shown == sink->confirmations ? 0 : 1;
}
