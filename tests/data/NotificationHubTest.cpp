/*
 * Tests the hub's delivery rules. A code posted while observers are being updated is queued and
 * sent after the current delivery, in posting order. A record posted that way is delivered at
 * once, and the outer delivery then resumes unchanged. Probe logs what each update sees and then
 * runs a test-supplied action, which is how the tests post from inside a delivery. Each test also
 * checks that the hub is idle again afterwards, even when an observer throws.
 */
#include "NotificationHub.h"

#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

// An observer that records each delivery (code, record number, delivering flag) and runs an
// optional action in it.
class Probe : public Observer {
public:
    // One update as a probe saw it; the defaulted comparison lets tests compare whole lists with
    // EXPECT_EQ.
    struct Seen {
        int code;
        std::int32_t number;
        bool delivering;
        friend bool operator==(const Seen&, const Seen&) = default;
    };

    void Update(Subject* subject) override {
        auto* hub = static_cast<NotificationHub*>(subject);
        // The update is logged before the action runs, so an update whose action throws is still
        // counted, as the last test expects.
        seen.push_back({hub->GetState(), hub->GetLastRecord().GetNumber(), hub->IsDelivering()});
        if (action) {
            action(*hub);
        }
    }

    std::vector<Seen> Codes() const { return seen; }
    std::vector<int> CodeList() const {
        std::vector<int> codes;
        for (const Seen& s : seen) {
            codes.push_back(s.code);
        }
        return codes;
    }

    std::vector<Seen> seen;
    std::function<void(NotificationHub&)> action;
};

MeasRecord Numbered(std::int32_t number) {
    MeasRecord record;
    record.SetNumber(number);
    return record;
}

TEST(NotificationHub, CodesPostedDuringADeliveryAreQueuedInPostingOrder) {
    NotificationHub hub;
    Probe poster;
    Probe listener;
    std::vector<int> stateAfterPosting;
    poster.action = [&](NotificationHub& h) {
        // Posting only on the new-measurement code stops the queued codes from posting again when
        // they reach the poster.
        if (h.GetState() == NotifyNewMeasurement) {
            h.Post(NotifySequenceStarted);
            h.Post(NotifyNewData);
            stateAfterPosting.push_back(h.GetState());
        }
    };
    // The poster is attached first and posts before the listener sees anything. The listener still
    // gets 5 first, so the queued codes wait for the whole delivery.
    hub.Attach(&poster);
    hub.Attach(&listener);

    hub.PostWithRecord(NotifyNewMeasurement, Numbered(7));
    EXPECT_EQ(listener.CodeList(), (std::vector<int>{5, 4, 3}));
    EXPECT_EQ(stateAfterPosting, (std::vector<int>{5}));
    EXPECT_EQ(hub.GetState(), NotifyIdle);
    EXPECT_FALSE(hub.IsDelivering());
    EXPECT_EQ(hub.GetLastRecord().GetNumber(), 7);

    hub.Post(NotifyTaskChanged);
    EXPECT_EQ(listener.CodeList(), (std::vector<int>{5, 4, 3, 0}));
}

TEST(NotificationHub, ARecordPostedInsideADeliveryKeepsTheOuterDeliveryIntact) {
    NotificationHub hub;
    Probe nester;
    Probe listener;
    nester.action = [](NotificationHub& h) {
        // Checking for record 1 stops the nested record 2 from posting yet another record.
        if (h.GetState() == NotifyNewMeasurement && h.GetLastRecord().GetNumber() == 1) {
            h.PostWithRecord(NotifyNewMeasurement, Numbered(2));
            // Back in the outer delivery: its code, record and flag are as they were.
            EXPECT_EQ(h.GetState(), NotifyNewMeasurement);
            EXPECT_EQ(h.GetLastRecord().GetNumber(), 1);
            EXPECT_TRUE(h.IsDelivering());
        }
    };
    listener.action = [](NotificationHub& h) {
        if (h.GetState() == NotifyNewMeasurement) {
            h.Post(NotifyNewData);
        }
    };
    hub.Attach(&nester);
    hub.Attach(&listener);

    // Both queued new-data codes arrive with record 1, the outer record, even though one was
    // posted while record 2 was being delivered.
    hub.PostWithRecord(NotifyNewMeasurement, Numbered(1));
    using Seen = Probe::Seen;
    // The nested record first, then the rest of the outer delivery, then the two queued codes.
    EXPECT_EQ(listener.Codes(), (std::vector<Seen>{{5, 2, true}, {5, 1, true}, {3, 1, true}, {3, 1, true}}));
    EXPECT_EQ(hub.GetState(), NotifyIdle);
    EXPECT_FALSE(hub.IsDelivering());
}

TEST(NotificationHub, AnObserverThatThrowsLeavesTheHubIdle) {
    NotificationHub hub;
    Probe thrower;
    thrower.action = [](NotificationHub& h) {
        if (h.GetState() == NotifySequenceStopped) {
            throw std::runtime_error("observer failed");
        }
    };
    hub.Attach(&thrower);
    EXPECT_THROW(hub.Post(NotifySequenceStopped), std::runtime_error);
    EXPECT_EQ(hub.GetState(), NotifyIdle);
    EXPECT_FALSE(hub.IsDelivering());
    hub.Post(NotifySequenceStarted);
    // Code 6 was logged before the throw, and code 4 shows the hub still delivers afterwards.
    EXPECT_EQ(thrower.CodeList(), (std::vector<int>{6, 4}));
}

} // namespace
