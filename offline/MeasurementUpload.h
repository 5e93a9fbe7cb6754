#pragma once

#include "MeasRecord.h"
#include "OptionalTime.h"
#include "TransactionClient.h"
#include "UploadProgressDialog.h"

#include <ctime>
#include <memory>
#include <string>

class MonitorConnection;
class UploadMeasurementsTransaction;

// Brings the records the monitor logged into the open task: starts the record upload as the
// task's current sequence (marked as uploaded by the offline program) and stores each record as
// it arrives, as if measured online: converted to ppm, numbered on from the task's last
// measurement by the measurement store. At the end the sequence is closed and the next one
// appended.
//
// The first record must be later than the task's last measurement; otherwise the upload is
// aborted and nothing of it is stored (checked before the record reaches the measurement store,
// so neither the store nor the current sequence takes it). An upload that ends early (the link
// failed, or Cancel) keeps the records stored, says how many of the monitor's records that are,
// and leaves the sequence open: the next upload of the same sequence continues after its last
// record. Once every record the monitor holds is stored (also when the link failed or Cancel
// came after the last one), the sequence is closed, also by an upload that adds nothing. The monitor is set
// back to its own units when the upload ended after it had switched them. The measurement store's own alarm
// evaluation is off while uploading: only the alarms the monitor logged become alarm events.
class MeasurementUpload final : public TransactionClient {
public:
    enum State : int { Idle = 0, DelayedStart = 1, Starting = 2, Pausing = 5, Paused = 6 };

    static constexpr int UploadingCaptionId = 161;
    static constexpr int UploadingTextId = 220;
    static constexpr int SequenceOlderTextId = 228;
    static constexpr int UpdatingTextId = 232;
    static constexpr int UpdatingCaptionId = 233;
    // From this many records waiting when the communication has finished, the dialog shows
    // the storing of the rest.
    static constexpr int UpdatingPhaseRecords = 3;

    explicit MeasurementUpload(MonitorConnection& connection, QWidget* parent = nullptr);
    ~MeasurementUpload() override;

    // The task's sequence holds the first part of this very upload, which ended early with the
    // measurement lastStored (its number and time): the records up to that time are passed over,
    // the others are added.
    void SetContinuation(const MeasRecord& lastStored) {
        continuing_ = true;
        lastStored_ = lastStored;
    }
    // The time of the task's last measurement: the first record must be later.
    void SetLastMeasurement(std::time_t time) { lastMeasurement_ = time; }
    // The records of the monitor the task's sequence holds after the upload.
    int GetStoredCount() const { return alreadyStored_ + storedNow_; }

    // Reloads the task's sequence, checks the monitor's serial number and runs the record upload
    // in its progress dialog until every record received is stored. False when it did not start.
    bool UploadMeasurements(const OptionalTime& start, const OptionalTime& stop);
    // The offline start of a sequence: the checks of every start, the sequence marked as
    // uploaded and saved, then the record upload started. False when a check fails.
    bool StartUpload(const OptionalTime& start, const OptionalTime& stop);
    // Each notice of the record upload (GUI thread): moves the progress and stores the records
    // received; once all are stored and the upload has finished, closes the sequence.
    void StoreUploadedMeasurements(Transaction& notice);
    void OnComplete(Transaction& transaction) override { StoreUploadedMeasurements(transaction); }

    int GetState() const { return state_; }
    // The upload was refused or could not be stored: nothing of it is kept.
    bool IsAborted() const { return aborted_; }
    bool HasStoredRecords() const { return recordsStored_; }
    const MeasRecord& GetLastRecord() const { return lastRecord_; }
    // How the upload ended, for the user once the task has taken it: every record of the
    // monitor stored, or how many are and that the next upload stores the rest. Empty when it
    // did not start, or was refused or failed (which was said already).
    const std::string& ResultText() const { return resultText_; }
    // Every record the monitor holds is stored (else the result asks for another upload).
    bool IsComplete() const { return complete_; }
    UploadProgressDialog& ProgressDialog() { return dialog_; }

private:
    void StoreRecord(MeasRecord record);
    // The first record is not later than the sequence's last measurement: nothing is stored.
    void RefuseOlderSequence();
    void OnCommunicationFinished(Transaction& notice);
    void OnUploadFinished();
    void CloseDialog();
    // Sends the units the upload had saved back to the monitor; warns when that fails.
    void RestoreMonitorUnits();

    MonitorConnection& connection_;
    UploadProgressDialog dialog_;
    std::shared_ptr<UploadMeasurementsTransaction> upload_;
    MeasRecord lastRecord_;
    int state_ = Idle;
    float monitorNormTemperature_ = 0.0f; // °C
    bool recordsStored_ = false;
    bool aborted_ = false;
    bool firstRecord_ = false;
    bool communicationFinished_ = false;
    bool updating_ = false;
    bool finished_ = false;
    bool cancelled_ = false; // the user pressed Cancel before the upload had finished
    bool busy_ = false;      // storing further up the stack
    bool continuing_ = false;
    MeasRecord lastStored_;
    std::time_t lastMeasurement_ = 0;
    bool complete_ = false;
    std::string resultText_;
    int alreadyStored_ = 0; // passed over as stored by the upload that ended early
    int storedNow_ = 0;
};
