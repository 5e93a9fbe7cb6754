/*
 * Tracks the open task's sequence from the notification hub's codes. It sets a start flag on
 * start, and on each measurement does the bookkeeping, locking the filters and saving at the
 * sequence's first one. On stop it resets the alarms.
 */
#include "CurrentSequence.h"

#include "FilterBank.h"
#include "KillPoint.h"
#include "MeasurementStore.h"
#include "NotificationHub.h"
#include "SequenceHelpers.h"
#include "TaskViews.h"

void CurrentSequence::Update(Subject* subject) {
    // Other subjects are ignored.
    auto* hub = dynamic_cast<NotificationHub*>(subject);
    if (!hub) {
        return;
    }
    switch (hub->GetState()) {
    case NotifySequenceStarted:
        started_ = true;
        break;
    case NotifyNewMeasurement: {
        if (NoteMeasurement(settings_, hub->GetLastRecord(), started_)) {
            for (int n = 0; n < GasFilterCount; ++n) {
                if (settings_.IsFilterActive(n)) {
                    settings_.LockFilter(n, true);
                }
            }
            // Stored with the first measurement, whenever that is stored.
            GetMeasurementStore().SaveSequence(settings_);
            KillPoint("sequence-started");
        }
        // Posted after every new measurement, whether first or not.
        hub->Post(NotifyNewData);
        break;
    }
    case NotifySequenceStopped:
        settings_.ResetAlarms();
        UpdateTaskViews(HintSequenceSaved);
        break;
    default:
        break;
    }
}

CurrentSequence& GetCurrentSequence() {
    // Built on first use and shared by every caller.
    static CurrentSequence sequence;
    return sequence;
}
