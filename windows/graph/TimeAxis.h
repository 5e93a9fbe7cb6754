#pragma once

#include "DrawSurface.h"
#include "GraphElement.h"

#include <QSize>
#include <cstdint>
#include <string>
#include <vector>

class WindowSettings;

// One tick of the time axis: its number or time and its x.
struct TimeTick {
    std::int64_t value;
    int x;
};

// The x axis of a graph: measurement numbers or times (date and time of day under each tick),
// between two pixel positions.
class TimeAxis : public GraphAxis {
public:
    void SetSettings(const WindowSettings* settings) { settings_ = settings; }
    void SetPixelRange(int start, int end) {
        pixelStart_ = start;
        pixelEnd_ = end;
    }
    int GetPixelStart() const { return pixelStart_; }
    int GetPixelEnd() const { return pixelEnd_; }

    // The tick step (numbers or seconds) for an axis of that many pixels: the first table entry at
    // or above the smallest step that keeps the labels apart, else that step itself.
    std::int64_t ChooseTimeStep(int pixels) const;
    // The step of ChooseTimeStep, made larger until the labels, as wide as the surface draws
    // them, do not overlap.
    std::int64_t ChooseLabelStep(const DrawSurface& surface) const;
    // The ticks between the pixel range's ends (numbers only above 0), at ChooseTimeStep's step or
    // at the step given.
    std::vector<TimeTick> GetTicks() const;
    std::vector<TimeTick> GetTicks(std::int64_t step) const;
    // The size left above the axis and its labels.
    QSize ReserveTimeAxisHeight(DrawSurface& surface, int width, int height) const;
    // Draws the axis line, ticks and labels; the height becomes that of the area above the axis.
    void DrawTimeAxis(DrawSurface& surface, QSize& size) const;

private:
    // The lines of a tick's label: its number, or its date and its time of day.
    std::vector<std::string> LabelLines(std::int64_t value) const;

    const WindowSettings* settings_ = nullptr;
    int pixelStart_ = 0;
    int pixelEnd_ = 0;
};
