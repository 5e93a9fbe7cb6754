/*
 * Fills an owner-drawn combo with colour swatches: each item keeps its 0xBBGGRR colour as item
 * data, has no text, and is painted as a filled rectangle.
 */
#include "ColorComboBox.h"

#include "CurveColors.h"
#include "CurveEntry.h"

#include <QPainter>

// One scratch entry is reused, and each colour number in turn is set on it so that its resulting
// colour gets appended.
void CColorComboBox::AddStandardColors() {
    CurveEntry curve;
    for (int number = 0; number < CurveEntry::UserColorNum; ++number) {
        curve.SetColorNum(number);
        AddColor(curve.GetColor());
    }
}

int CColorComboBox::AddColor(std::uint32_t bgr) {
    addItem(QString(), QVariant::fromValue(bgr));
    return count() - 1;
}

std::uint32_t CColorComboBox::ItemColor(int index) const {
    return itemData(index).value<std::uint32_t>();
}

void CColorComboBox::DrawItem(QPainter& painter, const QRect& rect, int index, bool focus) const {
    // The 2-pixel inset keeps the swatch off the item's edges.
    painter.fillRect(rect.adjusted(2, 2, -2, -2), ColorFromBgr(ItemColor(index)));
    if (focus) {
        DrawFocusFrame(painter, rect);
    }
}
