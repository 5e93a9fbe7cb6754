#include "TaskOpening.h"

#include "Messages.h"
#include "SequenceSettings.h"
#include "SystemDatabase.h"

namespace {

[[noreturn]] void Fail(SequenceSettings& sequence, const std::string& description, const std::string& what) {
    sequence.CloseTaskSequence();
    const std::string name = GetSystemDatabase().GetTaskName();
    throw TaskOpenError("Unable to open measurement task \"" + description + "\" (" + name + "): " + what);
}

} // namespace

void OpenStoredTask(SequenceSettings& sequence, const std::string& description) {
    try {
        sequence.OpenTaskSequence();
    } catch (const CDBException& e) {
        Fail(sequence, description, "reading its sequence settings: " + e.GetErrorMessage());
    }
    SystemDatabase& system = GetSystemDatabase();
    if (!system.CloseInterruptedSequence(sequence)) {
        Fail(sequence, description, system.RepairFailureText());
    }
}

void LockStoredTask(const std::string& description) {
    SystemDatabase& system = GetSystemDatabase();
    if (!system.LockTaskFile()) {
        const char* kind = system.UsesCalibrationTasks() ? "calibration" : "measurement";
        throw TaskOpenError("Unable to open " + std::string(kind) + " task \"" + description + "\" (" +
                            system.GetTaskName() + "): Steward is deleting or replacing it.");
    }
}

void ShowTaskOpenFailure(const CException& exception) {
    if (dynamic_cast<const TaskOpenError*>(&exception) != nullptr) {
        ShowMessageText(exception.GetErrorMessage());
    } else {
        ShowExceptionMessage(exception);
    }
}
