#pragma once

#include <QColor>
#include <Qt>
#include <cstdint>

// A colour as the window settings store it (0xBBGGRR) and back.
QColor ColorFromBgr(std::uint32_t bgr);
std::uint32_t BgrFromColor(const QColor& color);

// The pen of a stored pen style: 0 solid, 1 dashed, 2 dotted, 3 dash-dot, 4 dash-dot-dot.
Qt::PenStyle PenStyleOf(int style);
inline constexpr int PenStyleCount = 5;
