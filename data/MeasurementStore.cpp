#include "MeasurementStore.h"

#include "CurrentSequence.h"
#include "DataStringIds.h"
#include "DbException.h"
#include "KillPoint.h"
#include "Messages.h"
#include "MonitorSetupSource.h"
#include "NumberText.h"
#include "SystemDatabase.h"
#include "TextTable.h"

#include <algorithm>

namespace {

constexpr char MeasurementGoesOn[] = "The measurement goes on: the measurements not stored yet are kept and "
                                     "stored as soon as the database takes them while the task stays open.";
constexpr char SequenceLeftOpen[] = "The measurement has stopped, but its sequence could not be closed: open "
                                    "the task again before the next start to close it.";

void RemoveUserEvents(std::vector<MeasEvent>& events) {
    std::erase_if(events, [](const MeasEvent& event) { return event.GetEventType() == EventUser; });
}

} // namespace

MeasurementStore::MeasurementStore() : meas_(MeasRecord::SlotsInUse()) {
    meas_.m_strSort = "[MeasNo]";
    // Only the row of the highest number is ever read, however long the task is.
    meas_.m_strFilter = "[MeasNo] = (SELECT MAX([MeasNo]) FROM [Meas])";
    meas_.BindRecord(&record_);
}

MeasRecord& MeasurementStore::LastStored() {
    static MeasRecord record;
    return record;
}

const MeasRecord& MeasurementStore::GetLastStored() {
    return LastStored();
}

void MeasurementStore::SetPendingUserEvent(const MeasEvent& event) {
    RemoveUserEvents(pending_);
    pending_.push_back(event);
}

void MeasurementStore::RemovePendingUserEvents() {
    RemoveUserEvents(pending_);
}

void MeasurementStore::CloseRecordsets() {
    FinishRecordChange();
    lastNumber_.reset();
    if (meas_.IsOpen()) {
        meas_.Close();
    }
    if (events_.IsOpen()) {
        events_.Close();
    }
}

