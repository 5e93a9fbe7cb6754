/*
 * Computes and draws a value axis. The step comes from the settings' axis range and how many label
 * pitches fit in the height less half a label; ticks are the step's multiples within the range,
 * placed from the bottom. DrawValueAxis places its line by GetLabelWidth, then hands the remaining
 * size and origin on.
 */
#include "ValueAxis.h"

#include "AxisScale.h"
#include "NumberText.h"
#include "WindowSettings.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Mantissas a raw step is rounded up to, within its power of ten.
constexpr std::array<double, 6> StepTable{0.25, 0.5, 1.0, 2.5, 5.0, 10.0};
constexpr int LabelRectWidth = 1000;

std::string Label(double value, double step) {
    NumberText text;
    text.FormatForStep(value, step);
    return text.Text();
}

} // namespace

double ValueAxis::Minimum() const {
    return settings_->GetAxisMin(AxisIndex());
}

double ValueAxis::Maximum() const {
    return settings_->GetAxisMax(AxisIndex());
}

int ValueAxis::StepPixels(QSize size) const {
    // Half a label height is left out, as the topmost tick lies that far below the top.
    return size.height() - static_cast<int>(GetLabelSize() * 0.5);
}

double ValueAxis::ChooseValueStep(int pixels) const {
    // At least one label, however short the axis.
    const int labels = std::max(pixels / LabelPitch(), 1);
    const double raw = (Maximum() - Minimum()) / labels;
    // A range that is empty, reversed or not finite gives no step.
    if (!(raw > 0.0) || !std::isfinite(raw)) {
        return 0.0;
    }
    // E.g. range 0 to 37 over 8 labels gives raw 4.625, power 1 and ratio 4.625, hence step 5; raw
    // 0.03 gives power 0.1 and ratio 0.3, hence step 0.05.
    const double power = std::pow(10.0, std::trunc(std::log10(std::fabs(raw))));
    const double ratio = raw / power;
    for (const double entry : StepTable) {
        if (ratio <= entry) {
            return power * entry;
        }
    }
    return raw;
}

std::vector<ValueTick> ValueAxis::GetTicks(QSize size) const {
    const double minimum = Minimum();
    const double maximum = Maximum();
    const double step = ChooseValueStep(StepPixels(size));
    const double height = size.height();
    std::vector<ValueTick> ticks;
    ForEachTick(minimum, maximum, step, [&](double value) {
        const int y =
            ToPixel(height - SpanFraction(value, minimum, maximum) * (height - GetLabelSize() * 0.5));
        ticks.push_back({value, Label(value, step), y});
    });
    return ticks;
}

int ValueAxis::GetLabelWidth(DrawSurface& surface, QSize size) const {
    int width = surface.TextExtent("8888").width();
    const int extra = TickLength(surface) + 4 * LabelGap() + AxisGap();
    for (const ValueTick& tick : GetTicks(size)) {
        width = std::max(width, surface.TextExtent(tick.label).width() + extra);
    }
    return width;
}

void ValueAxis::DrawValueAxis(DrawSurface& surface, QSize& size) const {
    const int halfLabel = static_cast<int>(GetLabelSize() * 0.5);
    const int tick = TickLength(surface);
    const int rectWidth = surface.Scaled(LabelRectWidth);
    const bool left = side_ == LeftSide;
    const int axisX = left ? GetLabelWidth(surface, size) : size.width() - GetLabelWidth(surface, size);
    const int labelLeft =
        left ? axisX - AxisGap() - LabelGap() - tick - rectWidth : axisX + tick + AxisGap() + LabelGap();
    const int alignment = (left ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter | Qt::TextSingleLine;

    surface.Dc().SelectPen(QPen(Qt::black, surface.Scaled(1)));
    surface.Line(axisX, halfLabel, axisX, size.height() + 1);
    for (const ValueTick& t : GetTicks(size)) {
        surface.Line(axisX, t.y, left ? axisX - tick : axisX + tick, t.y);
        surface.DrawTextInRect(t.label, labelLeft, t.y - GetLabelSize(), labelLeft + rectWidth,
                               t.y + GetLabelSize(), alignment);
    }

    if (left) {
        size.setWidth(size.width() - axisX);
        surface.MoveOrigin(axisX, 0);
    } else {
        size.setWidth(axisX);
        size.setHeight(size.height() - GetLabelSize() / 2);
        surface.MoveOrigin(0, GetLabelSize() / 2);
    }
}
