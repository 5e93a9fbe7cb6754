#pragma once

#include <string>

class MeasurementControl;

// The stored window layout of the open task: reopening its windows and saving the open ones.
class OpenWindowsLayout {
public:
    virtual ~OpenWindowsLayout() = default;
    virtual void RestoreOpenWindows() = 0;
    // Empty when the layout was stored; otherwise why it could not be, in the driver's words
    // ("database or disk is full"), for the close to say.
    virtual std::string SaveOpenWindows() = 0;
};

// What the task's document and its window templates work with. Either may be missing: a program
// without a monitor connection never measures, and without a layout no windows are restored or
// saved.
struct TaskDocumentLinks {
    MeasurementControl* measurement = nullptr;
    OpenWindowsLayout* layout = nullptr;
};
