#pragma once

#include "AppendingSequence.h"
#include "MeasRecord.h"
#include "NotificationHub.h"
#include "Subject.h"
#include "TaskChange.h"
#include "TaskRecordsets.h"

#include <QPointer>
#include <QTimer>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// Writes every new measurement (hub code 5) into the open task's [Meas] table, numbered last + 1,
// with its events, the sequence start and stop events, the pending user event and the alarm
// events.
//
// A record and its events are one change (TaskChange) together with what the current sequence
// saves for it; the change is committed when the record has been delivered to every observer. A
// record that cannot be stored (the disk full, the database locked) keeps its number and its
// place and is stored as soon as the database takes it: with the next record, by a retry every
// few seconds (also after the sequence stopped), or first thing when the sequence stops, the task
// closes or a sequence starts. The failure is shown once, not for every record, and the
// measurement goes on. A sequence whose close could not be stored is closed the same way, with
// the records that wait. What goes with a record (the sequence saved at the first measurement of a
// task or sequence, a new air pressure, a user event at it) waits with it and is stored with it.
// Records still waiting when the task closes are lost, and the user is told which. Once the task's
// file is gone or replaced, nothing more is stored: that is said once, with the records lost.
class MeasurementStore : public Observer, public DeliveryEndObserver {
public:
    MeasurementStore();
    ~MeasurementStore() override;
    MeasurementStore(const MeasurementStore&) = delete;
    MeasurementStore& operator=(const MeasurementStore&) = delete;

    void Update(Subject* subject) override;
    void OnDeliveryEnd(NotificationHub& hub, int code) override;

    // The user event goes with the next stored measurement, in place of a pending one.
    void SetPendingUserEvent(const MeasEvent& event);
    void RemovePendingUserEvents();
    const std::vector<MeasEvent>& GetPendingEvents() const { return pending_; }
    // A user event at a measurement received (at the previous measurement, at a cursor), or its
    // removal (an empty text): while that measurement waits to be stored, the event waits with it,
    // in place of the user event it had, and is stored with it; else it is written at once, as one
    // change, and a failure is shown with what was being done.
    void PutUserEvent(const MeasRecord& at, const std::string& text, float value);

    // Saves the sequence (its row, the task's monitor and gases, its alarms): as a part of the
    // change of the measurement being stored when there is one, so that what the first
    // measurement of a task or sequence stores goes with it; else as one change of its own, with
    // the records that wait. What the database does not take is kept and saved with every later
    // change the store stores until one is stored (a failure of its own change is said, with
    // that); when the task closes first it is named lost.
    void SaveSequence(AppendingSequence& sequence);
    // The sequence is saved with the next change the store stores, the next measurement's at the
    // latest (a new air pressure goes into the database with the event that records it).
    void SaveSequenceWithNextMeasurement(AppendingSequence& sequence) {
        unsaved_ = &sequence;
        unsavedEntered_ = true;
    }

    // The last stored measurement: time, number and events.
    static const MeasRecord& GetLastStored();

    // Closes the running sequence as one change: the records still waiting, the stop event at the
    // last measurement and, when given, the sequence saved with its first and last measurement and
    // the next one appended. False when it could not be stored: that is always shown, and the
    // sequence stays open in the database (the current sequence keeps what it held) until a later
    // try closes it. A sequence of a task whose file is gone is not closed.
    bool CloseSequence(AppendingSequence* appendTo);

    // Stores what waits, without a message: the records not stored yet and, when it could not be
    // closed, the sequence they end. True when nothing waits any more. Windows that follow the
    // newest measurement hear of records stored so (code 3) when tellWindows is set.
    bool StoreWaiting(bool tellWindows = true);
    // Before a sequence starts: the sequence that could not be closed is closed first, with the
    // records that wait. False, with the reason shown, when it still cannot be: the start is
    // refused, so that no measurement is left outside every sequence.
    bool CloseSequenceBeforeStart();
    // Whether a sequence that ended could not be closed yet.
    bool HasUnclosedSequence() const { return unclosed_.has_value(); }
    // Counts the commits that stored records after their own notification (late): a window that
    // follows the newest measurement reads its range again when the count has changed.
    std::uint64_t LateStoreCount() const { return lateStores_; }

    // The task's current sequence goes on after measurements it stored before (an upload of the
    // monitor's memory continued after it ended early): the sequence counts as having stored
    // them, the last being lastStored, so that its stop event goes with that one when no further
    // measurement comes.
    void ResumeSequence(const MeasRecord& lastStored);

    // The open task is going to close once its sequence has ended: what cannot be stored until
    // then is not said on its own, but with the close (DiscardWaiting), in one message. False: the
    // close was given up, and failures are said as they come again.
    void SetTaskClosing(bool closing) { closing_ = closing; }
    // The open task closes: what waits is stored first (StoreWaiting). What still cannot be is
    // lost: one message names the lost measurements, a sequence left open (the next opening of
    // the task closes it) and, given why (the driver's cause), that the window layout could not be
    // stored; the store forgets them.
    void DiscardWaiting(const std::string& layoutFailure = {});

