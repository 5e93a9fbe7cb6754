#include "CalibrationCurrentSequence.h"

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
        settings_.SaveSequence();
        hub->Post(NotifyNewData);
        break;
    }
    default:
        break;
    }
}
