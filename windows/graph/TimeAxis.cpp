/*
 * Chooses and draws the ticks of the x axis. A first step comes from the axis width and the label
 * size, ChooseLabelStep enlarges it until the labels as measured on the surface fit, and GetTicks
 * places each whole multiple of the step by its share of the settings' range.
 * ReserveTimeAxisHeight and DrawTimeAxis compute the same axis height, so the reserved space and
 * the drawn axis agree; SetPixelRange must come before any ticks are asked for.
 */
#include "TimeAxis.h"

#include "AxisScale.h"
#include "DbTime.h"
#include "WindowSettings.h"

#include <algorithm>
#include <array>
#include <limits>
#include <span>

namespace {

// Round steps tried in ascending order; number mode uses this table, time mode the next one, in
// seconds.
constexpr std::array<std::int64_t, 13> NumberSteps{1,   2,   5,    10,   25,   50,   100,
                                                   250, 500, 1000, 2500, 5000, 10000};
constexpr std::array<std::int64_t, 25> TimeSteps{
    1,    2,    5,     10,    20,    30,     45,     60,     120,     300,     600,     900,     1800,
    3600, 7200, 18000, 36000, 86400, 172800, 432000, 864000, 1728000, 4320000, 8640000, 17280000};
// Half width and height of each label's text rectangle in screen pixels, scaled for the device;
// the text is centred horizontally on the tick within it.
constexpr int LabelHalfWidth = 200;
constexpr int LabelHeight = 200;

} // namespace

std::int64_t TimeAxis::ChooseTimeStep(int pixels) const {
    const double range = static_cast<double>(settings_->GetRangeEnd() - settings_->GetRangeStart());
    // At least one label, however narrow the axis.
    const double labels = std::max(static_cast<double>(pixels) / LabelPitch(), 1.0);
    // Adding 1 makes the step wider than the range per label; e.g. range 1000, 400 pixels and
    // pitch 100 give 4 labels and a minimal step of 251, so the number table yields 500. The clamp
    // keeps the step between 1 and the int32 maximum before it becomes an integer.
    const double smallest =
        std::clamp(range / labels + 1.0, 1.0, double(std::numeric_limits<std::int32_t>::max()));
    const auto minimal = static_cast<std::int64_t>(smallest);
    const auto& table = settings_->IsNumberMode() ? std::span<const std::int64_t>(NumberSteps)
                                                  : std::span<const std::int64_t>(TimeSteps);
    const auto found =
        std::find_if(table.begin(), table.end(), [minimal](std::int64_t s) { return s >= minimal; });
    return found != table.end() ? *found : minimal;
}

std::vector<TimeTick> TimeAxis::GetTicks() const {
    return GetTicks(ChooseTimeStep(pixelEnd_ - pixelStart_));
}

std::vector<TimeTick> TimeAxis::GetTicks(std::int64_t step) const {
    const std::int64_t start = settings_->GetRangeStart();
    const std::int64_t end = settings_->GetRangeEnd();
    const double pixels = pixelEnd_ - pixelStart_;
    const bool numbers = settings_->IsNumberMode();
    std::vector<TimeTick> ticks;
    ForEachWholeTick(start, end, step, [&](std::int64_t t) {
        if (numbers && t <= 0) {
            return;
        }
        const double fraction =
            SpanFraction(static_cast<double>(t), static_cast<double>(start), static_cast<double>(end));
        // x is the tick's share of the range applied to the pixel width from pixelStart_; e.g. a
        // tick halfway through the range on pixels 50 to 450 lands at 250.
        ticks.push_back({t, ToPixel(pixelStart_ + fraction * pixels)});
    });
    return ticks;
}

std::vector<std::string> TimeAxis::LabelLines(std::int64_t value) const {
    if (settings_->IsNumberMode()) {
        return {std::to_string(value)};
    }
    const auto time = static_cast<std::time_t>(value);
    return {FormatLocalTime(time, "%y-%m-%d"), FormatLocalTime(time, "%H:%M:%S")};
}

