#pragma once

#include "CalibrationRun.h"
#include "MonitorConnectionPort.h"
#include "TaskProgramApp.h"

#include <functional>
#include <string>

class CalibrationConnection;
class CalibrationCurrentSequence;

// The dialogs of the calibration program's own commands. A missing dialog counts as cancelled.
struct CalibrationDialogs {
    // "Calibration Values" on the working values (Ctrl+Alt+Shift+F).
    std::function<void()> calibrationValues;
    // During Calculate: the averages of one interval, and the result at the end.
    // The interval's averages may be changed there: the calculation goes on with them.
    std::function<void(const std::string& title, IntervalAverage& average, double concentration)>
        intervalValues;
    std::function<void(const CalculationResult& result)> calculationResult;
    // The download sheet of the working values, the Upload Banks and the Download Banks dialogs.
    std::function<void()> downloadValues;
    std::function<void()> uploadBanks;
    std::function<void()> downloadBanks;
};

// What the calibration application works with: the parts it shares with the online program
// (windows by template id, the task dialogs, the sequence sheet, Units, Communication, the waits
// of the end; no layout is stored for a calibration task), and its own dialogs.
struct CalibrationParts {
    TaskProgramParts common;
    // The hidden window that prints the bank report (the second template of id 135).
    TaskWindowKind report;
    CalibrationDialogs dialogs;
};

// Holds the task program's view of the connection for the application's base, which is made
// before the application's own members.
struct CalibrationConnectionPort {
    explicit CalibrationConnectionPort(MonitorConnection& connection) : port(connection) {}
    MonitorConnectionPort port;
};

// The calibration program's application: the five window templates (numeric, graphic, cursor
// values, status, and the hidden frame of the bank report), the task commands for calibration
// tasks, the sequence commands, the calculation, the bank transfers and the printed bank report.
class CCalibrationApp : private CalibrationConnectionPort, public TaskProgramApp {
public:
    CCalibrationApp(CalibrationConnection& connection, CalibrationCurrentSequence& sequence,
                    CalibrationParts parts);
    ~CCalibrationApp() override;

    bool InitInstance() override;

private:
    void AddCommands();
    void AttachObservers();
    bool ConnectionIdle() const;

    void OnNewTask();
    void OnOpenTask();
    void OnStartSequence();
    void OnCalculate(bool showIntervals);
    void OnPrintAllBanks();
    void OnExit();
    void EndProgram();

    CalibrationConnection& connection_;
    CalibrationCurrentSequence& sequence_;
    TaskWindowKind report_;
    CalibrationDialogs dialogs_;
    bool observersAttached_ = false;
};
