// The task-list tests' program: what a program does to the task list, the data sources and the
// global settings of the program folder (TARNPC_HOME), as File > New and the Units dialog do it,
// without windows, in a process of its own beside another program on the same folder. A test
// may end it with SIGKILL at a chosen point (TARNPC_KILL_POINT) and look at what it left.
//
// Usage:
//   task-list-runner new DESCRIPTION SERIAL
//       makes one measurement task (the task is made whole: its sequence holds the serial number);
//   task-list-runner rounds PREFIX COUNT UNIT REPORT
//       COUNT rounds, each: a task "PREFIX n", a try at a task "Both n" that another program may
//       make first, the task of the round opened again, and the unit UNIT (pressure, length, gas)
//       set to n modulo its count of units and saved. Each task made is written to REPORT as a
//       line "DESCRIPTION=NAME";
//   task-list-runner unit UNIT VALUE
//       sets one unit and saves the global settings.
// Exit 0 when every step went through ("Task already exists" for a "Both" task counts as gone
// through), 1 otherwise; what failed goes to the error output.

#include "COException.h"
#include "CurrentSequence.h"
#include "MeasurementStore.h"
#include "MessageSink.h"
#include "NewTask.h"
#include "NotificationHub.h"
#include "SequenceSettings.h"
#include "SystemDatabase.h"
#include "TaskOpening.h"
#include "TextTable.h"

#include <QCoreApplication>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>

namespace {

constexpr int TaskExistsId = 217;

class PrintingSink : public MessageSink {
public:
    MessageAnswer Show(const MessageRequest& request) override {
        std::fprintf(stderr, "message %d: %s\n", request.stringId, request.text.c_str());
        return MessageAnswer::Ok;
    }
};

std::map<int, std::string> Texts() {
    return {{136, "Unable to open system database"},
            {138, "Unable to create document"},
            {144, "Unable to create datasource"},
            {148, "Database error"},
            {151, "Unable to copy file"},
            {160, "Unable to open measurement task"},
            {164, "Sequence %d"},
            {TaskExistsId, "Task already exists\n(Possibly for another Gas Monitor)"},
            {240, "Unable to open task \"%s\" (%s)\nAnother program measures or uploads into it"}};
}

// The unit's setter and its count of units.
bool SetUnit(const std::string& unit, int value) {
    SystemDatabase& system = GetSystemDatabase();
    if (unit == "pressure") {
        system.SetPressureUnit(value % 4);
    } else if (unit == "length") {
        system.SetLengthUnit(value % 2);
    } else if (unit == "gas") {
        system.SetGasConcUnit(value % 6);
    } else {
        std::fprintf(stderr, "unknown unit %s\n", unit.c_str());
        return false;
    }
    system.SaveGlobalSettings();
    return true;
}

void CloseTask() {
    GetCurrentSequence().Settings().CloseTaskSequence();
    GetMeasurementStore().CloseRecordsets();
    GetSystemDatabase().SetTaskOpen(false);
}

// Makes the task as File > New does; false when it was not made.
bool NewTask(const std::string& description, const std::string& serial, std::string& name) {
    CloseTask();
    try {
        name = CreateMeasurementTask(GetCurrentSequence().Settings(), description, serial);
    } catch (const CException& e) {
        std::fprintf(stderr, "new %s: %s\n", description.c_str(), e.GetErrorMessage().c_str());
        return false;
    }
    GetSystemDatabase().SetTaskOpen(true);
    return true;
}

// Opens a stored task as File > Open does, which makes its data source anew.
bool OpenTask(const std::string& description, const std::string& name) {
    CloseTask();
    SystemDatabase& system = GetSystemDatabase();
    system.SetTaskName(name);
    try {
        LockStoredTask(description, TaskUse::Measuring);
        OpenStoredTask(GetCurrentSequence().Settings(), description);
    } catch (const CException& e) {
        std::fprintf(stderr, "open %s: %s\n", description.c_str(), e.GetErrorMessage().c_str());
        return false;
    }
    system.SetTaskOpen(true);
    return true;
}

int Rounds(const std::string& prefix, int count, const std::string& unit, const std::string& report) {
    std::ofstream made(report, std::ios::app);
    for (int n = 0; n < count; ++n) {
        const std::string own = prefix + " " + std::to_string(n);
        std::string name;
        if (!NewTask(own, "T0001234", name)) {
            return 1;
        }
        made << own << "=" << name << std::endl;
        const std::string both = "Both " + std::to_string(n);
        std::string bothName;
        CloseTask();
        try {
            bothName = CreateMeasurementTask(GetCurrentSequence().Settings(), both, "T0001234");
            made << both << "=" << bothName << std::endl;
        } catch (const COException& e) {
            if (e.GetStringId() != TaskExistsId) {
                std::fprintf(stderr, "new %s: %s\n", both.c_str(), e.GetErrorMessage().c_str());
                return 1;
            }
        } catch (const CException& e) {
            std::fprintf(stderr, "new %s: %s\n", both.c_str(), e.GetErrorMessage().c_str());
            return 1;
        }
        if (!OpenTask(own, name) || !SetUnit(unit, n)) {
            return 1;
        }
    }
    CloseTask();
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    SetMessageSink(std::make_shared<PrintingSink>());
    SetStringTable(std::make_shared<MapStringTable>(Texts()));
    const std::string mode = argc > 1 ? argv[1] : "";
    if (!((mode == "new" && argc == 4) || (mode == "rounds" && argc == 6) || (mode == "unit" && argc == 4))) {
        std::fprintf(stderr,
                     "usage: task-list-runner new DESCRIPTION SERIAL | rounds PREFIX COUNT UNIT REPORT | "
                     "unit UNIT VALUE\n");
        return 2;
    }
    SystemDatabase& system = GetSystemDatabase();
    if (!system.OpenSystemDatabase()) {
        std::fprintf(stderr, "system database\n");
        return 1;
    }
    NotificationHub& hub = GetNotificationHub();
    hub.Attach(&GetMeasurementStore());
    hub.Attach(&GetCurrentSequence());
    int result = 0;
    if (mode == "new") {
        std::string name;
        result = NewTask(argv[2], argv[3], name) ? 0 : 1;
        CloseTask();
    } else if (mode == "rounds") {
        result = Rounds(argv[2], std::stoi(argv[3]), argv[4], argv[5]);
    } else {
        result = SetUnit(argv[2], std::stoi(argv[3])) ? 0 : 1;
    }
    hub.Detach(&GetCurrentSequence());
    hub.Detach(&GetMeasurementStore());
    system.CloseSystemDatabase();
    return result;
}
