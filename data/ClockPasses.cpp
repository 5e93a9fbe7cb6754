/*
 * Works out which stored measurements of the local clock's repeated hour were taken in its second
 * pass, and turns that into measured instants and filter conditions. HourOf is the one entry
 * point. It skips UTC hours in which the offset does not drop within the next four hours, and
 * remembers the last such hour. Otherwise it locates the repeated hour and reads its [Meas] rows
 * once into hours_, keyed by the hour's start. MeasuredAt, MeasuredFrom, MeasuredUntil and
 * EventBelongsTo all go through it, EventBelongsTo also reads the sequence start and stop numbers
 * once, and read failures fall back to taking times as stored.
 */
#include "ClockPasses.h"

#include "DbException.h"
#include "DbTime.h"
#include "MeasRecord.h"
#include "OdbcTime.h"
#include "TaskSequenceSpans.h"

namespace {

constexpr std::int64_t SecondsPerHour = 3600;
// The clock never goes back by more than this at once.
constexpr std::time_t LongestStepBack = 3 * SecondsPerHour;

// The local offset east of UTC in seconds at the instant, e.g. 7200 for a clock two hours ahead.
long UtcOffsetAt(std::time_t instant) {
    std::tm local{};
    localtime_r(&instant, &local);
    return local.tm_gmtoff;
}

std::int64_t UtcHourOf(std::time_t instant) {
    const auto seconds = static_cast<std::int64_t>(instant);
    // Floors instead of truncating, so -1 gives hour -1, not 0, and 7199 gives 1.
    return seconds / SecondsPerHour - (seconds % SecondsPerHour < 0 ? 1 : 0);
}

// The first instant after `from`, and not after `to`, at which the clock shows another offset
// than at `from` (one lies in (from, to]).
std::time_t ChangeAfter(std::time_t from, std::time_t to) {
    const long offset = UtcOffsetAt(from);
    // Halves the interval while the offset at from stays the start's and the one at to differs.
    // With from 0, to 8 and the change at 5: 4 is the same, so from is 4; 6 differs, so to is 6; 5
    // differs, so to is 5, which is returned.
    while (to - from > 1) {
        const std::time_t middle = from + (to - from) / 2;
        if (UtcOffsetAt(middle) == offset) {
            from = middle;
        } else {
            to = middle;
        }
    }
    return to;
}

std::string Stored(const char* comparison, std::time_t instant) {
    return std::string("[MeasTime] ") + comparison + " " + FormatOdbcTime(instant);
}

std::string Numbered(const char* comparison, std::int32_t number) {
    return std::string("[MeasNo] ") + comparison + " " + std::to_string(number);
}

} // namespace

ClockPasses::ClockPasses(std::shared_ptr<CDatabase> connection) : connection_(std::move(connection)) {}

const ClockPasses::Hour* ClockPasses::HourOf(std::time_t instant) {
    const std::int64_t utcHour = UtcHourOf(instant);
    // The flag is needed because -1 is itself a valid hour; remembering the last quiet hour spares
    // repeated calls the offset lookups.
    if (quietKnown_ && utcHour == quietHour_) {
        return nullptr;
    }
    // The first pass of a repeated hour ends where the clock goes back, within a few hours.
    const auto hourStart = static_cast<std::time_t>(utcHour * SecondsPerHour);
    // The first pass ends at most an hour plus the longest step back after the hour's start.
    // Offsets of 7200 at the start and 3600 four hours on go on; equal or rising offsets mark the
    // hour quiet.
    if (UtcOffsetAt(hourStart) <= UtcOffsetAt(hourStart + SecondsPerHour + LongestStepBack)) {
        quietHour_ = utcHour;
        quietKnown_ = true;
        return nullptr;
    }
    // Its distance from the instant is taken as the seconds the clock went back; none leaves the
    // instant outside any repeated hour.
    const std::optional<std::time_t> second = RepeatedHourSecondPass(instant);
    if (!second) {
        return nullptr;
    }
    const std::time_t length = *second - instant;
    // The first pass ends at the offset change and lasts length seconds. Instant 00:30 UTC and
    // second 01:30 UTC with the change at 01:00 give length 3600 and start 00:00 UTC.
    const std::time_t start = ChangeAfter(instant, *second) - length;
    auto known = hours_.find(start);
    // Keyed by start, so every instant of the same hour shares one read of the task.
    if (known == hours_.end()) {
        known = hours_.emplace(start, ReadHour(start, length)).first;
    }
    return &known->second;
}

ClockPasses::Hour ClockPasses::ReadHour(std::time_t start, std::time_t length) const {
    Hour hour;
    hour.start = start;
    hour.length = length;
    try {
        CORecMeas meas;
        meas.SetDatabase(connection_);
        // Both passes are stored with the first pass's texts, so this span takes the rows of both.
        meas.m_strFilter = Stored(">=", start) + " AND " + Stored("<=", hour.LastOfFirstPass());
        meas.m_strSort = "[MeasNo]";
        meas.Open(CRecordset::snapshot);
        std::map<std::time_t, std::int32_t> firstPass;
        std::optional<std::time_t> previous;
        for (; !meas.IsEOF(); meas.MoveNext()) {
            const std::time_t stored = meas.m_MeasTime;
            // Rows come in measurement order, and the first stored time lower than the one before
            // marks the step back. For 02:59:50 followed by 02:00:10, the second row's number
            // becomes secondPassFrom.
            if (!hour.secondPassFrom && previous && stored < *previous) {
                hour.secondPassFrom = meas.m_MeasNo;
            }
            previous = stored;
            if (!hour.secondPassFrom) {
                // emplace keeps the first number stored at a time; after the step back, only times
                // already seen in the first pass are recorded as shared.
                firstPass.emplace(stored, meas.m_MeasNo);
            } else if (const auto shared = firstPass.find(stored); shared != firstPass.end()) {
                hour.sharedTimes.emplace(stored, SharedTime{shared->second, meas.m_MeasNo});
            }
        }
    } catch (const CException&) {
        // Unreadable: every measurement of the hour is taken as stored, in its first pass.
        hour.secondPassFrom.reset();
        hour.sharedTimes.clear();
    }
    return hour;
}

