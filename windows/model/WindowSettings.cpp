/*
 * Builds a new window's settings from the program's channel form and computes the values derived
 * from the stored fields. Those values are the axis bounds drawn for each autoscale mode, the
 * range start and end for the current mode, the bits of the event mask, the spans with their
 * fallbacks, and the shifting and clearing of the cursor pair.
 */
#include "WindowSettings.h"

#include "ClockPasses.h"
#include "FlagBits.h"
#include "WindowChannelForm.h"

#include <ctime>

WindowSettings::WindowSettings() {
    const WindowChannelForm& form = GetWindowChannelForm();
    const NewestMeasurement newest = form.Newest();
    // Whether a new window counts its range in measurement numbers or in time is decided by the
    // channel form.
    measKey_ = form.NewWindowInNumberMode() ? 1 : 0;
    lastMeasNum_ = newest.number;
    // The inclusive span is DefaultNumberSpan. A newest measurement of 250 gives 151..250. A
    // newest measurement of 30 gives -69..30, a range starting below measurement 1.
    firstMeasNum_ = lastMeasNum_ - DefaultNumberSpan + 1;
    // A stop time stored in the hour the clock repeats reads as its first pass: the newest
    // measurement tells which pass it was.
    lastMeasTime_ = ClockPasses().MeasuredAt(newest.time, newest.number);
    // One hour of time range ending at the newest measurement's instant.
    firstMeasTime_ = lastMeasTime_ - DefaultTimeSpan;
    curves_ = form.DefaultCurves(this);
}

void WindowSettings::SetDataRange(int axis, float minimum, float maximum) {
    // at() throws std::out_of_range for any axis other than 0 or 1.
    dataMin_.at(Axis(axis)) = minimum;
    dataMax_.at(Axis(axis)) = maximum;
}

float WindowSettings::GetAxisMin(int axis) const {
    switch (GetAutoScaleMode(axis)) {
    // Mode 2 uses the fixed minimum and mode 1 starts the axis at 0. Any other mode uses the
    // minimum of the data.
    case 2:
        return GetAutoScaleMin(axis);
    case 1:
        return 0.0f;
    default:
        return GetDataMin(axis);
    }
}

float WindowSettings::GetAxisMax(int axis) const {
    // Only the minimum is pinned in mode 1; the maximum in mode 1 is still the data's.
    return GetAutoScaleMode(axis) == 2 ? GetAutoScaleMax(axis) : GetDataMax(axis);
}

std::int64_t WindowSettings::GetRangeStart() const {
    // Widening time_t to 64 bits gives both modes one return type.
    return IsNumberMode() ? firstMeasNum_ : static_cast<std::int64_t>(firstMeasTime_);
}

std::int64_t WindowSettings::GetRangeEnd() const {
    return IsNumberMode() ? lastMeasNum_ : static_cast<std::int64_t>(lastMeasTime_);
}

bool WindowSettings::IsEventVisible(int bit) const {
    // The mask is kept signed. Its default of -1 has every bit set, so a new window shows every
    // event kind.
    return IsFlagBitSet(static_cast<std::uint32_t>(eventMask_), bit);
}

void WindowSettings::SetEventVisible(int bit, bool on) {
    auto mask = static_cast<std::uint32_t>(eventMask_);
    SetFlagBit(mask, bit, on);
    eventMask_ = static_cast<std::int32_t>(mask);
}

std::int32_t WindowSettings::GetNumberSpan() const {
    // The count is inclusive: 151..250 gives 100 and equal ends give 1.
    return lastMeasNum_ < firstMeasNum_ ? 1 : lastMeasNum_ - firstMeasNum_ + 1;
}

std::time_t WindowSettings::GetTimeSpan() const {
    // Unlike the number span, equal times give 0 here rather than the fallback.
    return lastMeasTime_ < firstMeasTime_ ? DefaultTimeSpan : lastMeasTime_ - firstMeasTime_;
}

void WindowSettings::ShiftCursors() {
    // Both cursors move by one measurement, so the selection keeps its width.
    ++cursorFrom_;
    ++cursorTo_;
}

void WindowSettings::ClearCursors() {
    // A cursor number of 0 means no cursor; the numeric window draws no cursor lines while the
    // from cursor is 0 or below.
    cursorFrom_ = 0;
    cursorTo_ = 0;
    leftCursorRecord_ = MeasRecord();
    rightCursorRecord_ = MeasRecord();
}
