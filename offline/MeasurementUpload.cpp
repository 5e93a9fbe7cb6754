/*
 * Runs the offline record upload against the open task and stores its records as they arrive.
 * UploadMeasurements reloads the task's sequence and checks the monitor. StartUpload resets the
 * per-upload state and runs the transaction. Each notice of that transaction comes back through
 * OnComplete into StoreUploadedMeasurements, which drains the waiting records into StoreRecord one
 * by one. The progress dialog's modal loop keeps UploadMeasurements waiting until CloseDialog ends
 * it. OnUploadFinished then compares the stored and logged counts to decide whether the sequence
 * is closed or left open for a later upload.
 */
#include "MeasurementUpload.h"

#include "CurrentSequence.h"
#include "DbException.h"
#include "MeasurementStore.h"
#include "Messages.h"
#include "MonitorConnection.h"
#include "NotificationHub.h"
#include "OfflineTransactions.h"
#include "ReceivedValues.h"
#include "SystemDatabase.h"
#include "TaskChange.h"
#include "TextTable.h"
#include "TransactionDialogs.h"

#include <ctime>

namespace {

// The setup's norm temperature is subtracted by this to give the °C that monitorNormTemperature_
// holds.
constexpr float KelvinOffset = 273.15f;

// Clears a flag when the scope ends.
class FlagScope {
public:
    // Sets the flag when built and clears it when destroyed, also when the scope is left by an
    // exception; StoreUploadedMeasurements uses it to guard against being entered again.
    explicit FlagScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~FlagScope() { flag_ = false; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& flag_;
};

// Turns the measurement store's alarm evaluation off while it lives.
class AlarmEvaluationOff {
public:
    // The destructor switches evaluation on whatever it was before, also when an exception leaves
    // the scope.
    AlarmEvaluationOff() { GetMeasurementStore().SetAlarmEvaluation(false); }
    ~AlarmEvaluationOff() { GetMeasurementStore().SetAlarmEvaluation(true); }
    AlarmEvaluationOff(const AlarmEvaluationOff&) = delete;
    AlarmEvaluationOff& operator=(const AlarmEvaluationOff&) = delete;
};

// True only while a task change is current and that change has failed; with no current change
// there is no failure.
bool ChangeFailed() {
    const TaskChange* change = TaskChange::Current();
    return change != nullptr && change->Failed();
}

} // namespace

MeasurementUpload::MeasurementUpload(MonitorConnection& connection, QWidget* parent)
    : TransactionClient(connection.GetMonitor(), false), connection_(connection), dialog_(parent) {
    // Cancel only asks a running transaction to abort; before the upload starts or after it
    // finishes the button does nothing here, so cancelled_ marks only an interrupted upload.
    dialog_.SetCancelAction([this] {
        if (upload_ && upload_->GetState() != Transaction::Finished) {
            cancelled_ = true;
            upload_->RequestAbort();
        }
    });
}

MeasurementUpload::~MeasurementUpload() = default;

bool MeasurementUpload::UploadMeasurements(const OptionalTime& start, const OptionalTime& stop) {
    dialog_.SetCaption(LoadStringText(UploadingCaptionId));
    dialog_.SetText(LoadStringText(UploadingTextId));
    // The communication phase shows a percentage; OnCommunicationFinished may later set the range
    // to a record count.
    dialog_.SetRange(100);
    dialog_.SetPosition(0);
    SequenceSettings& sequence = GetCurrentSequence().Settings();
    try {
        // Closing and reopening reloads the task's sequence before it is changed; a database error
        // ends the upload before the monitor is touched.
        sequence.CloseTaskSequence();
        sequence.OpenTaskSequence();
    } catch (const CException& e) {
        ShowExceptionMessage(e);
        return false;
    }
    if (continuing_) {
        // The sequence's row was last saved with its first measurement.
        sequence.SetLastMeasNo(lastStored_.GetNumber());
        sequence.SetLastMeasTime(lastStored_.GetTime());
    }
    if (!connection_.RunMonitorIdDialog() || !connection_.CheckSerialNumber()) {
        return false;
    }
    if (!StartUpload(start, stop)) {
        return false;
    }
    // Lives to the end of the function, so evaluation stays off through the dialog's loop and the
    // restoring of units.
    const AlarmEvaluationOff alarmsOff;
    if (continuing_) {
        GetMeasurementStore().ResumeSequence(lastStored_);
    } else {
        GetNotificationHub().Post(NotifySequenceStarted);
    }
    // finished_ is already set when OnUploadFinished ran before this point, and then no dialog is
    // shown; otherwise exec waits until CloseDialog ends it.
    if (!finished_) {
        dialog_.exec();
    }
    // upload_ is still set here, and RestoreMonitorUnits takes the saved units from it.
    if (upload_ && upload_->UnitsNeedRestoring()) {
        RestoreMonitorUnits();
    }
    Release();
    // With upload_ reset, the Cancel action does nothing. True is returned also for an aborted or
    // incomplete upload; IsAborted, IsComplete and ResultText tell how it ended.
    upload_.reset();
    return true;
}

bool MeasurementUpload::StartUpload(const OptionalTime& start, const OptionalTime& stop) {
    if (!connection_.PrepareSequenceStart()) {
        return false;
    }
    SequenceSettings& sequence = GetCurrentSequence().Settings();
    sequence.SetOfflineSequence(true);
    sequence.SaveSequence();

    GasMonitor& monitor = connection_.GetMonitor();
    // A valid start time in the future gives DelayedStart; an invalid or past one gives Starting.
    state_ = start.valid != 0 && start.time > std::time(nullptr) ? DelayedStart : Starting;
    monitorNormTemperature_ = monitor.Setup().normTemperature - KelvinOffset;
    // Each per-upload field is reset here, but continuing_, lastStored_ and lastMeasurement_ keep
    // what the setters gave them before the upload.
    lastRecord_ = MeasRecord();
    recordsStored_ = false;
    aborted_ = false;
    firstRecord_ = true;
    complete_ = false;
    resultText_.clear();
    alreadyStored_ = 0;
    storedNow_ = 0;
    communicationFinished_ = false;
    updating_ = false;
    finished_ = false;
    cancelled_ = false;
    // Set before Run because the notice handlers reach the transaction through upload_ for its
    // pending count and RequestAbort.
    upload_ = CreateUploadMeasurementsTransaction(monitor, *this);
    monitor.SetSequenceTimes(start.time, start.valid != 0, stop.time, stop.valid != 0);
    Run(upload_);
    return true;
}

void MeasurementUpload::StoreUploadedMeasurements(Transaction& notice) {
    auto& upload = static_cast<UploadMeasurementsTransaction&>(notice);
    // Keeps the transaction alive until this call returns, even if upload_ is reset meanwhile.
    const std::shared_ptr<Transaction> keep = notice.shared_from_this();
    if (!updating_ && dialog_.isVisible()) {
        dialog_.SetPosition(upload.GetPercent());
    }
    if (notice.IsCompleted() && !communicationFinished_) {
        OnCommunicationFinished(notice);
    }
    // A nested notice only updates the progress. The outer loop stores the records it left
    // waiting, so records keep their order and the finish is handled once, after the last is
    // stored.
    if (busy_) {
        return;
    }
    const FlagScope busy(busy_);
    // Example: five records waiting at the switch to the updating phase give range 5 and position
    // 1; each stored record adds one, and the dialog closes after the fourth, when one is left.
    while (upload.GetPendingCount() > 0) {
        StoreRecord(upload.PopRecord());
        if (updating_) {
            dialog_.SetPosition(dialog_.GetPosition() + 1);
            if (upload.GetPendingCount() <= 1) {
                CloseDialog();
            }
        }
    }
    if (notice.IsCompleted() && !finished_) {
        OnUploadFinished();
    }
}

void MeasurementUpload::OnCommunicationFinished(Transaction& notice) {
    communicationFinished_ = true;
    if (!aborted_) {
        CheckCompletion(notice, cancelled_); // a failed upload says so; Cancel is no failure
    }
    // From UpdatingPhaseRecords waiting records the dialog stays open and counts them; with fewer,
    // or after an abort, it closes at once.
    const int waiting = upload_ ? upload_->GetPendingCount() : 0;
    if (waiting >= UpdatingPhaseRecords && !aborted_) {
        updating_ = true;
        dialog_.SetCaption(LoadStringText(UpdatingCaptionId));
        dialog_.SetText(LoadStringText(UpdatingTextId));
        dialog_.SetRange(waiting);
        dialog_.SetPosition(1);
    } else {
        CloseDialog();
    }
}

void MeasurementUpload::StoreRecord(MeasRecord record) {
    if (aborted_) {
        return;
    }
    SequenceSettings& sequence = GetCurrentSequence().Settings();
    // Records are compared by time only, so a record at exactly lastStored_'s time is also counted
    // as stored and passed over.
    if (continuing_ && record.GetTime() <= lastStored_.GetTime()) {
        ++alreadyStored_;
        return;
    }
    // Only a fresh upload checks its first record; a time equal to the task's last measurement
    // counts as older and refuses the whole upload before anything reaches the store.
    if (firstRecord_ && !continuing_) {
        firstRecord_ = false;
        if (lastMeasurement_ >= record.GetTime()) {
            RefuseOlderSequence();
            return;
        }
    }
    ReceivedValueConditions conditions;
    for (int filter = 0; filter < GasFilterCount; ++filter) {
        conditions.molecularWeights[static_cast<std::size_t>(filter)] = sequence.GetFilterMolWeight(filter);
    }
    // The monitor computed every logged value at its own normalisation temperature.
    conditions.gasTemperature = monitorNormTemperature_;
    conditions.waterTemperature = monitorNormTemperature_;
    conditions.temperatureUnit = GetSystemDatabase().GetTemperatureUnit();
    // The record's values are converted in place with these conditions before it is kept and
    // posted.
    ConvertReceivedValues(record, conditions);
    lastRecord_ = record;
    recordsStored_ = true;
    ++storedNow_;
    GetNotificationHub().PostWithRecord(NotifyNewMeasurement, record);
    if (ChangeFailed()) {
        // The upload is one change that can no longer be stored: the rest is not read.
        aborted_ = true;
        if (upload_) {
            upload_->RequestAbort();
        }
    }
}

void MeasurementUpload::RefuseOlderSequence() {
    aborted_ = true;
    ShowMessage(SequenceOlderTextId);
    if (upload_) {
        upload_->RequestAbort();
    }
}

void MeasurementUpload::OnUploadFinished() {
    finished_ = true;
    CloseDialog();
    // In the Pausing or Paused state the finish only moves the state; the sequence and the result
    // text are left alone.
    if (state_ == Pausing) {
        state_ = Paused;
        return;
    }
    if (state_ == Paused) {
        return;
    }
    state_ = Idle;
    if (aborted_) {
        GetNotificationHub().Post(NotifySequenceStopped);
        return;
    }
    // Without a count of logged records the upload is never complete. Example: 25 logged, 10
    // passed over and 15 stored now make 25 ≥ 25, so it is complete; with 12 stored now the text
    // says 22 of 25.
    const bool counted = upload_ && upload_->WasCounted();
    const int logged = counted ? upload_->GetRecordCount() : 0;
    const bool sequenceHasRecords = recordsStored_ || continuing_;
    // Every record the monitor holds is stored, also when the link failed or Cancel came after
    // the last of them.
    complete_ = counted && GetStoredCount() >= logged;
    if (!complete_) {
        if (sequenceHasRecords) {
            // The sequence stays open without its stop event, so that the next upload of it goes
            // on after its last record; its row spans the records stored so far.
            GetCurrentSequence().Settings().SaveSequence();
            if (counted) {
                resultText_ = std::to_string(GetStoredCount()) + " of " + std::to_string(logged) +
                              " logged measurements stored.\nUpload the sequence into this task again to "
                              "store the rest.";
            }
            return;
        }
        // Nothing of the sequence was stored, so it is only reported as stopped and not saved.
        GetNotificationHub().Post(NotifySequenceStopped);
        return;
    }
    // continuing_ counts as having records, so an upload that adds nothing to a continuation still
    // closes the sequence.
    if (sequenceHasRecords) {
        GetMeasurementStore().CloseSequence(&GetCurrentSequence().Settings());
    }
    GetNotificationHub().Post(NotifySequenceStopped);
    if (logged > 0) {
        resultText_ = "Upload finished: all " + std::to_string(logged) +
                      " logged measurements of the gas monitor are stored in the task.";
    } else if (continuing_) {
        resultText_ = "Upload finished: the gas monitor holds no more logged measurements.\nThe task's "
                      "sequence is closed with the measurements stored before.";
    } else {
        resultText_ = "Upload finished: the gas monitor holds no logged measurements.";
    }
}

void MeasurementUpload::RestoreMonitorUnits() {
    TransactionWaitDialog wait(connection_.GetMonitor(), true, dialog_.parentWidget());
    wait.SetText("Restoring the units of the gas monitor...");
    // The restore transaction takes upload_ for the units saved before the switch; a failure only
    // warns.
    if (!wait.RunTransaction(
            CreateRestoreUnitsTransaction(connection_.GetMonitor(), wait.Client(), *upload_))) {
        ShowMessageText("The gas monitor could not be set back to its own units: it still reports in mg/m3.\n"
                        "Set its units again with Download Settings.");
    }
}

void MeasurementUpload::CloseDialog() {
    // done ends the exec in UploadMeasurements; the visibility check makes a second call, such as
    // OnCommunicationFinished then OnUploadFinished, do nothing.
    if (dialog_.isVisible()) {
        dialog_.done(QDialog::Accepted);
    }
}
