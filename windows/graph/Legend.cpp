/*
 * Draws one legend row: a horizontal line in the curve's pen, one line height long, and the label
 * "curve label (unit)". Rows stack down from a scaled margin, one line height each; the right
 * variant measures its label so that it can place the sample just before it.
 */
#include "Legend.h"

#include "CurveEntry.h"
#include "CurvePlotter.h"

std::string Legend::Label(const CurveEntry& entry) const {
    return entry.GetCurveLabel() + " (" + entry.GetUnitText() + ")";
}

void Legend::DrawSample(DrawSurface& surface, int x0, int x1, int y) const {
    const std::optional<QPen> pen = CurvePen(entry_->GetPenStyle(), entry_->GetColor(), surface.Scaled(1));
    // Without a pen from CurvePen the row shows its label only.
    if (!pen) {
        return;
    }
    surface.Dc().SelectPen(*pen);
    surface.Line(x0, y, x1, y);
}

void Legend::DrawLeftEntry(DrawSurface& surface, QSize size) const {
    if (!entry_) {
        return;
    }
    const int margin = surface.Scaled(Margin);
    const int h = GetLineHeight();
    const int top = margin + row_ * h;
    const int y = top + h / 2;
    DrawSample(surface, margin, margin + h, y);
    surface.DrawTextInRect(Label(*entry_), h + 2 * margin, top, size.width() - margin, top + h,
                           Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine);
}

void Legend::DrawRightEntry(DrawSurface& surface, QSize size) const {
    if (!entry_) {
        return;
    }
    const int margin = surface.Scaled(Margin);
    const int h = GetLineHeight();
    const int top = margin + row_ * h;
    const int y = top + h / 2;
    const std::string label = Label(*entry_);
    const int w = size.width();
    surface.DrawTextInRect(label, 0, top, w - margin, top + h,
                           Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine);
    const int t = surface.TextExtent(label).width();
    // The label ends a margin short of w, so it starts at w - margin - t; the sample ends one more
    // margin before that and is one line height long.
    DrawSample(surface, w - 2 * margin - h - t, w - 2 * margin - t, y);
}
