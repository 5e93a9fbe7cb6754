/*
 * Implements the WindowSettings methods that move, widen and narrow a window's range, working on
 * measurement numbers in number mode and on times otherwise. Most read the ends through
 * GetRangeStart and GetRangeEnd and write them back through SetRangeEnds. Moved stops an end that
 * is pushed outward at the task's first number or earliest time, or at the int32 maximum. Every
 * Scroll method clears the cursors.
 */
#include "ClockPasses.h"
#include "DbException.h"
#include "TaskRecordsets.h"
#include "WindowSettings.h"

#include <algorithm>
#include <limits>

namespace {

constexpr std::int64_t FirstNumber = 1;
constexpr std::int64_t LastNumber = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t EarliestTime = 0;
constexpr std::int64_t LatestTime = std::numeric_limits<std::int32_t>::max();
// ZoomOut widens from these spans when the range is narrower (2 numbers, 40 time units), and
// ZoomOutAroundCentre uses 4 numbers or 40 time units.
constexpr std::int64_t SmallestNumberSpan = 2;
constexpr std::int64_t SmallestTimeSpan = 40;
constexpr std::int64_t SmallestCentredNumberSpan = 4;

// Of two cursor records the one with the smaller number is the earlier; with equal numbers the
// second.
const MeasRecord& Earlier(const MeasRecord& recordA, const MeasRecord& recordB) {
    return recordA.GetNumber() < recordB.GetNumber() ? recordA : recordB;
}

const MeasRecord& Later(const MeasRecord& recordA, const MeasRecord& recordB) {
    // Comparing addresses means that for two records with equal numbers Later gives recordA, while
    // Earlier gives recordB.
    return &Earlier(recordA, recordB) == &recordA ? recordB : recordA;
}

// The value moved by the distance, kept within [low, high]; a value already outside stays on its
// side rather than jumping into the bounds.
std::int64_t Moved(std::int64_t value, std::int64_t distance, std::int64_t low, std::int64_t high) {
    // With low 1 and high 100, value 5 moved by -10 gives max(-5, 1) = 1, and value -3 moved by
    // -10 gives max(-13, -3) = -3, so it stays where it is.
    const std::int64_t moved = value + distance;
    if (distance < 0) {
        return std::max(moved, std::min(value, low));
    }
    return std::min(moved, std::max(value, high));
}

// The first or the last measurement of the task, in the order measured, with the instant it was
// measured at (stored local times repeat an hour where the clock went back at the end of summer
// time).
bool MeasuredEnd(bool last, MeasRecord& row) {
    try {
        CORecMeas meas;
        // The row is bound to the recordset, so after opening it holds the first row of the sort:
        // the lowest number, or the highest when sorted descending.
        meas.BindRecord(&row);
        meas.m_strSort = last ? "[MeasNo] DESC" : "[MeasNo]";
        meas.Open(CRecordset::snapshot);
        if (meas.IsEOF()) {
            return false;
        }
        meas.Close();
        row.SetTime(ClockPasses().MeasuredAt(row.GetTime(), row.GetNumber()));
        return true;
    } catch (const CException&) {
        return false;
    }
}

// The measurement's place on the range's axis: its number or the instant it was measured at.
std::int64_t RangePosition(bool numberMode, const MeasRecord& row) {
    return numberMode ? row.GetNumber() : static_cast<std::int64_t>(row.GetTime());
}

} // namespace

void WindowSettings::MoveRangeEnd(std::time_t time, std::int32_t number) {
    // Both spans are taken before the ends change, so the range keeps its length: numbers 100..150
    // moved to end 400 become 350..400. Only the number start is clamped.
    const std::int64_t timeSpan = static_cast<std::int64_t>(lastMeasTime_) - firstMeasTime_;
    const std::int64_t numberSpan = static_cast<std::int64_t>(lastMeasNum_) - firstMeasNum_;
    lastMeasTime_ = time;
    lastMeasNum_ = number;
    firstMeasTime_ = static_cast<std::time_t>(time - timeSpan);
    firstMeasNum_ = static_cast<std::int32_t>(
        std::clamp<std::int64_t>(number - numberSpan, std::numeric_limits<std::int32_t>::min(), LastNumber));
}

void WindowSettings::ZoomToCursors(const MeasRecord& recordA, const MeasRecord& recordB) {
    const MeasRecord& earlier = Earlier(recordA, recordB);
    if (IsNumberMode()) {
        // Only the start moves, to the earlier cursor, and the end stays: cursors at 120 and 130
        // on 100..200 give 120..200.
        firstMeasNum_ = earlier.GetNumber();
    } else {
        firstMeasTime_ = earlier.GetTime();
    }
}

void WindowSettings::ZoomOut() {
    std::int64_t span = GetRangeEnd() - GetRangeStart();
    // The start moves back by half the span and the end stays, so 100..140 becomes 80..140; a span
    // below 2 counts as 2 numbers, so a start of 100 moves to 99.
    if (span < 2) {
        span = IsNumberMode() ? SmallestNumberSpan : SmallestTimeSpan;
    }
    if (IsNumberMode()) {
        firstMeasNum_ = static_cast<std::int32_t>(Moved(firstMeasNum_, -span / 2, FirstNumber, LastNumber));
    } else {
        firstMeasTime_ = static_cast<std::time_t>(Moved(firstMeasTime_, -span / 2, EarliestTime, LatestTime));
    }
}

