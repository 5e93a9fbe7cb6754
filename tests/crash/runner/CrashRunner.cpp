// The crash tests' program: one run of the online program's storing code against the simulated
// monitor, as the program does it, without windows. It opens the task of the program folder the
// way Open does (refusing a task that another program measures into, repairing an interrupted
// sequence) or makes it, uploads the monitor's filter information when the system database has
// none, saves the sequence with its alarms, measures the given number of records and stops. The
// crash test ends it with SIGKILL at a chosen point (TARNPC_KILL_POINT) and checks what it left.
//
// Usage: crash-runner REPORT_FILE RECORDS [USER_EVENT_AFTER [STARTS]]. Every record is appended
// to REPORT_FILE as its number once it is stored (committed). With USER_EVENT_AFTER (0 or more),
// once that many records are stored the user attaches a user event to the next measurement, as
// the User Event dialog does. STARTS (default 1) is how often the user tries to start the sequence
// in all: when the program gives the sequence up (the monitor stopped answering), the user starts
// it again while tries are left. Exit 0 when the run went through, 1 when it failed.

#include "AlarmDefinition.h"
#include "CrashTexts.h"
#include "RunnerStart.h"
#include "TaskOpening.h"
#include "TextTable.h"
#include "WaitWithEvents.h"

#include <QApplication>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

constexpr const char* TaskDescription = "Crash test";
constexpr const char* UserEventText = "Span gas on";

// Notes every stored record: code 3 follows the delivery of code 5, whose change has then been
// committed; a record still waiting to be stored is not noted.
class StoredReporter : public Observer {
public:
    explicit StoredReporter(const char* path) : fd_(::open(path, O_WRONLY | O_CREAT | O_APPEND, 0644)) {}
    ~StoredReporter() override { ::close(fd_); }
    void Update(Subject* subject) override {
        auto& hub = *static_cast<NotificationHub*>(subject);
        if (hub.GetState() != NotifyNewData || GetMeasurementStore().CheckStoreState() != 0) {
            return;
        }
        const std::string line = std::to_string(hub.GetLastRecord().GetNumber()) + "\n";
        if (::write(fd_, line.data(), line.size()) < 0) {
            std::perror("report");
        }
        ++stored;
    }
    int stored = 0;

private:
    int fd_;
};

AlarmDefinition Alarm(int filter, float limit, std::uint8_t options) {
    AlarmDefinition alarm;
    alarm.SetAlarmFilter(filter);
    alarm.SetOptionMask(options);
    alarm.SetAlarmLimit(limit);
    return alarm;
}

// Opens the stored task of the monitor, or makes it.
bool OpenOrMakeTask(SystemDatabase& system, SequenceSettings& sequence, const std::string& serial) {
    const std::vector<TaskListEntry> tasks = system.ReadTaskList(serial, false);
    try {
        if (tasks.empty()) {
            system.CreateTaskDatabase(TaskDescription, serial);
            LockStoredTask(TaskDescription, TaskUse::Measuring);
            sequence.OpenTaskSequence();
            sequence.SetTaskSerialNum(serial);
        } else {
            system.SetTaskName(tasks.front().name);
            LockStoredTask(tasks.front().description, TaskUse::Measuring);
            OpenStoredTask(sequence, tasks.front().description);
        }
    } catch (const CException& e) {
        std::fprintf(stderr, "open: %s\n", e.GetErrorMessage().c_str());
        return false;
    }
    system.SetTaskOpen(true);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc > 5) {
        std::fprintf(stderr, "usage: crash-runner REPORT_FILE RECORDS [USER_EVENT_AFTER [STARTS]]\n");
        return 2;
    }
    QApplication application(argc, argv);
    const int records = std::stoi(argv[2]);
    const int userEventAfter = argc >= 4 ? std::stoi(argv[3]) : -1;
    int starts = argc == 5 ? std::stoi(argv[4]) : 1;
    SetMessageSink(std::make_shared<PrintingSink>());
    SetStringTable(std::make_shared<MapStringTable>(CrashTexts()));

    if (!StartStoringSystem()) {
        return 1;
    }
    SystemDatabase& system = GetSystemDatabase();
    StoredReporter reporter(argv[1]);
    NotificationHub& hub = GetNotificationHub();
    hub.Attach(&reporter);

    MonitorConnection::Settings settings = QuickConnectionSettings();
    settings.monitor.sequenceTiming.samplingPeriod = std::chrono::milliseconds(30);
    settings.recordPause = [](std::chrono::milliseconds) {};
    MonitorConnection connection(settings);
    connection.SetupSerialLink();
    // The pseudo-terminal delivers each reply at once: no need to wait 100 ms for more.
    connection.GetSerialLink().SetReadInterval(5);
    if (!connection.EnsureConnected(false)) {
        std::fprintf(stderr, "connect\n");
        return 1;
    }
    const std::string serial = connection.GetMonitor().Setup().serialNumber.Str();
    if (!connection.CheckFilterConfiguration(serial)) {
        std::fprintf(stderr, "filter information\n");
        return 1;
    }

    SequenceSettings& sequence = GetCurrentSequence().Settings();
    if (!OpenOrMakeTask(system, sequence, serial)) {
        return 1;
    }
    for (const int filter : {0, 2}) {
        sequence.SetFilterActive(filter, true);
        sequence.SetActiveBank(filter, 0);
    }
    sequence.Alarms() = {Alarm(0, 1.0e6f, 0x04), Alarm(2, 0.0f, 0x01)};
    sequence.SaveSequence();

    // Starts the sequence, trying again while tries are left.
    const auto start = [&] {
        do {
            if (starts-- <= 0) {
                return false;
            }
        } while (!connection.StartSequence(0, false, 0, false));
        return true;
    };
    // Measures until count records are stored; a sequence that ended by itself is started again.
    const auto measureUntil = [&](int count) {
        for (;;) {
            if (!WaitWithEvents([&] {
                    return reporter.stored >= count || connection.GetState() == MonitorConnection::Idle;
                })) {
                return false;
            }
            if (reporter.stored >= count) {
                return true;
            }
            if (!start()) {
                return false;
            }
        }
    };
    if (!start()) {
        std::fprintf(stderr, "start\n");
        return 1;
    }
    if (!measureUntil(userEventAfter)) {
        std::fprintf(stderr, "measure\n");
        return 1;
    }
    if (userEventAfter >= 0) {
        GetMeasurementStore().SetPendingUserEvent(MeasEvent(EventUser, UserEventText, 2.0f));
    }
    if (!measureUntil(records)) {
        std::fprintf(stderr, "measure\n");
        return 1;
    }
    connection.Stop();
    if (!WaitWithEvents([&] { return connection.GetState() == MonitorConnection::Idle; })) {
        std::fprintf(stderr, "stop\n");
        return 1;
    }
    hub.Detach(&reporter);
    return 0;
}
