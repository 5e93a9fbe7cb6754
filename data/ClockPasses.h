#pragma once

#include "CDatabase.h"

#include <cstdint>
#include <ctime>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

// Times are stored as the local clock showed them, so the hour the clock repeats when daylight
// saving time ends is stored twice with the same texts, and a text of that hour reads back as its
// first pass. A task numbers its measurements in the order they were measured: where the stored
// times of such an hour step back, the clock went back, and every measurement stored in that hour
// from there on was measured in its second pass. ClockPasses reads that order from the open
// task's [Meas] rows (the rows of each such hour, once, when it is first asked about the hour)
// and answers with it: when a measurement was measured, the filter conditions that take the
// measurements measured from or until an instant, and which of two measurements stored at the
// same time of that hour an event stored at that time belongs to.
//
// Stored times that step back anywhere else (the clock or the time zone of the PC was changed)
// are taken as they are stored. An object reads the task as it is when it first asks about an
// hour: make a new one to see measurements stored after that.
class ClockPasses {
public:
    // Reads on a connection of its own, or on the one given (the task connection, so that the
    // change under way is seen).
    explicit ClockPasses(std::shared_ptr<CDatabase> connection = nullptr);

    // The instant measurement `number` was measured at; stored is its stored time as read (the
    // first pass of a repeated hour). A time that is not stored (a live record's own) is given
    // back as it is, so is every time where the task cannot be read.
    std::time_t MeasuredAt(std::time_t stored, std::int32_t number);

    // Conditions on [MeasTime] and [MeasNo] that hold for the measurements measured at or after
    // the instant, and at or before it.
    std::string MeasuredFrom(std::time_t instant);
    std::string MeasuredUntil(std::time_t instant);

    // Whether an event of the type stored at the time belongs to measurement `number`, stored at
    // that time too. Where a measurement of each pass is stored at it, the event belongs to the
    // one of the first pass, a sequence's start and stop to the measurement that starts or stops
    // a sequence.
    bool EventBelongsTo(int eventType, std::time_t stored, std::int32_t number);

private:
    // The measurements of both passes stored at one time.
    struct SharedTime {
        std::int32_t firstPass = 0;
        std::int32_t secondPass = 0;
    };
    // A repeated hour of the local clock and what the task measured in it.
    struct Hour {
        std::time_t start = 0;  // the first instant of its first pass
        std::time_t length = 0; // seconds the clock went back
        std::optional<std::int32_t> secondPassFrom;
        std::map<std::time_t, SharedTime> sharedTimes;

        std::time_t LastOfFirstPass() const { return start + length - 1; }
    };
    struct SequenceEnds {
        std::set<std::int32_t> starts;
        std::set<std::int32_t> stops;
    };

    // The repeated hour whose first pass holds the instant; none for any other instant.
    const Hour* HourOf(std::time_t instant);
    Hour ReadHour(std::time_t start, std::time_t length) const;
    const SequenceEnds& Ends();

    std::shared_ptr<CDatabase> connection_;
    // An hour of UTC (seconds / 3600) in which the clock repeats nothing.
    std::int64_t quietHour_ = -1;
    bool quietKnown_ = false;
    std::map<std::time_t, Hour> hours_; // by start
    std::optional<SequenceEnds> ends_;
};
