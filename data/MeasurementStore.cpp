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

MeasurementStore::MeasurementStore() : meas_(MeasRecord::SlotsInUse()) {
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
        pending_.clear();
        break;
    case NotifySequenceStarted:
        startPending_ = true;
        break;
    case NotifyNewMeasurement:
        try {
            StoreMeasurement(hub->GetLastRecord());
        } catch (const CException& e) {
            ReportException(ids.databaseError, e);
        }
        break;
    case NotifySequenceStopped:
        // Only a sequence with a stored measurement gets its stop event; a record never stored
        // has no time to put the event at.
        if (!startPending_ && LastStored().HasNumber()) {
            events_.WriteEventMessage(LastStored(), ids.measurementTaskStopped, EventSequenceStopped, 0.0f);
        }
        break;
    default:
        break;
    }
}

void MeasurementStore::StoreMeasurement(MeasRecord& hubRecord) {
    if (!meas_.IsOpen()) {
        meas_.Open(CRecordset::dynaset);
    }
    const bool empty = meas_.GetRecordCount() == 0;
    if (!empty) {
        meas_.MoveLast();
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

    const std::int32_t number = empty ? 1 : record_.GetNumber() + 1;
    hubRecord.SetNumber(number);
    stored.SetNumber(number);

    meas_.AddNew();
    record_ = stored;
    meas_.Update();
    meas_.Requery();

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
