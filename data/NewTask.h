#pragma once

#include <functional>
#include <string>

class SequenceSettings;

// What storing the monitor's serial number in a new task is called in a failure text.
inline constexpr const char* NewTaskSerialChange = "storing the gas monitor's serial number in the new task";

// Runs the writes of the open task as one change (TaskChange); throws what failed, and nothing of
// them is stored then.
void StoreAsOneChange(const std::string& what, const std::function<void()>& writes);

// Makes a new task for the description and the monitor's serial number and makes it whole with
// `complete`: its sequence opened, what it has to hold stored. All of it is one change of the task
// list (TaskListChange), whose row is stored last: a description that a task has already is
// refused ("Task already exists"), the name is one that no row, file or data source uses, and no
// other program lists a task meanwhile. When a step throws, `close` closes what was opened of the
// task and the task is taken back, so that neither the task list nor the disk keeps anything of
// it; the exception goes on, or on a full disk one that gives the system's reason with the task's
// file. The task's locks are taken first, the writer's among them (TaskUse::Measuring).
// Returns the task's name.
std::string CreateWholeTask(const std::string& description, const std::string& serial,
                            const std::function<void()>& complete, const std::function<void()>& close);

// A new measurement task made whole: its sequence opened as the current one and given the
// monitor's serial number, stored. When it cannot be, the sequence and the measurement store's
// recordsets are closed, nothing of the task is kept and the exception goes on.
std::string CreateMeasurementTask(SequenceSettings& sequence, const std::string& description,
                                  const std::string& serial);
