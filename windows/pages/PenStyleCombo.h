#pragma once

#include "OwnerDrawnCombo.h"

class CurveEntry;

// The five line styles drawn as samples in the colour of a curve; each item's data is the style.
class CPenStyleCombo : public OwnerDrawnCombo {
public:
    explicit CPenStyleCombo(QWidget* parent = nullptr) : OwnerDrawnCombo(parent) {}

    void AddPenStyles();
    // The curve whose colour the samples take (the page's edited curve); it outlives the combo.
    void SetStyleCurve(const CurveEntry* curve) { curve_ = curve; }

    void DrawItem(QPainter& painter, const QRect& rect, int index, bool focus) const override;

private:
    const CurveEntry* curve_ = nullptr;
};

// A line sample of a pen style and colour from left to right at the vertical middle.
void DrawLineSample(QPainter& painter, int left, int right, int middle, int style, std::uint32_t bgr);
