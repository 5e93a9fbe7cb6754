/*
 * Stores the measurements the notification hub delivers into the task database, each write inside
 * a TaskChange. Records that could not be stored stay in waiting_ and are retried every two
 * seconds by a single-shot timer; written_ counts those already written by a change not yet
 * committed, and an AfterCommit callback removes them. Sequence closes (stop event and sequence
 * row) and user-entered sequence settings go into the same changes, and a failure leaves unclosed_
 * or unsaved_ set for the retries. Once the task file is known lost, all that waits is dropped and
 * told once. DiscardWaiting, at the task's close, tells what is lost.
 */
#include "MeasurementStore.h"

#include "CurrentSequence.h"
#include "DataStringIds.h"
#include "DbException.h"
#include "KillPoint.h"
#include "MeasurementNumbersText.h"
#include "Messages.h"
#include "MonitorSetupSource.h"
#include "NumberText.h"
#include "SystemDatabase.h"
#include "TextTable.h"

#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <utility>

namespace {

// The consequence texts follow the failure's text in the database error message.
constexpr char MeasurementGoesOn[] = "The measurement goes on: the measurements not stored yet are kept and "
                                     "stored as soon as the database takes them while the task stays open.";
constexpr char SequenceLeftOpen[] =
    "The measurement has stopped, but its sequence could not be closed. It is closed, with the "
    "measurements not stored yet, as soon as the database takes them; no sequence starts before.";
constexpr char SettingsKept[] =
    "The settings are kept and stored as soon as the database takes them while the task stays open.";
constexpr char NoStartInLostTask[] = "The sequence does not start: nothing more can be stored in the task. "
                                     "Close the task.";

// How often what waits is tried again.
constexpr std::chrono::milliseconds RetryPeriod{2000};

// Example: 1 gives "1 measurement", 3 gives "3 measurements".
std::string Plural(std::size_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

void RemoveUserEvents(std::vector<MeasEvent>& events) {
    std::erase_if(events, [](const MeasEvent& event) { return event.GetEventType() == EventUser; });
}

void RemoveUserEvents(std::vector<EventRow>& events) {
    std::erase_if(events, [](const EventRow& event) { return event.type == EventUser; });
}

} // namespace

MeasurementStore::MeasurementStore() : meas_(MeasRecord::SlotsInUse()) {
    meas_.m_strSort = "[MeasNo]";
    // Only the row of the highest number is ever read, however long the task is.
    meas_.m_strFilter = "[MeasNo] = (SELECT MAX([MeasNo]) FROM [Meas])";
    // record_ is the row buffer: set between AddNew and Update it makes the new row, and MoveLast
    // fills it.
    meas_.BindRecord(&record_);
}

MeasurementStore::~MeasurementStore() {
    // The timer's callback captures this, so it must not outlive the store.
    delete retry_.data(); // a store that goes before the application
}

// One record for all stores. Receive sets it as soon as a record arrives, before the record is
// stored, so the windows read the newest measurement.
MeasRecord& MeasurementStore::LastStored() {
    static MeasRecord record;
    return record;
}

const MeasRecord& MeasurementStore::GetLastStored() {
    return LastStored();
}

// At most one user event waits: a new one replaces any earlier one.
void MeasurementStore::SetPendingUserEvent(const MeasEvent& event) {
    RemoveUserEvents(pending_);
    pending_.push_back(event);
}

void MeasurementStore::RemovePendingUserEvents() {
    RemoveUserEvents(pending_);
}

// A measurement still waiting has its user event changed in memory and written with it; any other
// gets the event written at once in its own change. Empty text removes the event.
void MeasurementStore::PutUserEvent(const MeasRecord& at, const std::string& text, float value) {
    FinishRecordChange();
    // Records before written_ are already in an uncommitted change with their events and are not
    // changed here; the loop matches by both number and time.
    for (std::size_t i = written_; i < waiting_.size(); ++i) {
        WaitingRecord& waiting = waiting_[i];
        if (waiting.record.GetNumber() != at.GetNumber() || waiting.record.GetTime() != at.GetTime()) {
            continue;
        }
        RemoveUserEvents(waiting.events);
        if (!text.empty()) {
            waiting.events.push_back({EventUser, text, value});
        }
        if (LastStored().GetNumber() == at.GetNumber()) {
            RemoveUserEvents(LastStored().Events());
            if (!text.empty()) {
                LastStored().AddEvent(MeasEvent(EventUser, text, value));
            }
        }
        return;
    }
    const std::string what = std::string(text.empty() ? "removing" : "storing") +
                             " the user event at measurement " + std::to_string(at.GetNumber());
    // The change stays empty when its constructor throws; the failure is then built from the
    // exception alone.
    std::optional<TaskChange> change;
    std::string failure;
    try {
        change.emplace(what);
        CORecEvent events;
        events.SetDatabase(GetSystemDatabase().TaskConnection());
        if (text.empty()) {
            events.RemoveUserEvent(at.GetTime());
        } else {
            events.StoreEventText(at.GetTime(), text, EventUser, value, true);
        }
    } catch (const CException& e) {
        if (change) {
            change->Fail(e);
        } else {
            failure = what + ": " + e.GetErrorMessage();
        }
    }
    if (change && change->Commit()) {
        return;
    }
    if (change) {
        failure = change->FailureText();
    }
    // The consequence depends on the request: a failed removal leaves the event, and a failed
    // store leaves none.
    if (!NoteLostTaskFile(failure)) {
        ShowFailure(failure, text.empty() ? "The user event stays." : "The user event is not stored.");
    }
}

void MeasurementStore::SaveSequence(AppendingSequence& sequence) {
    unsaved_ = &sequence;
    if (recordChange_) {
        // The measurement being stored: its change saves the sequence too, and so does a later one
        // that stores the measurement when this one fails.
        if (!recordChange_->Failed()) {
            SaveUnsavedSequence(*recordChange_);
        }
        return;
    }
    if (!beginFailure_.empty()) {
        return; // the measurement's change could not begin: saved when it is stored
    }
    if (TaskChange::Current() != nullptr || !GetSystemDatabase().IsTaskOpen()) {
        // A part of the change under way (a task being made or opened): saved as it stands.
        unsaved_ = nullptr;
        unsavedEntered_ = false;
        sequence.SaveSequence();
        return;
    }
    // Entered by the user (the settings sheet, a start): named lost if the task closes first.
    unsavedEntered_ = true;
    // While another change, a delivery or a closed task stands in the way, the timer tries later.
    if (!CanStoreNow()) {
        ScheduleRetry();
        return;
    }
    // StoreWaiting saves the sequence in the same change as any waiting records, through
    // WriteWaiting.
    if (StoreWaiting() || NoteLostTaskFile(lastFailure_)) {
        return;
    }
    ShowFailure(lastFailure_, SettingsKept);
}

// The sequence is written into the given change; unsaved_ is cleared only after that change
// commits, and only if no newer sequence replaced it meanwhile. When the change fails, unsaved_
// stays for the retries.
void MeasurementStore::SaveUnsavedSequence(TaskChange& change) {
    AppendingSequence* sequence = unsaved_;
    if (sequence == nullptr) {
        return;
    }
    sequence->SaveSequence();
    change.AfterCommit([this, sequence] {
        if (unsaved_ == sequence) {
            unsaved_ = nullptr;
            unsavedEntered_ = false;
        }
    });
}

// Returns false while the task file is not lost; otherwise it drops what waits, tells it once, and
// returns true.
bool MeasurementStore::NoteLostTaskFile(const std::string& failure) {
    const std::string& lost = GetSystemDatabase().LostTaskFile();
    if (lost.empty()) {
        return false;
    }
    // Nothing more goes into the task: no sequence is closed there, no settings saved.
    unclosed_.reset();
    unsaved_ = nullptr;
    unsavedEntered_ = false;
    if (lostTold_ || closing_) {
        // The measurements received since, or all when the task is closing, are named by the close.
        return true;
    }
    lostTold_ = true;
    // Example: waiting measurements 4, 5 and 6 give "measurements 4 to 6, received but not stored,
    // are lost, and so is every one received after them."
    const std::size_t count = waiting_.size();
    std::string consequence = "Nothing more can be stored in the task: ";
    if (count > 0) {
        consequence += std::string(count == 1 ? "measurement " : "measurements ") +
                       MeasurementNumbersText(WaitingNumbers()) + ", received but not stored, " +
                       (count == 1 ? "is lost, and so is every one received after it."
                                   : "are lost, and so is every one received after them.");
    } else {
        consequence += "every measurement received from now on is lost.";
    }
    waiting_.clear();
    written_ = 0;
    // When no failure is given, the lost file's own text stands as the failure.
    lastFailure_ = failure.empty() ? lost : failure;
    ShowFailure(lastFailure_, consequence + " Close the task.");
    return true;
}

void MeasurementStore::CloseRecordsets() {
    FinishRecordChange();
    // The next number is read from the table again, which the next task's connection needs.
    lastNumber_.reset();
    if (meas_.IsOpen()) {
        meas_.Close();
    }
    if (events_.IsOpen()) {
        events_.Close();
    }
}

// Resets every per-task field. lateStores_ stays, since only its change across one StoreWaiting is
// used. The timer is not stopped either: Retry does nothing without an open task.
void MeasurementStore::ForgetTask() {
    pending_.clear();
    waiting_.clear();
    written_ = 0;
    LastStored() = MeasRecord();
    lastNumber_.reset();
    startPending_ = false;
    storedInSequence_ = false;
    failureShown_ = false;
    closing_ = false;
    firstOfSequence_ = MeasRecord();
    unclosed_.reset();
    lastFailure_.clear();
    unsaved_ = nullptr;
    unsavedEntered_ = false;
    lostTold_ = false;
}

void MeasurementStore::Update(Subject* subject) {
    auto* hub = dynamic_cast<NotificationHub*>(subject);
    if (!hub) {
        return;
    }
    // A change left open by a delivery that an observer broke off ends first.
    FinishRecordChange();
    switch (hub->GetState()) {
    case NotifyTaskChanged:
        ForgetTask();
        break;
    case NotifySequenceStarted:
        // The next record received gets the sequence's start event, in Receive.
        startPending_ = true;
        storedInSequence_ = false;
        firstOfSequence_ = MeasRecord();
        break;
    case NotifyNewMeasurement: {
        // Receive numbers the record and moves the pending events onto it.
        waiting_.push_back(Receive(hub->GetLastRecord()));
        storedInSequence_ = true;
        beginFailure_.clear();
        const std::string what = "storing measurement " + std::to_string(waiting_.back().record.GetNumber());
        bool evaluated = false;
        try {
            // The change is not committed here: it stays in recordChange_ until OnDeliveryEnd, or
            // the next entry point, calls FinishRecordChange.
            recordChange_.emplace(what);
            WriteWaiting(*recordChange_);
            // The alarms see the new measurement among the stored ones (the same connection).
            evaluated = true;
            const std::vector<EventRow> alarms =
                evaluateAlarms_ ? EvaluateAlarms(waiting_.back()) : std::vector<EventRow>();
            for (const EventRow& alarm : alarms) {
                events_.StoreEventText(waiting_.back().record.GetTime(), alarm.text, alarm.type, alarm.value);
            }
            KillPoint("record-written");
        } catch (const CException& e) {
            // When the write failed before the alarms, they are still evaluated, so the waiting
            // record carries them to its later store.
            if (!evaluated && evaluateAlarms_) {
                EvaluateAlarms(waiting_.back());
            }
            // An empty recordChange_ means its constructor threw; the failure is kept in
            // beginFailure_ until FinishRecordChange shows it.
            if (recordChange_) {
                recordChange_->Fail(e);
            } else {
                beginFailure_ = what + ": " + e.GetErrorMessage();
            }
        }
        break;
    }
    case NotifySequenceStopped:
        // Only a sequence with a measurement gets its stop event: a cancelled delayed start or a
        // stop before the first measurement has none, and the last record stored belongs to an
        // earlier sequence. The monitor connection has usually closed the sequence already; one
        // whose close failed is closed by the retries.
        if (unclosed_) {
            // A close is already pending; the retries write it, and this stop adds nothing.
            break;
        }
        if (!startPending_ && storedInSequence_ && LastStored().HasNumber()) {
            CloseSequence(nullptr);
        }
        // storedInSequence_ stays set when the close failed, so that the retry still writes the
        // stop event.
        if (!unclosed_) {
            storedInSequence_ = false;
        }
        break;
    default:
        break;
    }
}

// Continues a sequence whose records are already stored: a later close writes its stop event at
// lastStored and keeps the first measurement as it was stored.
void MeasurementStore::ResumeSequence(const MeasRecord& lastStored) {
    FinishRecordChange();
    startPending_ = false;
    storedInSequence_ = true;
    firstOfSequence_ = MeasRecord(); // stored before, with its sequence row
    LastStored() = lastStored;
}

void MeasurementStore::OnDeliveryEnd(NotificationHub&, int code) {
    // Only the end of a new measurement's delivery commits the record's change.
    if (code == NotifyNewMeasurement) {
        FinishRecordChange();
    }
}

// The only place where a measurement's change ends. A failure to begin it is shown here too, and
// then retried.
void MeasurementStore::FinishRecordChange() {
    if (!recordChange_) {
        if (!beginFailure_.empty()) {
            lastFailure_ = std::exchange(beginFailure_, {});
            if (!NoteLostTaskFile(lastFailure_)) {
                ShowStoreFailure(lastFailure_, MeasurementGoesOn);
                ScheduleRetry();
            }
        }
        return;
    }
    KillPoint("record-commit");
    // IsOutermost is read before the change is committed and reset.
    const bool outermost = recordChange_->IsOutermost();
    const bool stored = recordChange_->Commit();
    const std::string failure = recordChange_->FailureText();
    recordChange_.reset();
    if (stored) {
        failureShown_ = false;
    } else {
        // The rolled-back records count as not written again, so the next change writes every
        // waiting record.
        written_ = 0;
        lastFailure_ = failure;
        if (NoteLostTaskFile(failure)) {
            return;
        }
        // A change nested in an outer one is told by that one.
        if (outermost) { // else the change it is part of says what failed
            ShowStoreFailure(failure, MeasurementGoesOn);
        }
        ScheduleRetry();
    }
}

void MeasurementStore::ShowStoreFailure(const std::string& text, const std::string& consequence) {
    // One store failure is shown until a store succeeds and clears failureShown_.
    if (failureShown_) {
        return;
    }
    ShowFailure(text, consequence);
}

void MeasurementStore::ShowFailure(const std::string& text, const std::string& consequence) {
    // It is set even while closing, so that ShowStoreFailure stays silent until the close reports.
    failureShown_ = true;
    if (closing_) {
        return; // said by the close, which follows
    }
    const int id = GetDataStringIds().databaseError;
    GetMessageSink().Show({id, LoadStringText(id) + "\n\n" + text + "\n\n" + consequence});
}

std::vector<MeasRecord> MeasurementStore::WaitingRecords() const {
    std::vector<MeasRecord> records;
    for (const WaitingRecord& waiting : waiting_) {
        MeasRecord record = waiting.record;
        record.Events().clear();
        // The events are taken from the rows to be written, not from the record's own list.
        for (const EventRow& event : waiting.events) {
            record.AddEvent(MeasEvent(event.type, event.text, event.value));
        }
        records.push_back(std::move(record));
    }
    return records;
}

std::vector<std::int32_t> MeasurementStore::WaitingNumbers() const {
    std::vector<std::int32_t> numbers;
    for (const WaitingRecord& waiting : waiting_) {
        numbers.push_back(waiting.record.GetNumber());
    }
    return numbers;
}

bool MeasurementStore::CanStoreNow() const {
    // Stores run only outside any other change and outside the hub's delivery, with a task open.
    return !recordChange_ && TaskChange::Current() == nullptr && !GetNotificationHub().IsDelivering() &&
           GetSystemDatabase().IsTaskOpen();
}

bool MeasurementStore::TryStoreRecords(std::string& failure) {
    // The change is named after the first waiting measurement, or after the unsaved sequence when
    // none waits.
    const std::string what =
        waiting_.empty()
            ? "saving sequence " + std::to_string(unsaved_ != nullptr ? unsaved_->GetSequenceNumber() : 0)
            : "storing measurement " + std::to_string(waiting_.front().record.GetNumber());
    std::optional<TaskChange> change;
    try {
        change.emplace(what);
        WriteWaiting(*change);
    } catch (const CException& e) {
        if (!change) {
            failure = what + ": " + e.GetErrorMessage();
            return false;
        }
        change->Fail(e);
    }
    // change is engaged here: the case where it could not begin has already returned.
    if (change->Commit()) {
        return true;
    }
    written_ = 0;
    failure = change->FailureText();
    return false;
}

bool MeasurementStore::StoreWaiting(bool tellWindows) {
    FinishRecordChange();
    if (NothingWaits()) {
        return true;
    }
    if (!GetSystemDatabase().LostTaskFile().empty()) {
        NoteLostTaskFile(lastFailure_);
        return false;
    }
    if (!CanStoreNow()) {
        ScheduleRetry();
        return false;
    }
    const std::uint64_t lateBefore = lateStores_;
    std::string failure;
    // An unclosed sequence is closed by TryCloseSequence, which also writes the waiting records
    // through WriteWaiting.
    const bool stored = unclosed_ ? TryCloseSequence(*unclosed_, failure) : TryStoreRecords(failure);
    if (stored) {
        unclosed_.reset();
        failureShown_ = false;
        lastFailure_.clear();
        // lateStores_ grows in the AfterCommit callback when records were stored late; the windows
        // are then told to read again. DiscardWaiting passes false.
        if (tellWindows && lateStores_ != lateBefore) {
            GetNotificationHub().Post(NotifyNewData);
        }
        return true;
    }
    lastFailure_ = failure;
    if (!NoteLostTaskFile(failure)) {
        ScheduleRetry();
    }
    return false;
}

void MeasurementStore::ScheduleRetry() {
    // Without a Qt application there is no event loop to run a timer.
    if (QCoreApplication::instance() == nullptr) {
        return;
    }
    // One timer, made on first use and owned by the application.
    if (retry_.isNull()) {
        retry_ = new QTimer(QCoreApplication::instance());
        retry_->setSingleShot(true);
        retry_->setInterval(RetryPeriod);
        QObject::connect(retry_.data(), &QTimer::timeout, [this] { Retry(); });
    }
    // A running timer is not restarted, so repeated failures do not push the retry back.
    if (!retry_->isActive()) {
        retry_->start();
    }
}

void MeasurementStore::Retry() {
    // Once the task is closed, the timer is not started again.
    if (GetSystemDatabase().IsTaskOpen()) {
        StoreWaiting();
    }
}

// False refuses the start: the task file is gone, or the sequence before could not be closed.
bool MeasurementStore::CloseSequenceBeforeStart() {
    SystemDatabase& system = GetSystemDatabase();
    if (!system.CheckTaskFile()) {
        // Set first, so NoteLostTaskFile does not tell the loss a second time.
        lostTold_ = true;
        ShowFailure(system.LostTaskFile(), NoStartInLostTask);
        return false;
    }
    if (StoreWaiting()) {
        return true;
    }
    if (!system.LostTaskFile().empty()) {
        return false; // said
    }
    // Example: waiting 7 and 8 give "...could not be closed with its 2 measurements not stored yet
    // (7, 8). Make room for the task's database and start again."
    const std::size_t count = waiting_.size();
    std::string consequence = "The sequence does not start: the sequence before it could not be closed";
    if (count > 0) {
        consequence += " with its " + Plural(count, "measurement", "measurements") + " not stored yet (" +
                       MeasurementNumbersText(WaitingNumbers()) + ")";
    }
    consequence += ". Make room for the task's database and start again.";
    ShowFailure(lastFailure_.empty() ? std::string("closing the sequence") : lastFailure_, consequence);
    return false;
}

void MeasurementStore::DiscardWaiting(const std::string& layoutFailure) {
    // What fails from here on is said by this close.
    closing_ = true;
    // A last try; the windows are not told, as the task is closing.
    StoreWaiting(false);
    SystemDatabase& system = GetSystemDatabase();
    // A task's file found gone as the task closes, with nothing else lost.
    const bool fileLost = !system.CheckTaskFile() && !lostTold_;
    lostTold_ = lostTold_ || fileLost;
    const std::size_t lost = waiting_.size();
    const bool unclosed = unclosed_.has_value();
    // Settings the user entered; what goes with the lost measurements is lost with them.
    const std::int32_t unsavedSequence =
        unsaved_ != nullptr && unsavedEntered_ ? unsaved_->GetSequenceNumber() : 0;
    const std::string numbers = MeasurementNumbersText(WaitingNumbers());
    // What failed last; for a task whose file went, that it went.
    const std::string failure = system.LostTaskFile().empty() ? lastFailure_ : system.LostTaskFile();
    // From here the store is empty of this task, whatever the message below says.
    waiting_.clear();
    written_ = 0;
    failureShown_ = false;
    closing_ = false;
    unclosed_.reset();
    unsaved_ = nullptr;
    unsavedEntered_ = false;
    lastFailure_.clear();
    // Nothing failed, so no message is shown.
    if (lost == 0 && !unclosed && unsavedSequence == 0 && layoutFailure.empty() && !fileLost) {
        return;
    }
    std::string text = fileLost ? "Nothing more could be stored in the task." : "";
    // The lost measurements replace the plain sentence on the lost file.
    if (lost > 0) {
        text = "The task closes with " + Plural(lost, "measurement", "measurements") +
               " that could not be stored (" + numbers + (lost == 1 ? "): it is lost." : "): they are lost.");
    }
    // Example with one lost measurement and an unclosed sequence: "The task closes with 1
    // measurement that could not be stored (5): it is lost. Its last sequence could not be closed:
    // ..."
    if (unclosed) {
        text += std::string(text.empty() ? "The task's" : " Its") +
                " last sequence could not be closed: opening the task again closes it at its last stored "
                "measurement.";
    }
    if (unsavedSequence != 0) {
        text += std::string(text.empty() ? "" : " ") + "The settings of sequence " +
                std::to_string(unsavedSequence) + " could not be stored: they are lost.";
    }
    if (!layoutFailure.empty()) {
        text += std::string(text.empty() ? "The task's" : " Its") +
                " window layout could not be stored: " + layoutFailure + ".";
    }
    const int id = GetDataStringIds().databaseError;
    GetMessageSink().Show(
        {id, LoadStringText(id) + "\n\n" + (failure.empty() ? "" : failure + "\n\n") + text});
}

// Turns the hub's record into a waiting one: it is numbered, copied into LastStored, and given the
// start event (when due) and then the pending events, in that order.
MeasurementStore::WaitingRecord MeasurementStore::Receive(MeasRecord& hubRecord) {
    const DataStringIds& ids = GetDataStringIds();
    std::int32_t number = 0; // none yet while the task cannot be read: numbered when it is stored
    try {
        // Reading the table may throw; the number then stays 0, and WriteWaitingRecords numbers
        // the record later.
        number = LastStoredNumber() + 1;
    } catch (const CException&) {
    }
    MeasRecord& stored = LastStored();
    stored = hubRecord;
    // The hub's events join any earlier pending events (such as a user event), after the alarm
    // texts are filled in.
    for (MeasEvent& event : stored.Events()) {
        if (event.GetEventType() == EventAlarm) {
            event.SetEventText(MonitorAlarmText(event.GetFilterIndex()));
        }
        pending_.push_back(event);
    }
    stored.Events().clear();
    // The hub's record gets the number too, so that its other observers see it.
    hubRecord.SetNumber(number);
    stored.SetNumber(number);
    if (number > 0) {
        lastNumber_ = number;
    }

    WaitingRecord waiting{stored, {}};
    // Each event gets its built text, both in the row to write and in LastStored.
    const auto add = [&](MeasEvent event) {
        const std::string text = GetEventText(event);
        waiting.events.push_back({event.GetEventType(), text, event.GetEventValue()});
        stored.AddEvent(std::move(event));
    };
    if (startPending_) {
        startPending_ = false;
        firstOfSequence_ = stored;
        add(MeasEvent(EventSequenceStarted, LoadStringText(ids.measurementTaskStarted), 0.0f));
    }
    for (MeasEvent& event : pending_) {
        add(std::move(event));
    }
    pending_.clear();
    return waiting;
}

std::vector<EventRow> MeasurementStore::EvaluateAlarms(WaitingRecord& waiting) {
    SequenceSettings& sequence = GetCurrentSequence().Settings();
    // The alarms are evaluated on a copy of the newest record, taken before the alarm events are
    // added to it.
    sequence.EvaluateAlarms(MeasRecord(LastStored()));
    std::vector<EventRow> alarms;
    for (const AlarmDefinition& alarm : sequence.Alarms()) {
        if (alarm.IsAlarmActive()) {
            // The filter index goes into the event's value as a float.
            const EventRow row{EventAlarm, alarm.GetAlarmText(), static_cast<float>(alarm.GetAlarmFilter())};
            alarms.push_back(row);
            // Written with the record, also when the record waits to be stored.
            waiting.events.push_back(row);
            LastStored().AddEvent(MeasEvent(row.type, row.text, row.value));
        }
    }
    return alarms;
}

std::int32_t MeasurementStore::LastStoredNumber() {
    // Read once per task and then counted on. An empty table gives 0, so the first measurement
    // gets 1. An exception from the read propagates, leaving the cache empty.
    if (!lastNumber_) {
        meas_.OpenOnTaskConnection(CRecordset::dynaset);
        std::int32_t last = 0;
        if (!meas_.IsEOF()) {
            meas_.MoveLast();
            last = record_.GetNumber();
        }
        lastNumber_ = last;
    }
    return *lastNumber_;
}

void MeasurementStore::WriteWaiting(TaskChange& change) {
    // Only records not yet written by an uncommitted change are written.
    if (written_ < waiting_.size()) {
        WriteWaitingRecords(change);
    }
    // What was saved of the sequence since it was last stored goes with them.
    SaveUnsavedSequence(change);
}

void MeasurementStore::WriteWaitingRecords(TaskChange& change) {
    UseTaskConnection();
    for (std::size_t i = written_; i < waiting_.size(); ++i) {
        WaitingRecord& waiting = waiting_[i];
        if (!waiting.record.HasNumber()) {
            // Received while the task could not be read: numbered now, in order.
            waiting.record.SetNumber(LastStoredNumber() + 1);
            lastNumber_ = waiting.record.GetNumber();
        }
        meas_.AddNew();
        record_ = waiting.record;
        meas_.Update();
        KillPoint("meas-row");
        for (const EventRow& event : waiting.events) {
            events_.StoreEventText(waiting.record.GetTime(), event.text, event.type, event.value,
                                   event.type == EventSequenceStarted);
        }
    }
    // A change inside an outer one commits only with it: until then the records count as
    // written, so that the next change of the outer one does not write them again.
    const std::size_t count = waiting_.size() - written_;
    // Written outside the delivery of the newest record, or with records before it: some were
    // stored late, after the windows had been told of them.
    const bool late = count > 1 || !recordChange_ || &change != &*recordChange_;
    written_ = waiting_.size();
    // Example: a record written in its own delivery's change has count 1 and is not late; a retry
    // writing 2 records is late.
    change.AfterCommit([this, count, late] {
        // The minimum guards against waiting_ having been cleared before the commit, for example
        // by NoteLostTaskFile.
        const std::size_t stored = std::min(count, waiting_.size());
        waiting_.erase(waiting_.begin(), waiting_.begin() + static_cast<std::ptrdiff_t>(stored));
        written_ -= std::min(stored, written_);
        if (late && stored > 0) {
            ++lateStores_;
        }
    });
}

void MeasurementStore::UseTaskConnection() {
    const std::shared_ptr<CDatabase> connection = GetSystemDatabase().TaskConnection();
    // The recordsets are opened again when the task connection is another one, as after a task
    // change.
    if (!meas_.IsOpen() || &meas_.Database() != connection.get()) {
        meas_.OpenOnTaskConnection(CRecordset::dynaset);
    }
    if (!events_.IsOpen() || &events_.Database() != connection.get()) {
        events_.m_strFilter = "1 = 0"; // nothing to read until the first write
        events_.OpenOnTaskConnection(CRecordset::dynaset);
    }
}

// appendTo is null for a stop that closes no sequence row (from Update). Even a null one is kept
// in unclosed_, so the retry closes it the same way.
bool MeasurementStore::CloseSequence(AppendingSequence* appendTo) {
    FinishRecordChange();
    std::string failure;
    if (TryCloseSequence(appendTo, failure)) {
        unclosed_.reset();
        failureShown_ = false;
        lastFailure_.clear();
        return true;
    }
    // Inside an outer change, nothing is kept or shown here.
    if (TaskChange::Current() != nullptr) {
        return false; // the change it is part of says what failed
    }
    lastFailure_ = failure;
    if (NoteLostTaskFile(failure)) {
        // The sequence ends here: nothing of it can be closed in a file that is gone.
        storedInSequence_ = false;
        firstOfSequence_ = MeasRecord();
        return false;
    }
    // Said at every stop, also when a record's failure was shown before.
    unclosed_ = appendTo;
    ShowFailure(failure, SequenceLeftOpen);
    ScheduleRetry();
    return false;
}

bool MeasurementStore::TryCloseSequence(AppendingSequence* appendTo, std::string& failure) {
    const DataStringIds& ids = GetDataStringIds();
    const std::int32_t sequenceNumber = appendTo != nullptr
                                            ? appendTo->GetSequenceNumber()
                                            : GetCurrentSequence().Settings().GetSequenceNumber();
    const std::string stopText = LoadStringText(ids.measurementTaskStopped);
    const MeasRecord& last = LastStored();
    // The stop event is written only when this sequence stored a numbered record.
    const bool stopEvent = storedInSequence_ && last.HasNumber();
    std::optional<TaskChange> change;
    try {
        change.emplace("closing sequence " + std::to_string(sequenceNumber));
        WriteWaiting(*change);
        if (stopEvent) {
            UseTaskConnection();
            events_.StoreEventText(last.GetTime(), stopText, EventSequenceStopped, 0.0f, true);
            KillPoint("stop-event");
        }
        if (appendTo != nullptr) {
            // A sequence read again after a failed close has its span as last stored.
            if (firstOfSequence_.HasNumber()) {
                appendTo->SetFirstMeasNo(firstOfSequence_.GetNumber());
                appendTo->SetFirstMeasTime(firstOfSequence_.GetTime());
            }
            // Without a stop event, the sequence's last measurement is left as it was.
            if (stopEvent) {
                appendTo->SetLastMeasNo(last.GetNumber());
                appendTo->SetLastMeasTime(last.GetTime());
            }
            appendTo->AppendSequence();
            KillPoint("stop-appended");
        }
    } catch (const CException& e) {
        if (!change) {
            failure = "closing the sequence: " + e.GetErrorMessage();
            return false;
        }
        change->Fail(e);
    }
    const bool outermost = change->IsOutermost();
    // The stop event joins LastStored only after the commit.
    if (change->Commit()) {
        if (stopEvent) {
            LastStored().AddEvent(MeasEvent(EventSequenceStopped, stopText, 0.0f));
        }
        storedInSequence_ = false;
        firstOfSequence_ = MeasRecord();
        return true;
    }
    written_ = 0;
    failure = change->FailureText();
    // A failed outermost change rolled back what appendTo was set to, so it is read again from the
    // database; a nested failure is left to the outer change.
    if (outermost && appendTo != nullptr) {
        appendTo->ReloadAfterFailedChange();
    }
    return false;
}

std::string MeasurementStore::MonitorAlarmText(int filter) const {
    const SystemDatabase& system = GetSystemDatabase();
    // Filters 0 to 4 use their channel's alarm limit and the gas unit; any other filter (W) has no
    // limit value and uses the humidity unit.
    const bool gas = filter >= 0 && filter < GasFilterCount;
    const float limit =
        gas ? GetMonitorSetup().channels[static_cast<std::size_t>(filter)].alarmLimit : NoValue;
    NumberText limitText;
    limitText.FormatNumber(limit);
    const UnitCode unit = gas ? system.GetGasConcUnit() : system.GetHumidityUnit();
    // A name function that is set overrides the sequence's gas name.
    const std::string name = alarmFilterName_ ? alarmFilterName_(filter)
                                              : GetCurrentSequence().Settings().GetFilterGasName(filter);
    return name + ": " + limitText.Text() + " " + GetUnitName(filter, unit, system.GetTemperatureUnit()) +
           " (Max)";
}

MeasurementStore& GetMeasurementStore() {
    // One store per process, made on first use.
    static MeasurementStore store;
    return store;
}