const ClockPasses::SequenceEnds& ClockPasses::Ends() {
    if (!ends_) {
        // Emplaced before reading, so a failed read leaves empty sets and is never tried again.
        ends_.emplace();
        try {
            CORecSequenceSpan sequences;
            sequences.SetDatabase(connection_);
            sequences.Open(CRecordset::snapshot);
            for (; !sequences.IsEOF(); sequences.MoveNext()) {
                ends_->starts.insert(sequences.Row().startNum);
                ends_->stops.insert(sequences.Row().stopNum);
            }
        } catch (const CException&) {
            // The events then go to the first pass like any other.
        }
    }
    return *ends_;
}

std::time_t ClockPasses::MeasuredAt(std::time_t stored, std::int32_t number) {
    const Hour* hour = HourOf(stored);
    // Only measurements numbered from the step back on were taken in the second pass, which lies
    // length seconds after the stored instant.
    if (!hour || !hour->secondPassFrom || number < *hour->secondPassFrom) {
        return stored;
    }
    return stored + hour->length;
}

std::string ClockPasses::MeasuredFrom(std::time_t instant) {
    // Formatting the instant as a clock text and reading it back gives that text's first-pass
    // instant; it differs from the instant only when the instant lies in a second pass.
    const std::time_t firstReading = ReadDbTime(FormatDbDate(instant)).value_or(instant);
    if (firstReading != instant) {
        // In the second pass: the later measurements of that pass and everything after the hour.
        const Hour* hour = HourOf(firstReading);
        if (!hour) {
            return Stored(">=", instant);
        }
        const std::string afterHour = Stored(">", hour->LastOfFirstPass());
        if (!hour->secondPassFrom) {
            return afterHour;
        }
        // For instant 02:20 in the second pass, this takes rows stored at 02:20 or later that lie
        // after the hour or are numbered in the second pass, leaving out the first pass's later
        // minutes.
        return "(" + Stored(">=", instant) + " AND (" + afterHour + " OR " +
               Numbered(">=", *hour->secondPassFrom) + "))";
    }
    const Hour* hour = HourOf(instant);
    if (!hour || !hour->secondPassFrom) {
        return Stored(">=", instant);
    }
    // In the first pass: also the whole second pass, stored at earlier times.
    return "(" + Stored(">=", instant) + " OR (" + Stored(">=", hour->start) + " AND " +
           Numbered(">=", *hour->secondPassFrom) + "))";
}

std::string ClockPasses::MeasuredUntil(std::time_t instant) {
    // As in MeasuredFrom, a reading that differs places the instant in a second pass.
    const std::time_t firstReading = ReadDbTime(FormatDbDate(instant)).value_or(instant);
    if (firstReading != instant) {
        // In the second pass: also the whole first pass, stored at later times.
        const Hour* hour = HourOf(firstReading);
        if (!hour) {
            return Stored("<=", instant);
        }
        const std::string wholeHour = Stored("<=", hour->LastOfFirstPass());
        if (!hour->secondPassFrom) {
            return wholeHour;
        }
        return "(" + Stored("<=", instant) + " OR (" + wholeHour + " AND " +
               Numbered("<", *hour->secondPassFrom) + "))";
    }
    const Hour* hour = HourOf(instant);
    if (!hour || !hour->secondPassFrom) {
        return Stored("<=", instant);
    }
    // In the first pass: nothing of the second pass, stored at the same times.
    return "(" + Stored("<=", instant) + " AND (" + Stored("<", hour->start) + " OR " +
           Numbered("<", *hour->secondPassFrom) + "))";
}

bool ClockPasses::EventBelongsTo(int eventType, std::time_t stored, std::int32_t number) {
    const Hour* hour = HourOf(stored);
    if (!hour) {
        return true;
    }
    // Only times where both passes stored a measurement need a choice; any other event belongs to
    // the measurement stored with it.
    const auto shared = hour->sharedTimes.find(stored);
    if (shared == hour->sharedTimes.end()) {
        return true;
    }
    const SharedTime& measurements = shared->second;
    const bool ofEither = number == measurements.firstPass || number == measurements.secondPass;
    if (eventType == EventSequenceStarted || eventType == EventSequenceStopped) {
        const std::set<std::int32_t>& ends = eventType == EventSequenceStarted ? Ends().starts : Ends().stops;
        // When either measurement starts (or stops) a sequence, the event goes to the one that
        // does. With first pass 20 and second pass 35, where 35 is a start, 35 gets true and 20
        // false; other numbers stay true.
        if (ends.contains(measurements.firstPass) || ends.contains(measurements.secondPass)) {
            return !ofEither || ends.contains(number);
        }
    }
    // Otherwise the first pass's measurement keeps the event, and every number but the second
    // pass's gets true.
    return number != measurements.secondPass;
}
