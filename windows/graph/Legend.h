#pragma once

#include "DrawSurface.h"
#include "GraphElement.h"

#include <QSize>
#include <string>

class CurveEntry;

// One row of a graph's legend: a pen sample and the curve's label. The line height is the row
// height; the left legend lists the curves of the left axis, the right legend all others.
class Legend : public GraphElement {
public:
    static constexpr int Margin = 6;

    void SetEntry(int row, const CurveEntry* entry) {
        row_ = row;
        entry_ = entry;
    }
    // Sample at the left edge, label left-aligned after it.
    void DrawLeftEntry(DrawSurface& surface, QSize size) const;
    // Label right-aligned at the right edge, sample before it.
    void DrawRightEntry(DrawSurface& surface, QSize size) const;

protected:
    // Filter letter, ": ", gas name and the unit in brackets.
    virtual std::string Label(const CurveEntry& entry) const;

private:
    void DrawSample(DrawSurface& surface, int x0, int x1, int y) const;

    int row_ = 0;
    const CurveEntry* entry_ = nullptr;
};
