/*
 * Analyses a window in one pass over its records. For each axis it finds the range of the curves'
 * values, converted to each curve's unit. Between the cursors it gathers per-curve sums for count,
 * extremes, mean, standard deviation and least-squares slope, and per-slot means of the raw
 * values. It also picks out the records at the two cursor numbers. The axis ranges are widened to
 * a minimum span before being stored as floats.
 */
#include "ScreenWaitCursor.h"
#include "ValidValue.h"
#include "WindowData.h"
#include "WindowSettings.h"
#include "WindowValueForm.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace {

// The record count at which a wait cursor is shown.
constexpr std::int64_t WaitCursorRecord = 1000;
// The narrowest span an axis range may have in absolute terms.
constexpr double NarrowestSpan = 0.01;
// A span this small relative to the values' size is lost when the bounds are held as floats.
constexpr double NarrowestRelativeSpan = 1e-6;

// Keeps running sums of x, x², y, y² and xy together with the extremes, so that all statistics
// come from one pass without keeping the values.
struct CurveSums {
    std::int32_t count = 0;
    double minimum = 0.0;
    double maximum = 0.0;
    double x = 0.0;
    double xx = 0.0;
    double y = 0.0;
    double yy = 0.0;
    double xy = 0.0;

    void Add(double xValue, double yValue) {
        if (count == 0 || yValue < minimum) {
            minimum = yValue;
        }
        if (count == 0 || yValue > maximum) {
            maximum = yValue;
        }
        ++count;
        x += xValue;
        xx += xValue * xValue;
        y += yValue;
        yy += yValue * yValue;
        xy += xValue * yValue;
    }

    void StoreInto(CurveEntry& curve) const {
        curve.SetSampleCount(count);
        if (count == 0) {
            for (auto setter : {&CurveEntry::SetMaximum, &CurveEntry::SetMinimum, &CurveEntry::SetAverage,
                                &CurveEntry::SetStdDev, &CurveEntry::SetSlope}) {
                (curve.*setter)(CurveStatistics::NotComputed);
            }
            return;
        }
        const double n = count;
        const double meanX = x / n;
        const double meanY = y / n;
        // Centred sums are derived from the raw sums: sxx = Σx² − n·meanX².
        const double sxx = xx - n * meanX * meanX;
        // Rounding can leave a constant curve's sum of squares slightly below zero.
        const double syy = std::max(0.0, yy - n * meanY * meanY);
        const double sxy = xy - n * meanX * meanY;
        curve.SetMaximum(maximum);
        curve.SetMinimum(minimum);
        curve.SetAverage(meanY);
        // Worked example: y of 1 and 3 at x of 0 and 10 give syy 2, so the standard deviation is
        // √2 ≈ 1.41; sxx 50 and sxy 10 give a slope of 0.2.
        curve.SetStdDev(count > 1 && sxx != 0.0 ? std::sqrt(syy / (n - 1.0)) : CurveStatistics::NotComputed);
        curve.SetSlope(sxx != 0.0 ? sxy / sxx : CurveStatistics::NotComputed);
    }
};

} // namespace

void WindowSettings::SetDataRangeFromLoad(int axis, double minimum, double maximum, bool anyValue) {
    if (!anyValue) {
        // Without any value, auto-scale mode 2 takes the axis's auto-scale bounds; any other mode
        // passes a maximum of −1 and a minimum of 0.
        const bool fixed = GetAutoScaleMode(axis) == 2;
        maximum = fixed ? GetAutoScaleMax(axis) : -1.0;
        minimum = fixed ? GetAutoScaleMin(axis) : 0.0;
    }
    // Values near 5000 give 0.005, so 0.01 applies; values near 100000 need 0.1.
    const double narrowest =
        std::max(NarrowestSpan, NarrowestRelativeSpan * std::max(std::fabs(maximum), std::fabs(minimum)));
    // A narrower range is widened: the maximum is raised first, then the minimum is lowered using
    // the span after that raise.
    if (std::fabs(maximum - minimum) < narrowest) {
        maximum += (narrowest - std::fabs(maximum - minimum)) / 2.0;
        minimum -= (narrowest - std::fabs(maximum - minimum)) / 2.0;
    }
    // The bounds are stored as floats, which is why the relative limit applies.
    SetDataRange(axis, static_cast<float>(minimum), static_cast<float>(maximum));
}

