#include "CurvePlotter.h"

#include "AxisScale.h"
#include "CurveEntry.h"
#include "CurveTrace.h"
#include "EventMarks.h"
#include "ValidValue.h"
#include "WindowData.h"
#include "WindowSettings.h"
#include "WindowValueForm.h"

#include <array>

namespace {

// What one curve needs while the records pass: where its values come from and go to, and its
// value in the record before.
struct CurveRun {
    int filter = 0;
    UnitCode unit = 0;
    double minimum = 0.0;
    double maximum = 0.0;
    bool previousValid = false;
    double previousValue = 0.0;
    bool joined = false; // the trace ends at the previous record
};

int AxisOf(const CurveEntry& curve) {
    return curve.GetAxis() == 0 ? 0 : 1;
}

double ValueY(double value, double minimum, double maximum, int height) {
    return height - height * SpanFraction(value, minimum, maximum);
}

} // namespace

CurvePlotter::CurvePlotter() = default;

std::optional<QPen> CurvePen(int penStyle, std::uint32_t color) {
    static constexpr std::array<Qt::PenStyle, 5> styles{Qt::SolidLine, Qt::DashLine, Qt::DotLine,
                                                        Qt::DashDotLine, Qt::DashDotDotLine};
    if (penStyle < 0 || penStyle >= static_cast<int>(styles.size())) {
        return std::nullopt;
    }
    return QPen(ColorFromValue(color), 1, styles[static_cast<std::size_t>(penStyle)]);
}

void CurvePlotter::SetPlotContext(const WindowSettings* settings, WindowData* data,
                                  const std::vector<CurveEntry>* curves) {
    settings_ = settings;
    data_ = data;
    curves_ = curves;
}

int CurvePlotter::RecordX(const MeasRecord& record, int width) const {
    const double v = settings_->IsNumberMode() ? static_cast<double>(record.GetNumber())
                                               : static_cast<double>(record.GetTime());
    return ToPixel(SpanFraction(v, static_cast<double>(settings_->GetRangeStart()),
                                static_cast<double>(settings_->GetRangeEnd())) *
                   width);
}

