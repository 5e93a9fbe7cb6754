#include "TimeAxis.h"

#include "AxisScale.h"
#include "DbTime.h"
#include "WindowSettings.h"

#include <algorithm>
#include <array>
#include <limits>
#include <span>

namespace {

constexpr std::array<std::int64_t, 13> NumberSteps{1,   2,   5,    10,   25,   50,   100,
                                                   250, 500, 1000, 2500, 5000, 10000};
constexpr std::array<std::int64_t, 25> TimeSteps{
    1,    2,    5,     10,    20,    30,     45,     60,     120,     300,     600,     900,     1800,
    3600, 7200, 18000, 36000, 86400, 172800, 432000, 864000, 1728000, 4320000, 8640000, 17280000};
constexpr int LabelHalfWidth = 200;
constexpr int LabelHeight = 200;

} // namespace

std::int64_t TimeAxis::ChooseTimeStep(int pixels) const {
    const double range = static_cast<double>(settings_->GetRangeEnd() - settings_->GetRangeStart());
    // At least one label, however narrow the axis.
    const double labels = std::max(static_cast<double>(pixels) / LabelPitch(), 1.0);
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
    const std::int64_t start = settings_->GetRangeStart();
    const std::int64_t end = settings_->GetRangeEnd();
    const double pixels = pixelEnd_ - pixelStart_;
    const bool numbers = settings_->IsNumberMode();
    std::vector<TimeTick> ticks;
    ForEachWholeTick(start, end, ChooseTimeStep(pixelEnd_ - pixelStart_), [&](std::int64_t t) {
        if (numbers && t <= 0) {
            return;
        }
        const double fraction =
            SpanFraction(static_cast<double>(t), static_cast<double>(start), static_cast<double>(end));
        ticks.push_back({t, ToPixel(pixelStart_ + fraction * pixels)});
    });
    return ticks;
}

QSize TimeAxis::ReserveTimeAxisHeight(DrawSurface& surface, int width, int height) const {
    const int textHeight = surface.TextExtent("8").height();
    const int tick = TickLength(surface);
    if (settings_->IsNumberMode()) {
        return QSize(width, height - AxisGap - LabelGap - textHeight - tick);
    }
    return QSize(width, height - 2 * textHeight - 3 * LabelGap - AxisGap - tick);
}

void TimeAxis::DrawTimeAxis(DrawSurface& surface, QSize& size) const {
    const int textHeight = surface.TextExtent("8").height();
    const int tick = TickLength(surface);
    const int axisY = ReserveTimeAxisHeight(surface, size.width(), size.height()).height();
    const int labelTop = axisY + tick + AxisGap + LabelGap;
    const int flags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine;

    surface.Dc().SelectPen(QPen(Qt::black, 1));
    surface.Line(pixelStart_, axisY, pixelEnd_, axisY);
    for (const TimeTick& tickAt : GetTicks()) {
        const int x = tickAt.x;
        surface.Line(x, axisY, x, axisY + tick);
        if (settings_->IsNumberMode()) {
            surface.DrawTextInRect(std::to_string(tickAt.value), x - LabelHalfWidth, labelTop,
                                   x + LabelHalfWidth, labelTop + LabelHeight, flags);
            continue;
        }
        const auto time = static_cast<std::time_t>(tickAt.value);
        surface.DrawTextInRect(FormatLocalTime(time, "%y-%m-%d"), x - LabelHalfWidth, labelTop,
                               x + LabelHalfWidth, labelTop + LabelHeight, flags);
        surface.DrawTextInRect(FormatLocalTime(time, "%H:%M:%S"), x - LabelHalfWidth,
                               labelTop + LabelGap + textHeight, x + LabelHalfWidth, labelTop + LabelHeight,
                               flags);
    }
    size.setHeight(axisY);
}