void WindowSettings::AnalyseWindowData(WindowData& data) {
    const WindowValueForm& form = GetWindowValueForm();
    const DisplayUnitSettings units = form.CurrentUnits();
    std::vector<CurveSums> sums(curves_.size());
    std::array<double, 2> lowest{std::numeric_limits<double>::max(), std::numeric_limits<double>::max()};
    std::array<double, 2> highest{std::numeric_limits<double>::lowest(),
                                  std::numeric_limits<double>::lowest()};
    std::array<bool, 2> anyValue{false, false};
    std::optional<ScreenWaitCursor> wait;
    std::array<double, MeasRecord::SlotCount> channelSums{};
    std::array<std::int32_t, MeasRecord::SlotCount> channelCounts{};

    data.ReadFirst();
    // In time mode x counts seconds from the first record, which keeps x and its squares small in
    // the sums.
    const std::time_t base = data.IsAtEnd() ? 0 : data.GetCurrent().GetTime();
    std::int64_t read = 0;
    for (; !data.IsAtEnd(); data.ReadNext()) {
        // Only a pass that reads the database takes long; one over the kept records (a live
        // record) does not make the cursor flicker.
        if (++read == WaitCursorRecord && data.GetState() == WindowData::Reading) {
            wait.emplace();
        }
        const MeasRecord& record = data.GetCurrent();
        const std::int32_t number = record.GetNumber();
        const double x =
            IsNumberMode() ? static_cast<double>(number) : static_cast<double>(record.GetTime() - base);
        // The cursor records are set only on an exact number match; when no record matches, they
        // keep their earlier contents.
        if (number == cursorFrom_) {
            leftCursorRecord_ = record;
        }
        if (number == cursorTo_) {
            rightCursorRecord_ = record;
        }
        // When cursorFrom_ exceeds cursorTo_, no record counts and every statistic stays empty.
        const bool betweenCursors = cursorFrom_ <= number && number <= cursorTo_;
        for (int slot = 0; betweenCursors && slot < MeasRecord::SlotCount; ++slot) {
            if (IsValidValue(record, slot)) {
                const auto i = static_cast<std::size_t>(slot);
                channelSums[i] += record.GetFilterValue(slot);
                ++channelCounts[i];
            }
        }
        for (std::size_t i = 0; i < curves_.size(); ++i) {
            const CurveEntry& curve = curves_[i];
            const int filter = curve.GetFilter();
            // A curve whose filter lies beyond the slots adds nothing to the ranges or the
            // statistics.
            if (filter >= MeasRecord::SlotCount || !IsValidValue(record, filter)) {
                continue;
            }
            // Ranges and curve statistics are taken in each curve's display unit, whereas channel
            // averages use the stored values.
            const double y =
                form.ConvertToUnit(record.GetFilterValue(filter), filter, curve.GetUnit(), units);
            // Any axis other than 0 counts as axis 1.
            const std::size_t axis = curve.GetAxis() == 0 ? 0 : 1;
            lowest[axis] = std::min(lowest[axis], y);
            highest[axis] = std::max(highest[axis], y);
            anyValue[axis] = true;
            if (betweenCursors) {
                sums[i].Add(x, y);
            }
        }
    }
    for (int axis = 0; axis < 2; ++axis) {
        const auto i = static_cast<std::size_t>(axis);
        SetDataRangeFromLoad(axis, lowest[i], highest[i], anyValue[i]);
    }
    for (std::size_t i = 0; i < curves_.size(); ++i) {
        sums[i].StoreInto(curves_[i]);
    }
    for (int slot = 0; slot < MeasRecord::SlotCount; ++slot) {
        const auto i = static_cast<std::size_t>(slot);
        // A slot with no valid value between the cursors gets NoAverage.
        channelAverages_.Set(slot, channelCounts[i] == 0
                                       ? ChannelAverages::NoAverage
                                       : static_cast<float>(channelSums[i] / channelCounts[i]));
    }
}
