#pragma once

#include "MeasRecord.h"
#include "Subject.h"

#include <deque>

// The codes of the live notifications.
enum NotificationCode {
    NotifyTaskChanged = 0,     // the open task was opened, closed or emptied
    NotifyNewData = 3,         // new data for the windows
    NotifySequenceStarted = 4, // a measurement sequence started
    NotifyNewMeasurement = 5,  // a new measurement; carries the record
    NotifySequenceStopped = 6, // the measurement sequence stopped
    NotifyIdle = 18,           // no delivery under way
};

class NotificationHub;

// An observer of the hub that is also told when a code has been delivered to every observer,
// before the codes queued meanwhile are delivered.
class DeliveryEndObserver {
public:
    virtual ~DeliveryEndObserver() = default;
    virtual void OnDeliveryEnd(NotificationHub& hub, int code) = 0;
};

// The process-wide subject of live events. Each code is delivered to every observer in attach
// order; observers read it with GetState. A code posted while a delivery is under way is queued
// and delivered afterwards, in posting order; a code with a record is delivered at once.
class NotificationHub : public Subject {
public:
    static constexpr int HubKind = 0;

    NotificationHub() : Subject(HubKind) {}

    void Post(int code);
    // Delivers the code with a copy of the record at once, also inside another delivery; the
    // outer delivery then goes on with its own code and record.
    void PostWithRecord(int code, const MeasRecord& record);

    int GetState() const { return code_; }
    const MeasRecord& GetLastRecord() const { return record_; }
    MeasRecord& GetLastRecord() { return record_; }
    bool IsDelivering() const { return delivering_; }

private:
    void Deliver(int code);
    void DeliverQueued();

    bool delivering_ = false;
    MeasRecord record_;
    int code_ = NotifyIdle;
    std::deque<int> queue_;
};

// The one hub of the program.
NotificationHub& GetNotificationHub();
