#pragma once

#include "CurveEntry.h"
#include "MeasRecord.h"

#include <array>
#include <cstdint>
#include <ctime>
#include <vector>

class WindowData;

// The average of each value slot's stored values between the cursors at the last load of a
// window (NoAverage where the slot had no valid value there). Belongs to one window: a copy or an
// assignment of settings leaves the target's averages as they were.
class ChannelAverages {
public:
    static constexpr float NoAverage = 3e34f;

    ChannelAverages() = default;
    ChannelAverages(const ChannelAverages&) {}
    ChannelAverages& operator=(const ChannelAverages&) { return *this; }

    float Get(int channel) const { return values_.at(static_cast<std::size_t>(channel)); }
    void Set(int channel, float value) { values_.at(static_cast<std::size_t>(channel)) = value; }

private:
    std::array<float, MeasRecord::SlotCount> values_{};
};

// What a graphic or numeric window shows: its x range by measurement numbers or by time, rolling
// averaging, the scaling of its two value axes (index 0 left, 1 right), the event kinds shown,
// the two cursors and the ordered curves. The range and the curves of a new object come from the
// program's channel form (the current sequence's newest measurement and active filters).
class WindowSettings {
public:
    static constexpr int DefaultNumberSpan = 100;
    static constexpr std::time_t DefaultTimeSpan = 3600;

    WindowSettings();
    // Copies every field, the data range and both cursor records included, and a copy of each
    // curve (keeping the curve's references).
    WindowSettings(const WindowSettings& other) = default;
    WindowSettings& operator=(const WindowSettings& other) = default;
    virtual ~WindowSettings() = default;

    void SetNumberMode(bool on) { measKey_ = on ? 1 : 0; }
    bool IsNumberMode() const { return measKey_ != 0; }
    void SetAveraging(bool on) { measMode_ = on ? 1 : 0; }
    bool IsAveraging() const { return measMode_ != 0; }
    void SetAverageLength(std::int32_t length) { measAvg_ = length; }
    std::int32_t GetAverageLength() const { return measAvg_; }
    void SetAutoScaleMode(int axis, int mode) {
        autoScaleMode_.at(Axis(axis)) = static_cast<std::uint8_t>(mode);
    }
    int GetAutoScaleMode(int axis) const { return autoScaleMode_.at(Axis(axis)); }
    void SetAutoScaleMin(int axis, float value) { autoScaleMin_.at(Axis(axis)) = value; }
    float GetAutoScaleMin(int axis) const { return autoScaleMin_.at(Axis(axis)); }
    void SetAutoScaleMax(int axis, float value) { autoScaleMax_.at(Axis(axis)) = value; }
    float GetAutoScaleMax(int axis) const { return autoScaleMax_.at(Axis(axis)); }
    void SetDataRange(int axis, float minimum, float maximum);
    float GetDataMax(int axis) const { return dataMax_.at(Axis(axis)); }
    float GetDataMin(int axis) const { return dataMin_.at(Axis(axis)); }
    // The bounds the axes are drawn with: mode 2 the fixed ones, mode 1 from 0, mode 0 the data's.
    float GetAxisMin(int axis) const;
    float GetAxisMax(int axis) const;

    void SetRangeFirstNum(std::int32_t number) { firstMeasNum_ = number; }
    std::int32_t GetRangeFirstNum() const { return firstMeasNum_; }
    void SetRangeLastNum(std::int32_t number) { lastMeasNum_ = number; }
    std::int32_t GetRangeLastNum() const { return lastMeasNum_; }
    void SetRangeFirstTime(std::time_t time) { firstMeasTime_ = time; }
    // The instants of the range as set: a time of the hour the clock repeats when daylight saving
    // time ends stays in the pass it was set in.
    std::time_t GetRangeFirstTime() const { return firstMeasTime_; }
    std::time_t GetStoredFirstTime() const { return firstMeasTime_; }
    void SetRangeLastTime(std::time_t time) { lastMeasTime_ = time; }
    std::time_t GetRangeLastTime() const { return lastMeasTime_; }
    // The range start and end as one integer: numbers in number mode, else seconds.
    std::int64_t GetRangeStart() const;
    std::int64_t GetRangeEnd() const;
    void SetNumberSpan(std::int32_t count) { firstMeasNum_ = lastMeasNum_ - count + 1; }
    // 1 when the last number lies before the first.
    std::int32_t GetNumberSpan() const;
    void SetTimeSpan(std::time_t seconds) { firstMeasTime_ = lastMeasTime_ - seconds; }
    // 3600 s when the last time lies before the first.
    std::time_t GetTimeSpan() const;

