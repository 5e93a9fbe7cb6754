#pragma once

#include <functional>
#include <string>

class SequenceSettings;

// Makes a new task for the description and the monitor's serial number
// (SystemDatabase::CreateTaskDatabase) and makes it whole with `complete`: its sequence opened,
// what it has to hold stored. When that throws, `close` closes what was opened of the task and the
// task is taken back, so that neither the task list nor the disk keeps anything of it; the
// exception goes on, or on a full disk one that gives the system's reason with the task's file.
// The task's locks are taken first, the writer's among them (TaskUse::Measuring).
// Returns the task's name.
std::string CreateWholeTask(const std::string& description, const std::string& serial,
                            const std::function<void()>& complete, const std::function<void()>& close);

// A new measurement task made whole: its sequence opened as the current one and given the
// monitor's serial number, stored. When it cannot be, the sequence and the measurement store's
// recordsets are closed, nothing of the task is kept and the exception goes on.
std::string CreateMeasurementTask(SequenceSettings& sequence, const std::string& description,
                                  const std::string& serial);
