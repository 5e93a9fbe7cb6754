#include "CalibrationCurrentSequence.h"

#include "MeasurementStore.h"
#include "NotificationHub.h"
#include "SequenceHelpers.h"

void CalibrationCurrentSequence::Update(Subject* subject) {
    auto* hub = dynamic_cast<NotificationHub*>(subject);
    if (hub == nullptr) {
        return;
    }
    switch (hub->GetState()) {
    case NotifySequenceStarted:
        started_ = true;
        break;
    case NotifyNewMeasurement: {
        NoteMeasurement(settings_, hub->GetLastRecord(), started_);
        // With the measurement, whenever that is stored: the task's serial and part numbers go
        // with its first one.
        GetMeasurementStore().SaveSequence(settings_);
        hub->Post(NotifyNewData);
        break;
    }
    default:
        break;
    }
}