    void SetEventMask(std::int32_t mask) { eventMask_ = mask; }
    std::int32_t GetEventMask() const { return eventMask_; }
    // Bit n of the event mask: whether the window shows that kind of event.
    bool IsEventVisible(int bit) const;
    void SetEventVisible(int bit, bool on);

    void SetCursorFrom(std::int32_t number) { cursorFrom_ = number; }
    std::int32_t GetCursorFrom() const { return cursorFrom_; }
    void SetCursorTo(std::int32_t number) { cursorTo_ = number; }
    std::int32_t GetCursorTo() const { return cursorTo_; }
    MeasRecord& GetLeftCursorRecord() { return leftCursorRecord_; }
    MeasRecord& GetRightCursorRecord() { return rightCursorRecord_; }
    const MeasRecord& GetLeftCursorRecord() const { return leftCursorRecord_; }
    const MeasRecord& GetRightCursorRecord() const { return rightCursorRecord_; }
    void ShiftCursors();
    void ClearCursors();

    // Range operations; the window reloads afterwards. Numbers never go below measurement 1 and
    // times stay between 1970 and 2038 (the stored range) unless they already lay outside.
    // Keeps both spans and moves the range end to the time and number.
    void MoveRangeEnd(std::time_t time, std::int32_t number);
    // The start of the range moves to the earlier of the two records (the smaller number; with
    // equal numbers recordB); the end stays.
    void ZoomToCursors(const MeasRecord& recordA, const MeasRecord& recordB);
    // Lowers the start by half the span (a span below 2 counts as 2 numbers or 40 s).
    void ZoomOut();
    // The range becomes the interval between the two records (ordered as in ZoomToCursors).
    void ZoomToCursorInterval(const MeasRecord& recordA, const MeasRecord& recordB);
    // Both ends move out by a quarter of the span (a span below 4 counts as 4 numbers or 40 s).
    void ZoomOutAroundCentre();
    // Both ends move back or forward by half the span; the cursors are cleared.
    void ScrollBackHalf();
    void ScrollForwardHalf();
    // A range of numbers that starts below measurement 1 (a window made, or following, while the
    // task holds fewer measurements than its span) moves up with its span to start at measurement
    // 1; the "Interval" page of the absolute range proposes it so.
    void StartNumbersAtFirstMeasurement();
    // The range keeps its span and starts at the task's first measurement, or ends at its last;
    // the cursors are cleared. An empty or unreadable [Meas] table leaves the range as it was.
    void ScrollToFirst();
    void ScrollToLast();

    // The load of the window: reads every record of the data (just attached to these settings, or
    // complete) once, sets the data range of both axes, takes the cursor records and computes the
    // statistics of every curve between the cursors. A pass that reads the database shows the
    // wait cursor from the 1000th record on.
    void AnalyseWindowData(WindowData& data);
    // Channel 0-6 of the last load's averages between the cursors, in the stored units.
    float GetChannelAverage(int channel) const { return channelAverages_.Get(channel); }

    std::vector<CurveEntry>& Curves() { return curves_; }
    const std::vector<CurveEntry>& Curves() const { return curves_; }

private:
    static std::size_t Axis(int axis) { return static_cast<std::size_t>(axis); }
    void SetRangeEnds(std::int64_t first, std::int64_t last);
    // Moves both ends of the range by the signed distance (numbers or seconds).
    void ShiftRange(std::int64_t distance);
    void SetDataRangeFromLoad(int axis, double minimum, double maximum, bool anyValue);

    std::uint8_t measKey_ = 0;
    std::uint8_t measMode_ = 0;
    std::int32_t measAvg_ = 10;
    std::array<std::uint8_t, 2> autoScaleMode_{0, 0};
    std::array<float, 2> autoScaleMax_{50.0f, 50.0f};
    std::array<float, 2> autoScaleMin_{0.0f, 0.0f};
    std::array<float, 2> dataMax_{20.0f, 30.0f};
    std::array<float, 2> dataMin_{0.0f, 0.0f};
    std::int32_t firstMeasNum_ = 0;
    std::int32_t lastMeasNum_ = 0;
    std::time_t firstMeasTime_ = 0;
    std::time_t lastMeasTime_ = 0;
    std::int32_t eventMask_ = -1;
    std::int32_t cursorFrom_ = 0;
    std::int32_t cursorTo_ = 0;
    MeasRecord leftCursorRecord_;
    MeasRecord rightCursorRecord_;
    ChannelAverages channelAverages_;
    std::vector<CurveEntry> curves_;
};
