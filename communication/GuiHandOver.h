#pragma once

// The command a program's main window handles by running the completed transactions
// (ProcessCompletedTransactions): 214 in online and offline, 226 in calibration.
inline constexpr int kTransactionsDoneCommand = 214;
inline constexpr int kCalibrationTransactionsDoneCommand = 226;

// The road from the worker thread to the GUI thread: a queued dispatch of a command id to the
// program's main window. PostCommand is called from any thread and returns at once; when no
// main window is there to take the command, nothing is dispatched.
class GuiHandOver {
public:
    virtual ~GuiHandOver() = default;

    virtual void PostCommand(int commandId) = 0;

protected:
    GuiHandOver() = default;
    GuiHandOver(const GuiHandOver&) = default;
    GuiHandOver& operator=(const GuiHandOver&) = default;
};
