#include "WindowSettings.h"

#include "FlagBits.h"
#include "WindowChannelForm.h"

#include <ctime>

WindowSettings::WindowSettings() {
    const WindowChannelForm& form = GetWindowChannelForm();
    const NewestMeasurement newest = form.Newest();
    measKey_ = form.NewWindowInNumberMode() ? 1 : 0;
    lastMeasNum_ = newest.number;
    firstMeasNum_ = lastMeasNum_ - DefaultNumberSpan + 1;
    lastMeasTime_ = newest.time;
    firstMeasTime_ = lastMeasTime_ - DefaultTimeSpan;
    curves_ = form.DefaultCurves(this);
}

void WindowSettings::SetDataRange(int axis, float minimum, float maximum) {
    dataMin_.at(Axis(axis)) = minimum;
    dataMax_.at(Axis(axis)) = maximum;
}

float WindowSettings::GetAxisMin(int axis) const {
    switch (GetAutoScaleMode(axis)) {
    case 2:
        return GetAutoScaleMin(axis);
    case 1:
        return 0.0f;
    default:
        return GetDataMin(axis);
    }
}

float WindowSettings::GetAxisMax(int axis) const {
    return GetAutoScaleMode(axis) == 2 ? GetAutoScaleMax(axis) : GetDataMax(axis);
}

namespace {

// The time taken apart into its local calendar fields and rebuilt, daylight saving left open.
std::time_t RebuiltLocalTime(std::time_t time) {
    std::tm fields{};
    if (!localtime_r(&time, &fields)) {
        return time;
    }
    fields.tm_isdst = -1;
    return std::mktime(&fields);
}

} // namespace

std::time_t WindowSettings::GetRangeFirstTime() const {
    return RebuiltLocalTime(firstMeasTime_);
}

std::int64_t WindowSettings::GetRangeStart() const {
    return IsNumberMode() ? firstMeasNum_ : static_cast<std::int64_t>(firstMeasTime_);
}

std::int64_t WindowSettings::GetRangeEnd() const {
    return IsNumberMode() ? lastMeasNum_ : static_cast<std::int64_t>(RebuiltLocalTime(lastMeasTime_));
}

bool WindowSettings::IsEventVisible(int bit) const {
    return IsFlagBitSet(static_cast<std::uint32_t>(eventMask_), bit);
}

void WindowSettings::SetEventVisible(int bit, bool on) {
    auto mask = static_cast<std::uint32_t>(eventMask_);
    SetFlagBit(mask, bit, on);
    eventMask_ = static_cast<std::int32_t>(mask);
}

std::int32_t WindowSettings::GetNumberSpan() const {
    return lastMeasNum_ < firstMeasNum_ ? 1 : lastMeasNum_ - firstMeasNum_ + 1;
}

std::time_t WindowSettings::GetTimeSpan() const {
    return lastMeasTime_ < firstMeasTime_ ? DefaultTimeSpan : lastMeasTime_ - firstMeasTime_;
}

void WindowSettings::ShiftCursors() {
    ++cursorFrom_;
    ++cursorTo_;
}

void WindowSettings::ClearCursors() {
    cursorFrom_ = 0;
    cursorTo_ = 0;
    leftCursorRecord_ = MeasRecord();
    rightCursorRecord_ = MeasRecord();
}
