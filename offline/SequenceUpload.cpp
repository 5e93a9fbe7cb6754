#include "SequenceUpload.h"

#include "COException.h"
#include "CurrentSequence.h"
#include "DbException.h"
#include "LastMeasurement.h"
#include "MeasurementStore.h"
#include "MeasurementUpload.h"
#include "Messages.h"
#include "MonitorConnection.h"
#include "NewTask.h"
#include "NotificationHub.h"
#include "OdbcTime.h"
#include "OfflineSequenceSetup.h"
#include "SystemDatabase.h"
#include "TaskChange.h"
#include "TaskOpening.h"
#include "TaskRecordsets.h"
#include "UploadSettingsDialog.h"

#include <optional>

namespace {

// Closes the task's sequence and the measurement recordsets (when loaded), gives the task's
// writer's lock up (so that online or calibration may open it to measure) and disconnects the
// monitor when the upload ends, however it ends.
class UploadEnd {
public:
    explicit UploadEnd(MonitorConnection& connection) : connection_(connection) {}
    ~UploadEnd() {
        GetCurrentSequence().Settings().CloseTaskSequence();
        GetMeasurementStore().CloseRecordsets();
        GetSystemDatabase().UnlockTaskForWriting();
        connection_.DisconnectMonitor();
    }
    UploadEnd(const UploadEnd&) = delete;
    UploadEnd& operator=(const UploadEnd&) = delete;

private:
    MonitorConnection& connection_;
};

// Whether the task's current sequence was uploaded from a monitor and has no stop event at the
// task's last measurement: an upload that ended early left it open.
bool IsUnfinishedUpload(const SequenceSettings& sequence, const std::optional<MeasRecord>& last) {
    if (!sequence.IsOfflineSequence() || !last) {
        return false;
    }
    CORecEvent events;
    events.m_strFilter = "[EventTime] = " + FormatOdbcTime(last->GetTime()) +
                         " AND [EventType] = " + std::to_string(EventSequenceStopped);
    events.Open();
    return events.IsEOF();
}

void CloseTask() {
    GetCurrentSequence().Settings().CloseTaskSequence();
    GetMeasurementStore().CloseRecordsets();
}

} // namespace

SequenceUpload::SequenceUpload(MonitorConnection& connection, std::function<bool()> ensureConnected,
                               QWidget* parent)
    : connection_(connection), ensureConnected_(std::move(ensureConnected)), parent_(parent) {
    if (!ensureConnected_) {
        ensureConnected_ = [this] { return connection_.EnsureConnected(false); };
    }
}

void SequenceUpload::OnUploadSequence(const UploadTarget& target, const std::function<void()>& taskCreated) {
    if (!ensureConnected_()) {
        return;
    }
    const UploadEnd end(connection_);
    lastMeasurement_.reset();
    unfinished_ = false;
    std::string createdTask;
    if (target.newTask) {
        if (!CreateTask(target)) {
            return;
        }
        createdTask = GetSystemDatabase().GetTaskName();
        if (taskCreated) {
            taskCreated();
        }
    } else if (target.taskName.empty()) {
        ShowMessage(SelectItemTextId);
        return;
    } else if (!OpenTask(target)) {
        return;
    }
    CUploadSettingsDlg settings(connection_.GetMonitor(), parent_);
    const bool uploaded = settings.RunUploadSettings() && CheckMonitorSequence() && UploadIntoTask();
    if (!uploaded && !createdTask.empty()) {
        // A new task that took nothing of the upload is not left in the list, empty.
        SystemDatabase& system = GetSystemDatabase();
        CloseTask();
        system.SetTaskOpen(false);
        system.DiscardCreatedTask(createdTask, target.description);
        if (taskCreated) {
            taskCreated();
        }
    }
}

bool SequenceUpload::CreateTask(const UploadTarget& target) {
    SystemDatabase& system = GetSystemDatabase();
    SequenceSettings& sequence = GetCurrentSequence().Settings();
    const std::string serial = connection_.GetMonitor().Setup().serialNumber.Str();
    CloseTask();
    try {
        // A task that cannot take the upload is not left in the list nor on the disk.
        CreateMeasurementTask(sequence, target.description, serial);
    } catch (const CException& e) {
        ReportException(UnableToCreateDocumentTextId, e);
        return false;
    }
    system.SetTaskOpen(true);
    system.SetTaskDescription(target.description);
    return true;
}

