#pragma once

#include "DrawSurface.h"
#include "GraphElement.h"

#include <QSize>
#include <string>
#include <vector>

class WindowSettings;

// One tick of a value axis: its value, its label and its y in an axis of the given size.
struct ValueTick {
    double value;
    std::string label;
    int y;
};

// A value axis: the left one (side 2, labels right-aligned to its left) draws axis 1 of the
// settings, the right one (side 0, labels left-aligned to its right) axis 2. Ticks fall on round
// steps chosen so that the labels do not overlap.
class ValueAxis : public GraphAxis {
public:
    static constexpr int LeftSide = 2;
    static constexpr int RightSide = 0;

    void SetSide(int side) { side_ = side; }
    int GetSide() const { return side_; }
    void SetSettings(const WindowSettings* settings) { settings_ = settings; }

    // The tick step for an axis of that many pixels; 0 when the axis range gives none.
    double ChooseValueStep(int pixels) const;
    // The ticks an axis of that size draws (bottom up).
    std::vector<ValueTick> GetTicks(QSize size) const;
    // The width the axis with its labels takes, at least that of "8888".
    int GetLabelWidth(DrawSurface& surface, QSize size) const;
    // Draws the axis line, ticks and labels, then hands the rest of the size on: the left axis
    // moves the origin past itself, the right one shrinks the width to its line and leaves half a
    // label height at the top.
    void DrawValueAxis(DrawSurface& surface, QSize& size) const;

private:
    int AxisIndex() const { return side_ == LeftSide ? 0 : 1; }
    double Minimum() const;
    double Maximum() const;
    int StepPixels(QSize size) const;

    int side_ = LeftSide;
    const WindowSettings* settings_ = nullptr;
};