    // Closes [Meas] and [Event] with their connections (when the task is closed).
    void CloseRecordsets();
    // 0 when every record received is stored, else the number of records still waiting.
    int CheckStoreState() const { return static_cast<int>(waiting_.size()); }
    // The records received but not stored yet, oldest first, each with the events that go with it
    // (the windows show them with the stored ones).
    std::vector<MeasRecord> WaitingRecords() const;

    // Whether each stored measurement is tested against the sequence's alarms (on unless turned
    // off: measurements uploaded from the monitor's memory raise no alarms of the program's own).
    void SetAlarmEvaluation(bool on) { evaluateAlarms_ = on; }
    // How the text of an alarm event that came from the monitor names the filter (0-4, 5 for W);
    // empty: by the current sequence's gas name.
    void SetAlarmFilterName(std::function<std::string(int filter)> name) {
        alarmFilterName_ = std::move(name);
    }

private:
    // A received record with the events to store with it, numbered.
    struct WaitingRecord {
        MeasRecord record;
        std::vector<EventRow> events;
    };

    WaitingRecord Receive(MeasRecord& hubRecord);
    // Evaluates the current sequence's alarms with the newest record; the events of the alarms
    // that are active go with it.
    std::vector<EventRow> EvaluateAlarms(WaitingRecord& waiting);
    // Writes every waiting record not written yet in a change still open; throws CDBException.
    // They leave the queue once the outermost change has committed, and are written again when a
    // change they were written in failed.
    void WriteWaiting(TaskChange& change);
    void WriteWaitingRecords(TaskChange& change);
    // Closes the sequence as one change without a message; false, with the failure's text, when
    // it could not be stored (a sequence it appended to is read again from the database).
    bool TryCloseSequence(AppendingSequence* appendTo, std::string& failure);
    // Stores the waiting records and a sequence not saved yet as one change of their own; false,
    // with the failure's text.
    bool TryStoreRecords(std::string& failure);
    // Saves a sequence not saved yet as a part of the change.
    void SaveUnsavedSequence(TaskChange& change);
    // When the task's file is gone or replaced: says so once (what failed, and the records not
    // stored, which are then forgotten as lost); true then.
    bool NoteLostTaskFile(const std::string& failure);
    // Nothing waits to be stored.
    bool NothingWaits() const { return waiting_.empty() && !unclosed_ && unsaved_ == nullptr; }
    // Whether storing may run now: no delivery, no change under way, a task open.
    bool CanStoreNow() const;
    void ScheduleRetry();
    void Retry();
    std::vector<std::int32_t> WaitingNumbers() const;
    void FinishRecordChange();
    // Opens [Meas] and [Event] on the task connection, again when it changed.
    void UseTaskConnection();
    // Shows what failed and what follows from it (the measurement goes on, or it has stopped with
    // its sequence left open), once until the store succeeds again.
    void ShowStoreFailure(const std::string& text, const std::string& consequence);
    void ShowFailure(const std::string& text, const std::string& consequence);
    std::string MonitorAlarmText(int filter) const;
    // The number of the task's last stored measurement, read once per opened task.
    std::int32_t LastStoredNumber();
    // Forgets what belongs to the task that was open: pending events, the last stored record and
    // its number, the running sequence's flags.
    void ForgetTask();
    static MeasRecord& LastStored();

    bool startPending_ = false;
    bool storedInSequence_ = false; // a measurement of the running sequence was received
    bool failureShown_ = false;     // shown once until the records are stored again
    bool closing_ = false;          // the task closes: failures are said with the close
    MeasRecord firstOfSequence_;    // the running sequence's first measurement, once received
    // Set while a sequence that ended could not be closed: what its close appends to.
    std::optional<AppendingSequence*> unclosed_;
    std::string lastFailure_; // why what waits could not be stored the last time
    std::uint64_t lateStores_ = 0;
    // Made on the application object, which takes it along when it goes first.
    QPointer<QTimer> retry_;
    std::optional<std::int32_t> lastNumber_;
    MeasRecord record_;
    CORecMeas meas_;
    CORecEvent events_;
    std::vector<MeasEvent> pending_;
    std::deque<WaitingRecord> waiting_;
    std::size_t written_ = 0; // the first waiting records, written in a change not committed yet
    bool evaluateAlarms_ = true;
    std::function<std::string(int filter)> alarmFilterName_;
    std::optional<TaskChange> recordChange_;
    std::string beginFailure_;
    AppendingSequence* unsaved_ = nullptr; // a sequence whose save is not stored yet
    bool unsavedEntered_ = false;          // what it waits with was entered by the user
    bool lostTold_ = false;                // the task's file went, and that was said
};

// The one measurement store of the program.
MeasurementStore& GetMeasurementStore();
