#include "NotificationHub.h"

#include <utility>

namespace {

// Sets the hub's delivery state for one delivery and puts the state found back when it ends,
// also when an observer throws.
class DeliveryState {
public:
    DeliveryState(bool& delivering, int& code, int newCode)
        : delivering_(delivering), code_(code), savedDelivering_(delivering), savedCode_(code) {
        delivering_ = true;
        code_ = newCode;
    }
    ~DeliveryState() {
        code_ = savedCode_;
        delivering_ = savedDelivering_;
    }
    DeliveryState(const DeliveryState&) = delete;
    DeliveryState& operator=(const DeliveryState&) = delete;

private:
    bool& delivering_;
    int& code_;
    bool savedDelivering_;
    int savedCode_;
};

} // namespace

void NotificationHub::Deliver(int code) {
    DeliveryState state(delivering_, code_, code);
    NotifyAll();
    for (std::size_t i = 0; i < Observers().size(); ++i) {
        if (auto* observer = dynamic_cast<DeliveryEndObserver*>(Observers()[i])) {
            observer->OnDeliveryEnd(*this, code);
        }
    }
}

void NotificationHub::DeliverQueued() {
    while (!queue_.empty()) {
        const int code = queue_.front();
        queue_.pop_front();
        Deliver(code);
    }
}

void NotificationHub::Post(int code) {
    if (delivering_) {
        queue_.push_back(code);
        return;
    }
    Deliver(code);
    DeliverQueued();
}

void NotificationHub::PostWithRecord(int code, const MeasRecord& record) {
    const bool nested = delivering_;
    MeasRecord posted = record; // the record may be the hub's own
    MeasRecord outerRecord;
    if (nested) {
        outerRecord = std::move(record_);
    }
    record_ = std::move(posted);
    try {
        Deliver(code);
    } catch (...) {
        if (nested) {
            record_ = std::move(outerRecord);
        }
        throw;
    }
    if (nested) {
        // The outer delivery goes on with its own record and delivers the queue when it ends.
        record_ = std::move(outerRecord);
        return;
    }
    DeliverQueued();
}

NotificationHub& GetNotificationHub() {
    static NotificationHub hub;
    return hub;
}
