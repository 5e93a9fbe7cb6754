/*
 * Fills the combo with one item per pen style, with the style number as item data, and draws each
 * item as a horizontal line sample in the edited curve's colour.
 */
#include "PenStyleCombo.h"

#include "CurveColors.h"
#include "CurveEntry.h"

#include <QPainter>

void CPenStyleCombo::AddPenStyles() {
    for (int style = 0; style < PenStyleCount; ++style) {
        addItem(QString(), style);
    }
}

void CPenStyleCombo::DrawItem(QPainter& painter, const QRect& rect, int index, bool focus) const {
    const QRect inner = rect.adjusted(2, 2, -2, -2);
    // Without a curve, the samples use colour value 0.
    const std::uint32_t color = curve_ != nullptr ? curve_->GetColor() : 0;
    // The line runs 4 pixels inside each end and at the vertical centre; for example, a 20-high
    // item at y 0 gives inner rows 2 to 17 and middle 9.
    DrawLineSample(painter, inner.left() + 2, inner.right() - 2, (inner.top() + inner.bottom()) / 2,
                   itemData(index).toInt(), color);
    if (focus) {
        DrawFocusFrame(painter, rect);
    }
}

void DrawLineSample(QPainter& painter, int left, int right, int middle, int style, std::uint32_t bgr) {
    painter.save();
    painter.setPen(QPen(ColorFromBgr(bgr), 1, PenStyleOf(style)));
    // Transparent mode leaves the gaps of dashed styles unpainted.
    painter.setBackgroundMode(Qt::TransparentMode);
    painter.drawLine(left, middle, right, middle);
    painter.restore();
}
