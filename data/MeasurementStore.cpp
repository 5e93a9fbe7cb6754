#include "MeasurementStore.h"

#include "CurrentSequence.h"
#include "DataStringIds.h"
#include "DbException.h"
#include "Messages.h"
#include "MonitorSetupSource.h"
#include "NotificationHub.h"
#include "NumberText.h"
#include "SystemDatabase.h"

#include <algorithm>

namespace {

void RemoveUserEvents(std::vector<MeasEvent>& events) {
    std::erase_if(events, [](const MeasEvent& event) { return event.GetEventType() == EventUser; });
}

} // namespace

MeasurementStore::MeasurementStore() {
    meas_.m_strSort = "[MeasNo]";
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
    lastNumber_.reset();
    if (meas_.IsOpen()) {
        meas_.Close();
    }
    if (events_.IsOpen()) {
        events_.Close();
    }
}

void MeasurementStore::Update(Subject* subject) {
    auto* hub = dynamic_cast<NotificationHub*>(subject);
    if (!hub) {
        return;
    }
    const DataStringIds& ids = GetDataStringIds();
    switch (hub->GetState()) {
    case NotifyTaskChanged:
        ForgetTask();
        break;
    case NotifySequenceStarted:
        startPending_ = true;
        storedInSequence_ = false;
        break;
    case NotifyNewMeasurement:
        try {
            StoreMeasurement(hub->GetLastRecord());
        } catch (const CException& e) {
            ReportException(ids.databaseError, e);
        }
        break;
    case NotifySequenceStopped:
        // Only a sequence with a stored measurement gets its stop event: a cancelled delayed start
        // or a stop before the first measurement has none, and the last record stored belongs to
        // an earlier sequence.
        if (!startPending_ && storedInSequence_ && LastStored().HasNumber()) {
            events_.WriteEventMessage(LastStored(), ids.measurementTaskStopped, EventSequenceStopped, 0.0f);
        }
        storedInSequence_ = false;
        break;
    default:
        break;
    }
}

void MeasurementStore::ForgetTask() {
    pending_.clear();
    LastStored() = MeasRecord();
    lastNumber_.reset();
    startPending_ = false;
    storedInSequence_ = false;
}

std::int32_t MeasurementStore::LastStoredNumber() {
    if (!lastNumber_) {
        // Only the row of the highest number is read, however long the task is.
        meas_.m_strFilter = "[MeasNo] = (SELECT MAX([MeasNo]) FROM [Meas])";
        if (meas_.IsOpen()) {
            meas_.Requery();
        } else {
            meas_.Open(CRecordset::dynaset);
        }
        lastNumber_ = 0;
        if (!meas_.IsEOF()) {
            meas_.MoveLast();
            lastNumber_ = record_.GetNumber();
        }
    }
    return *lastNumber_;
}

void MeasurementStore::StoreMeasurement(MeasRecord& hubRecord) {
    const std::int32_t number = LastStoredNumber() + 1;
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

    meas_.AddNew();
    record_ = stored;
    meas_.Update();
    lastNumber_ = number;
    storedInSequence_ = true;

    if (startPending_) {
        startPending_ = false;
        events_.WriteEventMessage(stored, GetDataStringIds().measurementTaskStarted, EventSequenceStarted,
                                  0.0f);
    }
    while (!pending_.empty()) {
        events_.WriteEvent(stored, pending_.front());
        pending_.erase(pending_.begin());
    }
    SequenceSettings& sequence = GetCurrentSequence().Settings();
    sequence.EvaluateAlarms(MeasRecord(stored));
    for (const AlarmDefinition& alarm : sequence.Alarms()) {
        if (alarm.IsAlarmActive()) {
            events_.WriteEventText(stored, alarm.GetAlarmText(), EventAlarm,
                                   static_cast<float>(alarm.GetAlarmFilter()));
        }
    }
}

std::string MeasurementStore::MonitorAlarmText(int filter) const {
    const SystemDatabase& system = GetSystemDatabase();
    const bool gas = filter >= 0 && filter < GasFilterCount;
    const float limit =
        gas ? GetMonitorSetup().channels[static_cast<std::size_t>(filter)].alarmLimit : NoValue;
    NumberText limitText;
    limitText.FormatNumber(limit);
    const UnitCode unit = gas ? system.GetGasConcUnit() : system.GetHumidityUnit();
    return GetCurrentSequence().Settings().GetFilterGasName(filter) + ": " + limitText.Text() + " " +
           GetUnitName(filter, unit, system.GetTemperatureUnit()) + " (Max)";
}

MeasurementStore& GetMeasurementStore() {
    static MeasurementStore store;
    return store;
}
