#pragma once

#include "DbException.h"

#include <string>

class SequenceSettings;

// A stored task could not be opened: the text names the task and what failed.
class TaskOpenError : public CException {
public:
    explicit TaskOpenError(std::string text) : text_(std::move(text)) {}
    std::string GetErrorMessage() const override { return text_; }

private:
    std::string text_;
};

// Opens the current task's sequence the way a program opens a stored task: loads the last
// sequence and closes an interrupted one. A missing task file throws the COException "Unable to
// open measurement task"; a database failure throws TaskOpenError naming the task (its
// description and name) and the step. A task whose repair failed is not left loaded as if sound.
void OpenStoredTask(SequenceSettings& sequence, const std::string& description);

// What a program opens a task for: to look at it (and add user events), or to measure or upload
// into it, which one program at a time may.
enum class TaskUse { Viewing, Measuring };

// Takes the current task's lock before its open reads or writes anything of it; to measure, also the
// writer's lock. When the task's file is missing, while Steward holds the task to delete or replace
// it, or, to measure, while another program measures or uploads into it, throws TaskOpenError naming
// the task and why (the missing file by its path); nothing of the task has been touched then.
void LockStoredTask(const std::string& description, TaskUse use);

// Shows why a stored task could not be opened: a failure of OpenStoredTask names the task and the
// step in full; any other exception (the missing file) is shown with its text.
void ShowTaskOpenFailure(const CException& exception);
