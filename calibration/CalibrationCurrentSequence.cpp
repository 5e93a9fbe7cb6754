#include "CalibrationCurrentSequence.h"

#include "NotificationHub.h"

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
        const MeasRecord& record = hub->GetLastRecord();
        settings_.SetLastMeasTime(record.GetTime());
        settings_.SetLastMeasNo(record.GetNumber());
        if (started_) {
            started_ = false;
            settings_.SetFirstMeasTime(record.GetTime());
            settings_.SetFirstMeasNo(record.GetNumber());
        }
        settings_.SaveSequence();
        hub->Post(NotifyNewData);
        break;
    }
    default:
        break;
    }
}