void WindowSettings::ZoomToCursorInterval(const MeasRecord& recordA, const MeasRecord& recordB) {
    const MeasRecord& earlier = Earlier(recordA, recordB);
    const MeasRecord& later = Later(recordA, recordB);
    if (IsNumberMode()) {
        SetRangeEnds(earlier.GetNumber(), later.GetNumber());
    } else {
        SetRangeEnds(earlier.GetTime(), later.GetTime());
    }
}

void WindowSettings::ZoomOutAroundCentre() {
    std::int64_t span = GetRangeEnd() - GetRangeStart();
    // A range whose end lies before its start widens like the smallest one.
    if (span < SmallestCentredNumberSpan) {
        span = IsNumberMode() ? SmallestCentredNumberSpan : SmallestTimeSpan;
    }
    // Each end moves out by a quarter of the span, so 100..140 becomes 90..150; a smaller number
    // span widens by 1 on each side.
    const std::int64_t quarter = span / 4;
    const std::int64_t low = IsNumberMode() ? FirstNumber : EarliestTime;
    const std::int64_t high = IsNumberMode() ? LastNumber : LatestTime;
    SetRangeEnds(Moved(GetRangeStart(), -quarter, low, high), Moved(GetRangeEnd(), quarter, low, high));
}

void WindowSettings::SetRangeEnds(std::int64_t first, std::int64_t last) {
    // Numbers are clamped only to the int32 range, so a start may end up at 0 or below, and times
    // are stored as given.
    if (IsNumberMode()) {
        constexpr std::int64_t lowest = std::numeric_limits<std::int32_t>::min();
        firstMeasNum_ = static_cast<std::int32_t>(std::clamp(first, lowest, LastNumber));
        lastMeasNum_ = static_cast<std::int32_t>(std::clamp(last, lowest, LastNumber));
    } else {
        firstMeasTime_ = static_cast<std::time_t>(first);
        lastMeasTime_ = static_cast<std::time_t>(last);
    }
}

void WindowSettings::ShiftRange(std::int64_t distance) {
    const std::int64_t low = IsNumberMode() ? FirstNumber : EarliestTime;
    const std::int64_t high = IsNumberMode() ? LastNumber : LatestTime;
    const std::int64_t first = GetRangeStart();
    const std::int64_t last = GetRangeEnd();
    // Both ends move by the same amount, so the span stays.
    const std::int64_t firstMove = Moved(first, distance, low, high) - first;
    const std::int64_t lastMove = Moved(last, distance, low, high) - last;
    // Taking the shorter of the two moves keeps either end from crossing its bound: numbers 10..50
    // shifted by -20 move only by -9, to 1..41.
    const std::int64_t moved = distance < 0 ? std::max(firstMove, lastMove) : std::min(firstMove, lastMove);
    SetRangeEnds(first + moved, last + moved);
}

void WindowSettings::ScrollBackHalf() {
    const std::int64_t half = (GetRangeEnd() - GetRangeStart()) / 2;
    // A range whose end lies before its start does not move, but its cursors are still cleared;
    // 100..151 moves back by 25.
    ShiftRange(-std::max<std::int64_t>(half, 0));
    ClearCursors();
}

void WindowSettings::ScrollForwardHalf() {
    const std::int64_t half = (GetRangeEnd() - GetRangeStart()) / 2;
    ShiftRange(std::max<std::int64_t>(half, 0));
    ClearCursors();
}

void WindowSettings::StartNumbersAtFirstMeasurement() {
    // Only a start below 1 is changed, and the span is kept, taken as 0 when negative: -5..15
    // becomes 1..21.
    if (firstMeasNum_ >= FirstNumber) {
        return;
    }
    const std::int64_t span =
        std::max<std::int64_t>(static_cast<std::int64_t>(lastMeasNum_) - firstMeasNum_, 0);
    firstMeasNum_ = static_cast<std::int32_t>(FirstNumber);
    lastMeasNum_ = static_cast<std::int32_t>(std::min(FirstNumber + span, LastNumber));
}

void WindowSettings::ScrollToFirst() {
    const std::int64_t span = GetRangeEnd() - GetRangeStart();
    MeasRecord first;
    // With no measurement, or a failed read, the range stays as it was, yet the cursors are still
    // cleared; in time mode the start becomes the first measurement's instant.
    if (MeasuredEnd(false, first)) {
        const std::int64_t start = RangePosition(IsNumberMode(), first);
        SetRangeEnds(start, start + span);
    }
    ClearCursors();
}

void WindowSettings::ScrollToLast() {
    const std::int64_t span = GetRangeEnd() - GetRangeStart();
    MeasRecord last;
    if (MeasuredEnd(true, last)) {
        const std::int64_t end = RangePosition(IsNumberMode(), last);
        SetRangeEnds(end - span, end);
    }
    ClearCursors();
}
