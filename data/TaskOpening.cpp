#include "TaskOpening.h"

#include "DataStringIds.h"
#include "Messages.h"
#include "SequenceSettings.h"
#include "SystemDatabase.h"
#include "TextTable.h"

#include <initializer_list>

namespace {

[[noreturn]] void Fail(SequenceSettings& sequence, const std::string& description, const std::string& what) {
    sequence.CloseTaskSequence();
    const std::string name = GetSystemDatabase().GetTaskName();
    throw TaskOpenError("Unable to open measurement task \"" + description + "\" (" + name + "): " + what);
}

// The string table's text with each "%s" replaced by the next of the values.
std::string FillIn(std::string text, std::initializer_list<std::string> values) {
    std::size_t at = 0;
    for (const std::string& value : values) {
        at = text.find("%s", at);
        if (at == std::string::npos) {
            break;
        }
        text.replace(at, 2, value);
        at += value.size();
    }
    return text;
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

void LockStoredTask(const std::string& description, TaskUse use) {
    SystemDatabase& system = GetSystemDatabase();
    if (!system.LockTaskFile()) {
        const char* kind = system.UsesCalibrationTasks() ? "calibration" : "measurement";
        throw TaskOpenError("Unable to open " + std::string(kind) + " task \"" + description + "\" (" +
                            system.GetTaskName() + "): Steward is deleting or replacing it.");
    }
    if (use == TaskUse::Measuring && !system.LockTaskForWriting()) {
        throw TaskOpenError(FillIn(LoadStringText(GetDataStringIds().taskOpenForMeasuring),
                                   {description, system.GetTaskName()}));
    }
}

void ShowTaskOpenFailure(const CException& exception) {
    if (dynamic_cast<const TaskOpenError*>(&exception) != nullptr) {
        ShowMessageText(exception.GetErrorMessage());
    } else {
        ShowExceptionMessage(exception);
    }
}
