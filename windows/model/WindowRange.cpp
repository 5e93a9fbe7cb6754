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
constexpr std::int64_t SmallestNumberSpan = 2;
constexpr std::int64_t SmallestTimeSpan = 40;

// The value moved by the distance, kept within [low, high]; a value already outside stays on its
// side rather than jumping into the bounds.
std::int64_t Moved(std::int64_t value, std::int64_t distance, std::int64_t low, std::int64_t high) {
    const std::int64_t moved = value + distance;
    if (distance < 0) {
        return std::max(moved, std::min(value, low));
    }
    return std::min(moved, std::max(value, high));
}

// The stored time of the [Meas] row that the sort puts first, when there is one.
bool FirstRowBySort(const char* sort, MeasRecord& row) {
    try {
        CORecMeas meas;
        meas.BindRecord(&row);
        meas.m_strSort = sort;
        meas.Open(CRecordset::snapshot);
        return !meas.IsEOF();
    } catch (const CException&) {
        return false;
    }
}

} // namespace

void WindowSettings::MoveRangeEnd(std::time_t time, std::int32_t number) {
    const std::int64_t timeSpan = static_cast<std::int64_t>(lastMeasTime_) - firstMeasTime_;
    const std::int64_t numberSpan = static_cast<std::int64_t>(lastMeasNum_) - firstMeasNum_;
    lastMeasTime_ = time;
    lastMeasNum_ = number;
    firstMeasTime_ = static_cast<std::time_t>(time - timeSpan);
    firstMeasNum_ = static_cast<std::int32_t>(
        std::clamp<std::int64_t>(number - numberSpan, std::numeric_limits<std::int32_t>::min(), LastNumber));
}

void WindowSettings::ZoomToCursors(const MeasRecord& recordA, const MeasRecord& recordB) {
    const MeasRecord& earlier = recordA.GetNumber() < recordB.GetNumber() ? recordA : recordB;
    if (IsNumberMode()) {
        firstMeasNum_ = earlier.GetNumber();
    } else {
        firstMeasTime_ = earlier.GetTime();
    }
}

void WindowSettings::ZoomOut() {
    std::int64_t span = GetRangeEnd() - GetRangeStart();
    if (span < 2) {
        span = IsNumberMode() ? SmallestNumberSpan : SmallestTimeSpan;
    }
    if (IsNumberMode()) {
        firstMeasNum_ = static_cast<std::int32_t>(Moved(firstMeasNum_, -span / 2, FirstNumber, LastNumber));
    } else {
        firstMeasTime_ = static_cast<std::time_t>(Moved(firstMeasTime_, -span / 2, EarliestTime, LatestTime));
    }
}

void WindowSettings::ShiftRange(std::int64_t distance) {
    if (IsNumberMode()) {
        // Both ends move by the same amount, so the span stays.
        const std::int64_t first = Moved(firstMeasNum_, distance, FirstNumber, LastNumber);
        const std::int64_t last = Moved(lastMeasNum_, distance, FirstNumber, LastNumber);
        const std::int64_t moved = distance < 0 ? std::max(first - firstMeasNum_, last - lastMeasNum_)
                                                : std::min(first - firstMeasNum_, last - lastMeasNum_);
        firstMeasNum_ = static_cast<std::int32_t>(firstMeasNum_ + moved);
        lastMeasNum_ = static_cast<std::int32_t>(lastMeasNum_ + moved);
    } else {
        const std::int64_t first = Moved(firstMeasTime_, distance, EarliestTime, LatestTime);
        const std::int64_t last = Moved(lastMeasTime_, distance, EarliestTime, LatestTime);
        const std::int64_t moved = distance < 0 ? std::max(first - firstMeasTime_, last - lastMeasTime_)
                                                : std::min(first - firstMeasTime_, last - lastMeasTime_);
        firstMeasTime_ = static_cast<std::time_t>(firstMeasTime_ + moved);
        lastMeasTime_ = static_cast<std::time_t>(lastMeasTime_ + moved);
    }
}

void WindowSettings::ScrollBackHalf() {
    const std::int64_t half = (GetRangeEnd() - GetRangeStart()) / 2;
    ShiftRange(-std::max<std::int64_t>(half, 0));
    ClearCursors();
}

void WindowSettings::ScrollForwardHalf() {
    const std::int64_t half = (GetRangeEnd() - GetRangeStart()) / 2;
    ShiftRange(std::max<std::int64_t>(half, 0));
    ClearCursors();
}

void WindowSettings::ScrollToFirst() {
    const std::int64_t span = GetRangeEnd() - GetRangeStart();
    MeasRecord first;
    if (FirstRowBySort("[MeasTime]", first)) {
        if (IsNumberMode()) {
            firstMeasNum_ = first.GetNumber();
            lastMeasNum_ =
                static_cast<std::int32_t>(std::clamp<std::int64_t>(first.GetNumber() + span, 0, LastNumber));
        } else {
            firstMeasTime_ = first.GetTime();
            lastMeasTime_ = static_cast<std::time_t>(first.GetTime() + span);
        }
    }
    ClearCursors();
}

void WindowSettings::ScrollToLast() {
    const std::int64_t span = GetRangeEnd() - GetRangeStart();
    MeasRecord last;
    if (FirstRowBySort("[MeasTime] DESC", last)) {
        if (IsNumberMode()) {
            lastMeasNum_ = last.GetNumber();
            firstMeasNum_ = static_cast<std::int32_t>(std::clamp<std::int64_t>(
                last.GetNumber() - span, std::numeric_limits<std::int32_t>::min(), LastNumber));
        } else {
            lastMeasTime_ = last.GetTime();
            firstMeasTime_ = static_cast<std::time_t>(last.GetTime() - span);
        }
    }
    ClearCursors();
}
