/*
 * Converts between the stored 0xBBGGRR colour word and QColor, and maps stored pen-style numbers
 * to Qt pen styles.
 */
#include "CurveColors.h"

// Red is the low byte, so 0x0000FF gives pure red and 0xFF0000 pure blue.
QColor ColorFromBgr(std::uint32_t bgr) {
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

std::uint32_t BgrFromColor(const QColor& color) {
    return std::uint32_t(color.red()) | (std::uint32_t(color.green()) << 8) |
           (std::uint32_t(color.blue()) << 16);
}

Qt::PenStyle PenStyleOf(int style) {
    switch (style) {
    case 1:
        return Qt::DashLine;
    case 2:
        return Qt::DotLine;
    case 3:
        return Qt::DashDotLine;
    case 4:
        return Qt::DashDotDotLine;
    // Any number outside 1 to 4, negative ones included, draws solid.
    default:
        return Qt::SolidLine;
    }
}
