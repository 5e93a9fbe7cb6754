#include "Legend.h"

#include "CurveEntry.h"
#include "CurvePlotter.h"

std::string Legend::Label(const CurveEntry& entry) const {
    return entry.GetCurveLabel() + " (" + entry.GetUnitText() + ")";
}

void Legend::DrawSample(DrawSurface& surface, int x0, int x1, int y) const {
    const std::optional<QPen> pen = CurvePen(entry_->GetPenStyle(), entry_->GetColor());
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
    const int h = GetLineHeight();
    const int top = Margin + row_ * h;
    const int y = top + h / 2;
    DrawSample(surface, Margin, Margin + h, y);
    surface.DrawTextInRect(Label(*entry_), h + 2 * Margin, top, size.width() - Margin, top + h,
                           Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine);
}

void Legend::DrawRightEntry(DrawSurface& surface, QSize size) const {
    if (!entry_) {
        return;
    }
    const int h = GetLineHeight();
    const int top = Margin + row_ * h;
    const int y = top + h / 2;
    const std::string label = Label(*entry_);
    const int w = size.width();
    surface.DrawTextInRect(label, 0, top, w - Margin, top + h,
                           Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine);
    const int t = surface.TextExtent(label).width();
    DrawSample(surface, w - 2 * Margin - h - t, w - 2 * Margin - t, y);
}
