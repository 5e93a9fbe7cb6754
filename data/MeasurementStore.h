#pragma once

#include "AppendingSequence.h"
#include "MeasRecord.h"
#include "NotificationHub.h"
#include "Subject.h"
#include "TaskChange.h"
#include "TaskRecordsets.h"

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
// place and is stored with the next one once the database takes it; the failure is shown once,
// not for every record, and the measurement goes on. Records still waiting when the task closes
// are lost, and the user is told how many.
class MeasurementStore : public Observer, public DeliveryEndObserver {
public:
    MeasurementStore();

    void Update(Subject* subject) override;
    void OnDeliveryEnd(NotificationHub& hub, int code) override;

    // The user event goes with the next stored measurement, in place of a pending one.
    void SetPendingUserEvent(const MeasEvent& event);
    void RemovePendingUserEvents();
    const std::vector<MeasEvent>& GetPendingEvents() const { return pending_; }

    // The last stored measurement: time, number and events.
    static const MeasRecord& GetLastStored();

    // Closes the running sequence as one change: the records still waiting, the stop event at the
    // last measurement and, when given, the sequence saved and the next one appended. False when
    // it could not be stored (the failure is shown once); the sequence then stays open in the
    // database, and the current sequence is read again from it.
    bool CloseSequence(AppendingSequence* appendTo);

    // The task's current sequence goes on after measurements it stored before (an upload of the
    // monitor's memory continued after it ended early): the sequence counts as having stored
    // them, the last being lastStored, so that its stop event goes with that one when no further
    // measurement comes.
    void ResumeSequence(const MeasRecord& lastStored);

    // The open task closes: the records still waiting can no longer be stored. Says how many
    // measurements are lost when there are any, and forgets them.
    void DiscardWaiting();

    // Closes [Meas] and [Event] with their connections (when the task is closed).
    void CloseRecordsets();
    // 0 when every record received is stored, else the number of records still waiting.
    int CheckStoreState() const { return static_cast<int>(waiting_.size()); }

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
    void FinishRecordChange();
    // Opens [Meas] and [Event] on the task connection, again when it changed.
    void UseTaskConnection();
    // Shows what failed and what follows from it (the measurement goes on, or it has stopped with
    // its sequence left open), once until the store succeeds again.
    void ShowStoreFailure(const std::string& text, const char* consequence);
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
};

// The one measurement store of the program.
MeasurementStore& GetMeasurementStore();