void MeasurementStore::ForgetTask() {
    pending_.clear();
    waiting_.clear();
    written_ = 0;
    LastStored() = MeasRecord();
    lastNumber_.reset();
    startPending_ = false;
    storedInSequence_ = false;
    failureShown_ = false;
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
        startPending_ = true;
        storedInSequence_ = false;
        break;
    case NotifyNewMeasurement: {
        waiting_.push_back(Receive(hub->GetLastRecord()));
        storedInSequence_ = true;
        beginFailure_.clear();
        const std::string what = "storing measurement " + std::to_string(waiting_.back().record.GetNumber());
        bool evaluated = false;
        try {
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
            if (!evaluated && evaluateAlarms_) {
                EvaluateAlarms(waiting_.back());
            }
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
        // earlier sequence. The monitor connection has usually closed the sequence already.
        if (!startPending_ && storedInSequence_ && LastStored().HasNumber()) {
            CloseSequence(nullptr);
        }
        storedInSequence_ = false;
        break;
    default:
        break;
    }
}

void MeasurementStore::ResumeSequence(const MeasRecord& lastStored) {
    FinishRecordChange();
    startPending_ = false;
    storedInSequence_ = true;
    LastStored() = lastStored;
}

void MeasurementStore::OnDeliveryEnd(NotificationHub&, int code) {
    if (code == NotifyNewMeasurement) {
        FinishRecordChange();
    }
}

void MeasurementStore::FinishRecordChange() {
    if (!recordChange_) {
        if (!beginFailure_.empty()) {
            ShowStoreFailure(beginFailure_, MeasurementGoesOn);
            beginFailure_.clear();
        }
        return;
    }
    KillPoint("record-commit");
    const bool outermost = recordChange_->IsOutermost();
    const bool stored = recordChange_->Commit();
    const std::string failure = recordChange_->FailureText();
    recordChange_.reset();
    if (stored) {
        failureShown_ = false;
    } else {
        written_ = 0;
        if (outermost) { // else the change it is part of says what failed
            ShowStoreFailure(failure, MeasurementGoesOn);
        }
    }
}

void MeasurementStore::ShowStoreFailure(const std::string& text, const char* consequence) {
    if (failureShown_) {
        return;
    }
    failureShown_ = true;
    const int id = GetDataStringIds().databaseError;
    GetMessageSink().Show({id, LoadStringText(id) + "\n\n" + text + "\n\n" + consequence});
}

void MeasurementStore::DiscardWaiting() {
    FinishRecordChange();
    const std::size_t lost = waiting_.size();
    waiting_.clear();
    written_ = 0;
    failureShown_ = false;
    if (lost == 0) {
        return;
    }
    const std::string count = std::to_string(lost);
    const int id = GetDataStringIds().databaseError;
    GetMessageSink().Show(
        {id, LoadStringText(id) + "\n\nThe task closes with " +
                 (lost == 1 ? "1 measurement that could not be stored: it is lost."
                            : count + " measurements that could not be stored: they are lost.")});
}

MeasurementStore::WaitingRecord MeasurementStore::Receive(MeasRecord& hubRecord) {
    const DataStringIds& ids = GetDataStringIds();
    std::int32_t number = 0; // none yet while the task cannot be read: numbered when it is stored
    try {
        number = LastStoredNumber() + 1;
    } catch (const CException&) {
    }
    MeasRecord& stored = LastStored();
    stored = hubRecord;
    for (MeasEvent& event : stored.Events()) {
        if (event.GetEventType() == EventAlarm) {
            event.SetEventText(MonitorAlarmText(event.GetFilterIndex()));
        }
        pending_.push_back(event);
    }
    stored.Events().clear();
    hubRecord.SetNumber(number);
    stored.SetNumber(number);
    if (number > 0) {
        lastNumber_ = number;
    }

    WaitingRecord waiting{stored, {}};
    const auto add = [&](MeasEvent event) {
        const std::string text = GetEventText(event);
        waiting.events.push_back({event.GetEventType(), text, event.GetEventValue()});
        stored.AddEvent(std::move(event));
    };
    if (startPending_) {
        startPending_ = false;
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
    sequence.EvaluateAlarms(MeasRecord(LastStored()));
    std::vector<EventRow> alarms;
    for (const AlarmDefinition& alarm : sequence.Alarms()) {
        if (alarm.IsAlarmActive()) {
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
    if (written_ >= waiting_.size()) {
        return;
    }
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
    written_ = waiting_.size();
    change.AfterCommit([this, count] {
        const std::size_t stored = std::min(count, waiting_.size());
        waiting_.erase(waiting_.begin(), waiting_.begin() + static_cast<std::ptrdiff_t>(stored));
        written_ -= std::min(stored, written_);
    });
}

void MeasurementStore::UseTaskConnection() {
    const std::shared_ptr<CDatabase> connection = GetSystemDatabase().TaskConnection();
    if (!meas_.IsOpen() || &meas_.Database() != connection.get()) {
        meas_.OpenOnTaskConnection(CRecordset::dynaset);
    }
    if (!events_.IsOpen() || &events_.Database() != connection.get()) {
        events_.m_strFilter = "1 = 0"; // nothing to read until the first write
        events_.OpenOnTaskConnection(CRecordset::dynaset);
    }
}

bool MeasurementStore::CloseSequence(AppendingSequence* appendTo) {
    FinishRecordChange();
    const DataStringIds& ids = GetDataStringIds();
    std::optional<TaskChange> change;
    try {
        change.emplace("closing sequence " +
                       std::to_string(GetCurrentSequence().Settings().GetSequenceNumber()));
        WriteWaiting(*change);
        if (storedInSequence_ && LastStored().HasNumber()) {
            UseTaskConnection();
            const std::string text = LoadStringText(ids.measurementTaskStopped);
            events_.StoreEventText(LastStored().GetTime(), text, EventSequenceStopped, 0.0f, true);
            KillPoint("stop-event");
            LastStored().AddEvent(MeasEvent(EventSequenceStopped, text, 0.0f));
        }
        if (appendTo != nullptr) {
            appendTo->AppendSequence();
            KillPoint("stop-appended");
        }
    } catch (const CException& e) {
        if (!change) {
            ShowStoreFailure("closing the sequence: " + e.GetErrorMessage(), SequenceLeftOpen);
            return false;
        }
        change->Fail(e);
    }
    const bool outermost = change->IsOutermost();
    if (change->Commit()) {
        storedInSequence_ = false;
        failureShown_ = false;
        return true;
    }
    written_ = 0;
    if (outermost) {
        ShowStoreFailure(change->FailureText(), SequenceLeftOpen);
        if (appendTo != nullptr) {
            appendTo->ReloadAfterFailedChange();
        }
    }
    return false;
}

std::string MeasurementStore::MonitorAlarmText(int filter) const {
    const SystemDatabase& system = GetSystemDatabase();
    const bool gas = filter >= 0 && filter < GasFilterCount;
    const float limit =
        gas ? GetMonitorSetup().channels[static_cast<std::size_t>(filter)].alarmLimit : NoValue;
    NumberText limitText;
    limitText.FormatNumber(limit);
    const UnitCode unit = gas ? system.GetGasConcUnit() : system.GetHumidityUnit();
    const std::string name = alarmFilterName_ ? alarmFilterName_(filter)
                                              : GetCurrentSequence().Settings().GetFilterGasName(filter);
    return name + ": " + limitText.Text() + " " + GetUnitName(filter, unit, system.GetTemperatureUnit()) +
           " (Max)";
}

MeasurementStore& GetMeasurementStore() {
    static MeasurementStore store;
    return store;
}
