#pragma once

#include "MeasRecord.h"

#include <functional>
#include <optional>
#include <string>

class MonitorConnection;
class QWidget;

// Where "Upload Sequence" puts the monitor's sequence: a new task for the description, or the
// existing task of that name (none selected: an empty name).
struct UploadTarget {
    bool newTask = false;
    std::string description;
    std::string taskName;
};

// "Upload Sequence": brings the settings the monitor logged under and its logged records into a
// new or an existing measurement task, as the task's next sequence. The monitor's sequence must be
// newer than the task's last measurement, and a locked filter must use the bank it was measured
// with. Everything from taking over the monitor's settings to the closed sequence with its
// records is one change of the task: a failure, or the end of the program in the middle, leaves
// the task as it was before.
class SequenceUpload {
public:
    static constexpr int UnableToCreateDocumentTextId = 138;
    static constexpr int SelectItemTextId = 139;
    static constexpr int SequenceOlderTextId = 228;
    static constexpr int ActiveBankDiffersTextId = 231;

    // ensureConnected connects to the monitor (the page ends the program when the user gives up).
    SequenceUpload(MonitorConnection& connection, std::function<bool()> ensureConnected,
                   QWidget* parent = nullptr);

    // Runs the whole upload. taskCreated is told when a new task was made (the page's list), and
    // again when the new task is taken back because nothing of the upload could be stored.
    void OnUploadSequence(const UploadTarget& target, const std::function<void()>& taskCreated = {});

private:
    bool CreateTask(const UploadTarget& target);
    bool OpenTask(const UploadTarget& target);
    // The monitor's offline start against the task's last measurement (a sequence left open by
    // an upload that ended early continues), the locked filters' banks.
    bool CheckMonitorSequence();
    // False when nothing of the upload was stored.
    bool UploadIntoTask();

    MonitorConnection& connection_;
    std::function<bool()> ensureConnected_;
    // The task's last measurement, if any.
    std::optional<MeasRecord> lastMeasurement_;
    // The task's sequence holds the first part of the monitor's sequence from an upload that
    // ended early, up to the task's last measurement.
    bool unfinished_ = false;
    QWidget* parent_;
};