bool SequenceUpload::OpenTask(const UploadTarget& target) {
    SystemDatabase& system = GetSystemDatabase();
    system.SetTaskName(target.taskName);
    system.SetTaskDescription(target.description);
    CloseTask();
    SequenceSettings& sequence = GetCurrentSequence().Settings();
    try {
        LockStoredTask(target.description, TaskUse::Measuring);
        sequence.OpenTaskSequence();
        lastMeasurement_ = ReadLastMeasurement();
        unfinished_ = IsUnfinishedUpload(sequence, lastMeasurement_);
        if (!unfinished_) {
            OpenStoredTask(sequence, target.description);
        }
    } catch (const CException& e) {
        ShowTaskOpenFailure(e);
        system.SetTaskOpen(false);
        return false;
    }
    system.SetTaskOpen(true);
    return true;
}

bool SequenceUpload::CheckMonitorSequence() {
    SequenceSettings& sequence = GetCurrentSequence().Settings();
    const MonitorSetup& setup = connection_.GetMonitor().Setup();
    if (unfinished_ && setup.plannedStart.time > lastMeasurement_->GetTime()) {
        // The monitor has logged a newer sequence since: the one that ended early is closed as
        // it is, and the new one follows it.
        unfinished_ = false;
        SystemDatabase& system = GetSystemDatabase();
        if (!system.CloseInterruptedSequence(sequence)) {
            ShowMessageText(system.RepairFailureText());
            return false;
        }
    }
    // Compared with the task's last measurement: the task's current sequence is the empty one
    // that follows it, its times only placeholders.
    if (!unfinished_ && lastMeasurement_ && setup.plannedStart.time <= lastMeasurement_->GetTime()) {
        ShowMessage(SequenceOlderTextId);
        return false;
    }
    for (int n = 0; n < GasFilterCount; ++n) {
        if (sequence.IsFilterLocked(n) &&
            setup.channels[static_cast<std::size_t>(n)].selectedBank != sequence.GetActiveBank(n)) {
            ShowMessage(ActiveBankDiffersTextId);
            return false;
        }
    }
    return true;
}

bool SequenceUpload::UploadIntoTask() {
    SequenceSettings& sequence = GetCurrentSequence().Settings();
    std::optional<TaskChange> change;
    try {
        change.emplace("uploading the sequence of the monitor into sequence " +
                       std::to_string(sequence.GetSequenceNumber()));
    } catch (const CException& e) {
        ShowExceptionMessage(e);
        return false;
    }
    const MonitorSetup setup = connection_.GetMonitor().Setup();
    if (setup.samplingInterval > LongestSampleInterval) {
        ShowMessageText("The sampling interval of the gas monitor (" +
                        std::to_string(setup.samplingInterval) +
                        " min) is longer than a sequence can keep.\nThe sequence keeps " +
                        std::to_string(LongestSampleInterval) + " min.");
    }
    SetFromMonitorSetup(sequence, setup);
    sequence.SaveSequence();
    MeasurementUpload upload(connection_, parent_);
    if (unfinished_) {
        upload.SetContinuation(*lastMeasurement_);
    } else if (lastMeasurement_) {
        upload.SetLastMeasurement(lastMeasurement_->GetTime());
    }
    upload.UploadMeasurements(setup.plannedStart, setup.plannedStop);
    if (!change->Commit()) {
        ShowMessageText(change->FailureText() + "\n\nNothing of the upload was stored.");
        // What the store and the sequence hold in memory went ahead of the task.
        GetNotificationHub().Post(NotifyTaskChanged);
        sequence.ReloadAfterFailedChange();
        return false;
    }
    if (!upload.ResultText().empty()) {
        ShowMessageText(upload.ResultText(), MessageButtons::Ok,
                        upload.IsComplete() ? MessageIcon::Information : MessageIcon::Automatic);
    }
    return true;
}