std::int64_t TimeAxis::ChooseLabelStep(const DrawSurface& surface) const {
    const auto& table = settings_->IsNumberMode() ? std::span<const std::int64_t>(NumberSteps)
                                                  : std::span<const std::int64_t>(TimeSteps);
    const auto labelWidth = [&](std::int64_t value) {
        int width = 0;
        for (const std::string& line : LabelLines(value)) {
            width = std::max(width, surface.TextExtent(line).width());
        }
        return width;
    };
    const auto overlap = [&](std::int64_t step) {
        const std::vector<TimeTick> ticks = GetTicks(step);
        for (std::size_t i = 1; i < ticks.size(); ++i) {
            const int room = ticks[i].x - ticks[i - 1].x;
            // Labels are centred on their ticks, so two neighbours need half their summed widths
            // plus a label gap between the ticks; e.g. widths 60 and 80 with gap 3 need 73 pixels.
            if (room < (labelWidth(ticks[i - 1].value) + labelWidth(ticks[i].value)) / 2 + LabelGap()) {
                return true;
            }
        }
        return false;
    };
    // The labels measured as they are drawn may be wider than the label size the step was chosen
    // for: fewer ticks then, the next larger step each time, until no two labels overlap.
    std::int64_t step = ChooseTimeStep(pixelEnd_ - pixelStart_);
    const std::int64_t range = settings_->GetRangeEnd() - settings_->GetRangeStart();
    // A step above the range leaves at most one tick, so the loop stops there; a step of 0 or less
    // stops it too. Past the table's end the step doubles.
    while (step > 0 && step <= range && overlap(step)) {
        const auto larger =
            std::find_if(table.begin(), table.end(), [step](std::int64_t s) { return s > step; });
        step = larger != table.end() ? *larger : 2 * step;
    }
    return step;
}

QSize TimeAxis::ReserveTimeAxisHeight(DrawSurface& surface, int width, int height) const {
    const int textHeight = surface.TextExtent("8").height();
    const int tick = TickLength(surface);
    if (settings_->IsNumberMode()) {
        // The space below the axis holds the tick, the axis gap, and either one label line after a
        // label gap or two lines with three label gaps.
        return QSize(width, height - AxisGap() - LabelGap() - textHeight - tick);
    }
    return QSize(width, height - 2 * textHeight - 3 * LabelGap() - AxisGap() - tick);
}

void TimeAxis::DrawTimeAxis(DrawSurface& surface, QSize& size) const {
    const int textHeight = surface.TextExtent("8").height();
    const int tick = TickLength(surface);
    // The axis line sits at the height reserved above it, the same value DrawGraphAxes reserved
    // before the value axes were measured.
    const int axisY = ReserveTimeAxisHeight(surface, size.width(), size.height()).height();
    const int labelTop = axisY + tick + AxisGap() + LabelGap();
    const int flags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine;
    const int halfWidth = surface.Scaled(LabelHalfWidth);
    const int height = surface.Scaled(LabelHeight);

    surface.Dc().SelectPen(QPen(Qt::black, surface.Scaled(1)));
    surface.Line(pixelStart_, axisY, pixelEnd_, axisY);
    for (const TimeTick& tickAt : GetTicks(ChooseLabelStep(surface))) {
        const int x = tickAt.x;
        surface.Line(x, axisY, x, axisY + tick);
        int top = labelTop;
        // The number, or the date and under it the time of day.
        for (const std::string& line : LabelLines(tickAt.value)) {
            // Every line's rectangle ends at the same bottom, so the second line only moves its
            // top down by a text height and a gap.
            surface.DrawTextInRect(line, x - halfWidth, top, x + halfWidth, labelTop + height, flags);
            top += LabelGap() + textHeight;
        }
    }
    size.setHeight(axisY);
}
