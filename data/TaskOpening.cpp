/*
 * Opens a stored task's sequence settings, then checks and locks its database file, turning each
 * failure into a TaskOpenError with a readable reason. OpenStoredTask reads the settings and
 * closes a sequence left interrupted, closing the settings again before it throws. LockStoredTask
 * checks the file's existence and access, then takes the shared lock and, when measuring, the
 * writer's lock. ShowTaskOpenFailure shows a TaskOpenError's own text and hands other exceptions
 * to the general message.
 */
#include "TaskOpening.h"

#include "DataStringIds.h"
#include "Messages.h"
#include "SequenceSettings.h"
#include "SystemDatabase.h"
#include "TextTable.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <initializer_list>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace {

[[noreturn]] void Fail(SequenceSettings& sequence, const std::string& description, const std::string& what) {
    // The settings are closed before the throw, so a failed open leaves none open.
    sequence.CloseTaskSequence();
    const std::string name = GetSystemDatabase().GetTaskName();
    throw TaskOpenError("Unable to open measurement task \"" + description + "\" (" + name + "): " + what);
}

// The string table's text with each "%s" replaced by the next of the values.
std::string FillIn(std::string text, std::initializer_list<std::string> values) {
    std::size_t at = 0;
    for (const std::string& value : values) {
        // The search resumes after the inserted value, so a "%s" inside a value is never filled.
        // For example, "%s (%s)" with "a" and "B" gives "a (B)"; surplus values are dropped.
        at = text.find("%s", at);
        if (at == std::string::npos) {
            break;
        }
        text.replace(at, 2, value);
        at += value.size();
    }
    return text;
}

// Why the task's file cannot be read or written: no permission (with the file), or the system's
// reason after the file.
std::string FileAccessText(int error, const char* access, const std::filesystem::path& file) {
    if (error == EACCES || error == EPERM) {
        return "no permission to " + std::string(access) + " the task file " + file.string() + ".";
    }
    return file.string() + ": " + std::generic_category().message(error) + ".";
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
    const auto fail = [&](const std::string& why) {
        const char* kind = system.UsesCalibrationTasks() ? "calibration" : "measurement";
        throw TaskOpenError("Unable to open " + std::string(kind) + " task \"" + description + "\" (" +
                            system.GetTaskName() + "): " + why);
    };
    // A file this user may not read, or not write to measure into it, is refused for that reason.
    const std::filesystem::path file = system.DatabaseFile(
        system.GetTaskName(), system.UsesCalibrationTasks() ? CaliTaskDataSource : MeasTaskDataSource);
    std::error_code error;
    // Existence and access are checked before locking, so a missing or unreadable file gets its
    // own reason rather than a lock failure.
    if (!std::filesystem::exists(file, error)) {
        fail(file.string() + " not found.");
    }
    for (const auto& [mode, access] : {std::pair{R_OK, "read"}, std::pair{W_OK, "write"}}) {
        // Read access is always checked and write access only for measuring; AT_EACCESS tests with
        // the effective user and group.
        if ((mode == R_OK || use == TaskUse::Measuring) &&
            ::faccessat(AT_FDCWD, file.c_str(), mode, AT_EACCESS) != 0) {
            fail(FileAccessText(errno, access, file));
        }
    }
    if (!system.LockTaskFile()) {
        fail("Steward is deleting or replacing it.");
    }
    if (use == TaskUse::Measuring && !system.LockTaskForWriting()) {
        // This message comes from the string table with the description and name filled in,
        // without the "Unable to open" prefix of the other failures.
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
