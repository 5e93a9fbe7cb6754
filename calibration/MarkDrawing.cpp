#include "MarkDrawing.h"

#include "CalibrationMessages.h"
#include "DrawSurface.h"
#include "EventMarks.h"
#include "MarkedIntervals.h"
#include "WindowSettings.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr int FootHeight = 3;
constexpr int TickHalfWidth = 3;
constexpr int TableLeft = 3;
// Marks this far outside the table are not drawn (their coordinates would not fit a device).
constexpr double FarestX = 1e6;

// One labelled interval in drawing order.
struct LabelledInterval {
    const MarkedRecords* records;
    std::string label;
};

// The intervals in the order they are drawn and labelled: zero point, the humidity intervals
// (one "HIS" when they share their start), then the low and high span of each filter.
std::vector<LabelledInterval> IntervalsInOrder(const MarkedIntervals& marks) {
    std::vector<LabelledInterval> order{{&marks.ZeroPoint(), MarkKind::ZeroPoint}};
    if (marks.HumidityIntervalsShared()) {
        order.push_back({&marks.HumidityInterference(), MarkKind::HumidityInterferenceAndSpan});
    } else {
        order.push_back({&marks.HumidityInterference(), MarkKind::HumidityInterference});
        order.push_back({&marks.HumiditySpan(), MarkKind::HumiditySpan});
    }
    for (int filter = 0; filter < GasFilterCount; ++filter) {
        order.push_back({&marks.SpanLow(filter), MarkKind::SpanLow + std::string(1, FilterLetter(filter))});
        order.push_back({&marks.SpanHigh(filter), MarkKind::SpanHigh + std::string(1, FilterLetter(filter))});
    }
    return order;
}

void DrawGraphMark(const MeasRecord& record, const std::string& label, int plotWidth, int plotHeight,
                   bool byNumber, std::int64_t first, std::int64_t last, DrawSurface& surface) {
    if (!record.HasNumber() || last == first) {
        return;
    }
    const std::int64_t value = byNumber ? record.GetNumber() : static_cast<std::int64_t>(record.GetTime());
    const double position =
        std::trunc(static_cast<double>(value - first) / static_cast<double>(last - first) * plotWidth);
    // A mark outside the range would fall on the axes and their labels beside the plot.
    if (position < 0.0 || position > plotWidth) {
        return;
    }
    const int x = static_cast<int>(position);
    const int foot = plotHeight - FootHeight;
    surface.Fill(x, foot - (plotHeight + FootHeight), 1, plotHeight + FootHeight, MarkColor);
    surface.Fill(x - TickHalfWidth, foot, 2 * TickHalfWidth + 1, 1, MarkColor);
    DrawGraphEventMark(label, MarkColor, x, plotWidth, plotHeight, surface);
}

// Whether the number is n, or its neighbour on the side the mark faces.
bool Touches(std::int32_t number, std::int32_t n, int side) {
    return number != 0 && (number == n || number == n + side);
}

} // namespace

void DrawMarkedIntervalsInGraph(const MarkedIntervals& marks, int plotWidth, int plotHeight,
                                const WindowSettings& settings, DrawSurface& surface) {
    const std::int64_t first = settings.GetRangeStart();
    const std::int64_t last = settings.GetRangeEnd();
    for (const LabelledInterval& interval : IntervalsInOrder(marks)) {
        for (const MeasRecord* record : {&interval.records->start, &interval.records->end}) {
            DrawGraphMark(*record, interval.label, plotWidth, plotHeight, settings.IsNumberMode(), first,
                          last, surface);
        }
    }
}

void DrawMarkedIntervalsInTable(const MarkedIntervals& marks, TableRows rows, int rowHeight, int width,
                                DeviceContext& dc, const QFont& font) {
    if (rows.last < rows.first) {
        return;
    }
    const std::int32_t firstNumber = rows.first;
    const std::vector<LabelledInterval> order = IntervalsInOrder(marks);
    const QColor color = ColorFromValue(MarkColor);
    for (int end = 0; end <= 1; ++end) {
        // A start is labelled with the kinds that touch it from above, an end from below.
        const int side = end == 0 ? -1 : 1;
        for (const LabelledInterval& interval : order) {
            const MeasRecord& record = end == 0 ? interval.records->start : interval.records->end;
            const std::int32_t n = record.GetNumber();
            // The edge the line lies on: the top of the row n + end.
            const std::int64_t edge = static_cast<std::int64_t>(n) + end;
            if (n == 0 || edge < firstNumber || edge > static_cast<std::int64_t>(rows.last) + 1) {
                continue;
            }
            std::string label;
            for (const LabelledInterval& other : order) {
                const MarkedRecords& records = *other.records;
                if (records.IsMarked() && (Touches(records.start.GetNumber(), n, side) ||
                                           Touches(records.end.GetNumber(), n, side))) {
                    label += (label.empty() ? "" : ", ") + other.label;
                }
            }
            const auto row = static_cast<std::int64_t>(n) - firstNumber + 2 + end;
            if (static_cast<double>(row) * rowHeight > FarestX) {
                continue;
            }
            const int y = static_cast<int>(row * rowHeight + rowHeight / 2 - 1);
            dc.FillSolidRect(QRect(TableLeft, y, width, 1), color);
            dc.FillSolidRect(QRect(TableLeft, y - TickHalfWidth, 1, 2 * TickHalfWidth + 1), color);
            dc.FillSolidRect(QRect(width + 2, y - TickHalfWidth, 1, 2 * TickHalfWidth + 1), color);
            DrawRowEventMark(label, MarkColor, width, y, dc, font);
        }
    }
}
