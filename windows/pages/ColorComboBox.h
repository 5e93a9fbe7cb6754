#pragma once

#include "OwnerDrawnCombo.h"

#include <cstdint>

// Colour swatches; each item's data is a colour (0xBBGGRR).
class CColorComboBox : public OwnerDrawnCombo {
public:
    explicit CColorComboBox(QWidget* parent = nullptr) : OwnerDrawnCombo(parent) {}

    // The seven colours of the colour numbers 0 to 6: red, green, blue, yellow, cyan, magenta,
    // black.
    void AddStandardColors();
    int AddColor(std::uint32_t bgr);
    std::uint32_t ItemColor(int index) const;

    void DrawItem(QPainter& painter, const QRect& rect, int index, bool focus) const override;
};