void CurvePlotter::DrawCurves(DrawSurface& surface, QSize size, std::int32_t& lastNumber, int cursorX1,
                              int cursorX2) {
    data_->ReadFirst();
    if (data_->IsAtEnd()) {
        return;
    }
    const int width = size.width();
    const int height = size.height();
    const WindowValueForm& form = GetWindowValueForm();
    const DisplayUnitSettings units = form.CurrentUnits();

    std::vector<CurveRun> runs;
    std::vector<CurveTrace> traces;
    runs.reserve(curves_->size());
    for (const CurveEntry& curve : *curves_) {
        CurveRun run;
        run.filter = curve.GetFilter();
        run.unit = curve.GetUnit();
        run.minimum = settings_->GetAxisMin(AxisOf(curve));
        run.maximum = settings_->GetAxisMax(AxisOf(curve));
        runs.push_back(run);
        traces.emplace_back(width, height, cursorX1, cursorX2);
    }
    const auto takeValues = [&](const MeasRecord& record) {
        for (CurveRun& run : runs) {
            run.previousValid = run.filter < MeasRecord::SlotCount && IsValidValue(record, run.filter);
            if (run.previousValid) {
                run.previousValue =
                    form.ConvertToUnit(record.GetFilterValue(run.filter), run.filter, run.unit, units);
            }
        }
    };

    MeasRecord previous = data_->GetCurrent();
    int previousX = RecordX(previous, width);
    takeValues(previous);
    for (data_->ReadNext(); !data_->IsAtEnd(); data_->ReadNext()) {
        const MeasRecord& current = data_->GetCurrent();
        const int x = RecordX(current, width);
        DrawEvents(previous, width, height, surface);
        for (std::size_t j = 0; j < runs.size(); ++j) {
            CurveRun& run = runs[j];
            const bool valid = run.filter < MeasRecord::SlotCount && IsValidValue(current, run.filter);
            const double value =
                valid ? form.ConvertToUnit(current.GetFilterValue(run.filter), run.filter, run.unit, units)
                      : 0.0;
            const bool beyondSameEnd = (run.previousValue > run.maximum && value > run.maximum) ||
                                       (run.previousValue < run.minimum && value < run.minimum);
            if (run.previousValid && valid && !afterStop_ && !beyondSameEnd) {
                if (!run.joined) {
                    traces[j].Break();
                    traces[j].Add(previousX, ValueY(run.previousValue, run.minimum, run.maximum, height));
                }
                traces[j].Add(x, ValueY(value, run.minimum, run.maximum, height));
                run.joined = true;
            } else {
                run.joined = false;
            }
            run.previousValid = valid;
            run.previousValue = value;
        }
        previous = current;
        previousX = x;
    }

    QPainter& painter = surface.Dc().Painter();
    const QPen kept = painter.pen();
    const QPoint origin(surface.OriginX(), surface.OriginY());
    for (std::size_t j = 0; j < runs.size(); ++j) {
        std::vector<QLine> lines = traces[j].TakeLines();
        const std::optional<QPen> pen = CurvePen((*curves_)[j].GetPenStyle(), (*curves_)[j].GetColor());
        if (lines.empty()) {
            continue;
        }
        for (QLine& line : lines) {
            line.translate(origin);
        }
        painter.setPen(pen.value_or(QPen(ColorFromValue((*curves_)[j].GetColor()), 1)));
        painter.drawLines(lines.data(), static_cast<int>(lines.size()));
    }
    painter.setPen(kept);
    if (previous.GetNumber() > lastNumber) {
        lastNumber = previous.GetNumber();
    }
    DrawEvents(previous, width, height, surface);
}

void CurvePlotter::DrawEvents(const MeasRecord& record, int width, int height, DrawSurface& surface) {
    afterStop_ = false;
    if (record.Events().empty()) {
        surface.Dc().SetBackgroundColor(Qt::white);
        return;
    }
    const int x = RecordX(record, width);
    for (const MeasEvent& event : record.Events()) {
        const EventMarkStyle style = GetEventMarkStyle(event);
        switch (style.kind) {
        case EventMarkStyle::Line:
            if (Shows(style.category)) {
                surface.Fill(x, 0, 1, height, style.color);
                DrawGraphEventMark(style.text, style.color, x, width, height, surface);
            }
            break;
        case EventMarkStyle::AlarmTriangle:
            if (Shows(style.category)) {
                const WindowValueForm& form = GetWindowValueForm();
                const DisplayUnitSettings units = form.CurrentUnits();
                for (const CurveEntry& curve : *curves_) {
                    const int filter = curve.GetFilter();
                    // A missing value has no place on the curve.
                    if (filter != event.GetFilterIndex() || filter >= MeasRecord::SlotCount ||
                        !IsValidValue(record, filter)) {
                        continue;
                    }
                    const double value =
                        form.ConvertToUnit(record.GetFilterValue(filter), filter, curve.GetUnit(), units);
                    const int y = ToPixel(ValueY(value, settings_->GetAxisMin(AxisOf(curve)),
                                                 settings_->GetAxisMax(AxisOf(curve)), height));
                    DrawDownTriangle(surface, x, y, AlarmMarkColor);
                }
            }
            break;
        case EventMarkStyle::SequenceTick: {
            const bool stopped = event.GetEventType() == EventSequenceStopped;
            surface.Fill(stopped ? x - 3 : x, 0, 3, 1, SequenceMarkColor);
            surface.Fill(x, 0, 1, height, SequenceMarkColor);
            afterStop_ = afterStop_ || stopped;
            break;
        }
        case EventMarkStyle::Nothing:
            break;
        }
    }
    surface.Dc().SetBackgroundColor(Qt::white);
}
