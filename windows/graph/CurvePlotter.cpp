/*
 * Turns a graphic window's kept records into cached curve lines and event marks, then paints them.
 * DrawCurves builds a key from everything the lines depend on. When the key matches the cached
 * picture and the records are complete, the stored lines are reused. Otherwise Trace walks every
 * record once, feeding each curve's CurveTrace and collecting the records that carry events.
 * SetPlotContext must come first, since every step reads the settings, data and curves through its
 * pointers.
 */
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

// The ticks of a sequence's start and stop at the top of the plot.
constexpr int SequenceTickLength = 3;

// Axis 0 keeps its own limits; any other axis number uses the limits of axis 1.
int AxisOf(const CurveEntry& curve) {
    return curve.GetAxis() == 0 ? 0 : 1;
}

// Y grows downwards, so the minimum lands on the bottom edge. With limits 0 and 100 and height
// 200, the value 25 gives 200 - 200 × 0.25 = 150; equal limits put every value at 100.
double ValueY(double value, double minimum, double maximum, int height) {
    return height - height * SpanFraction(value, minimum, maximum);
}

} // namespace

CurvePlotter::CurvePlotter() = default;

// The style picks a Qt line style by position, so 2 gives a dotted pen; a style below 0 or above 4
// gives no pen.
std::optional<QPen> CurvePen(int penStyle, std::uint32_t color, int width) {
    static constexpr std::array<Qt::PenStyle, 5> styles{Qt::SolidLine, Qt::DashLine, Qt::DotLine,
                                                        Qt::DashDotLine, Qt::DashDotDotLine};
    if (penStyle < 0 || penStyle >= static_cast<int>(styles.size())) {
        return std::nullopt;
    }
    return QPen(ColorFromValue(color), width, styles[static_cast<std::size_t>(penStyle)]);
}

void CurvePlotter::SetPlotContext(const WindowSettings* settings, WindowData* data,
                                  const std::vector<CurveEntry>* curves) {
    settings_ = settings;
    data_ = data;
    curves_ = curves;
}

CurvePlotter::XRange CurvePlotter::CurrentXRange() const {
    return {static_cast<double>(settings_->GetRangeStart()), static_cast<double>(settings_->GetRangeEnd())};
}

// In number mode the record's number is placed on the range, otherwise its time. With range 1000
// to 2000 and width 500, a record at 1500 gets x = 250; values outside the range give x outside
// the area.
int CurvePlotter::RecordX(const MeasRecord& record, int width, const XRange& range) const {
    const double v = settings_->IsNumberMode() ? static_cast<double>(record.GetNumber())
                                               : static_cast<double>(record.GetTime());
    return ToPixel(SpanFraction(v, range.start, range.end) * width);
}

int CurvePlotter::RecordX(const MeasRecord& record, int width) const {
    return RecordX(record, width, CurrentXRange());
}

bool CurvePlotter::PictureKey::operator==(const PictureKey& other) const {
    return data == other.data && generation == other.generation && width == other.width &&
           height == other.height && numberMode == other.numberMode && start == other.start &&
           end == other.end && curves == other.curves && units.gasUnit == other.units.gasUnit &&
           units.humidityUnit == other.units.humidityUnit &&
           units.temperatureUnit == other.units.temperatureUnit &&
           units.normTemperature == other.units.normTemperature &&
           units.molecularWeights == other.units.molecularWeights;
}

// An equal key means the cached lines can be painted again unchanged; each curve adds the limits
// of the axis it is drawn on.
CurvePlotter::PictureKey CurvePlotter::MakeKey(QSize size) const {
    PictureKey key;
    key.data = data_;
    key.generation = data_->GetGeneration();
    key.width = size.width();
    key.height = size.height();
    key.numberMode = settings_->IsNumberMode();
    const XRange range = CurrentXRange();
    key.start = range.start;
    key.end = range.end;
    for (const CurveEntry& curve : *curves_) {
        key.curves.push_back({curve.GetFilter(), curve.GetUnit(), settings_->GetAxisMin(AxisOf(curve)),
                              settings_->GetAxisMax(AxisOf(curve))});
    }
    key.units = GetWindowValueForm().CurrentUnits();
    return key;
}

void CurvePlotter::Trace(Picture& picture) const {
    const PictureKey& key = picture.key;
    const XRange range{key.start, key.end};
    const WindowValueForm& form = GetWindowValueForm();
    std::vector<CurveRun> runs;
    std::vector<CurveTrace> traces;
    for (const CurveKey& curve : key.curves) {
        CurveRun run;
        run.filter = curve.filter;
        run.unit = curve.unit;
        run.minimum = curve.minimum;
        run.maximum = curve.maximum;
        runs.push_back(run);
        traces.emplace_back(key.width, key.height);
    }
    // A value counts only if its slot exists and holds a valid value; it is then converted to the
    // curve's unit. Otherwise the result is 0.0 with valid false, which breaks the curve there.
    const auto valueOf = [&](const MeasRecord& record, const CurveRun& run, bool& valid) {
        valid = run.filter < MeasRecord::SlotCount && IsValidValue(record, run.filter);
        return valid ? static_cast<double>(form.ConvertToUnit(record.GetFilterValue(run.filter), run.filter,
                                                              run.unit, key.units))
                     : 0.0;
    };

    // Kept records stay where they are while the pass goes on; records still being read through
    // the averager are copied.
    const bool kept = data_->GetState() == WindowData::Complete;
    MeasRecord copy;
    const MeasRecord* previous = &data_->GetCurrent();
    // From here on the copy stands for the previous record, since reading the next record may
    // replace the one the data holds.
    if (!kept) {
        copy = *previous;
        previous = &copy;
    }
    int previousX = RecordX(*previous, key.width, range);
    for (CurveRun& run : runs) {
        run.previousValue = valueOf(*previous, run, run.previousValid);
    }
    // Each step draws the segment from the previous record to the current one, so the previous
    // record's events are noted one step late, with its own x.
    for (data_->ReadNext(); !data_->IsAtEnd(); data_->ReadNext()) {
        const MeasRecord& current = data_->GetCurrent();
        const int x = RecordX(current, key.width, range);
        if (!previous->Events().empty()) {
            picture.marked.emplace_back(*previous, previousX);
        }
        // A record that stopped the sequence ends every curve: no segment leaves it.
        const bool afterStop = previous->HasEvent(EventSequenceStopped);
        // Times that go back (the clock of the PC was set back) start the curves anew instead of
        // drawing them backwards.
        const bool stepsBack = x < previousX;
        picture.xNeverFalls = picture.xNeverFalls && !stepsBack;
        for (std::size_t j = 0; j < runs.size(); ++j) {
            CurveRun& run = runs[j];
            bool valid = false;
            const double value = valueOf(current, run, valid);
            // Both ends above the maximum, or both below the minimum, means the segment lies
            // wholly off one side and is skipped. A segment running from above to below is still
            // drawn.
            const bool beyondSameEnd = (run.previousValue > run.maximum && value > run.maximum) ||
                                       (run.previousValue < run.minimum && value < run.minimum);
            if (run.previousValid && valid && !afterStop && !stepsBack && !beyondSameEnd) {
                // A new run starts at the previous point; Break ends what the trace held, so the
                // curve is not joined across a gap.
                if (!run.joined) {
                    traces[j].Break();
                    traces[j].Add(previousX, ValueY(run.previousValue, run.minimum, run.maximum, key.height));
                }
                traces[j].Add(x, ValueY(value, run.minimum, run.maximum, key.height));
                run.joined = true;
            } else {
                run.joined = false;
            }
            run.previousValid = valid;
            run.previousValue = value;
        }
        // Otherwise the current record is copied into the slot that previous already points to.
        if (kept) {
            previous = &current;
        } else {
            copy = current;
        }
        previousX = x;
    }
    // The loop notes a record only once the next one arrives, so the last record is added here in
    // any case. Drawing it last leaves IsAfterStop telling whether that record stopped the
    // sequence.
    picture.marked.emplace_back(*previous, previousX);
    picture.lastNumber = previous->GetNumber();
    for (CurveTrace& trace : traces) {
        picture.lines.push_back(trace.TakeLines());
    }
}

void CurvePlotter::DrawCurves(DrawSurface& surface, QSize size, std::int32_t& lastNumber, int cursorX1,
                              int cursorX2, int reach) {
    data_->ReadFirst();
    if (data_->IsAtEnd()) {
        return;
    }
    PictureKey key = MakeKey(size);
    // The cache is reused only for an equal key and complete records; otherwise the picture is
    // replaced and the records are traced again.
    if (!picture_ || !(picture_->key == key) || data_->GetState() != WindowData::Complete) {
        picture_.emplace();
        picture_->key = std::move(key);
        Trace(*picture_);
        if (data_->GetState() != WindowData::Complete) {
            // Read through the averager: the records may differ next time.
            picture_->key.data = nullptr;
        }
    }

    const int width = size.width();
    const int height = size.height();
    // The last entry is the last record, with or without events.
    for (const auto& [record, x] : picture_->marked) {
        DrawEventsAt(record, x, width, height, surface);
    }
    QPainter& painter = surface.Dc().Painter();
    const QPen keptPen = painter.pen();
    const QPoint origin(surface.OriginX(), surface.OriginY());
    std::vector<QLine> lines;
    for (std::size_t j = 0; j < picture_->lines.size() && j < curves_->size(); ++j) {
        lines.clear();
        for (const CurveTrace::Line& line : picture_->lines[j]) {
            // For a cursor redraw, only lines whose columns meet a cursor's columns are drawn.
            // With cursorX1 100 and reach 2, a line joining columns 95 and 99 meets 98 to 102; one
            // joining 90 and 97 does not.
            if (cursorX1 == -1 || line.Meets(cursorX1 - reach, cursorX1 + reach) ||
                line.Meets(cursorX2 - reach, cursorX2 + reach)) {
                lines.push_back(line.line.translated(origin));
            }
        }
        if (lines.empty()) {
            continue;
        }
        const CurveEntry& curve = (*curves_)[j];
        const int width = surface.Scaled(1);
        // An unknown pen style falls back to a solid pen of the curve's colour.
        painter.setPen(CurvePen(curve.GetPenStyle(), curve.GetColor(), width)
                           .value_or(QPen(ColorFromValue(curve.GetColor()), width)));
        painter.drawLines(lines.data(), static_cast<int>(lines.size()));
    }
    painter.setPen(keptPen);
    // lastNumber is only ever raised, never lowered.
    if (picture_->lastNumber > lastNumber) {
        lastNumber = picture_->lastNumber;
    }
}

// True before any drawing. Otherwise the picture must come from these same records at their
// current generation; a picture read through the averager had its data cleared, so it reports
// false.
bool CurvePlotter::XNeverFalls() const {
    return !picture_ || (picture_->key.data == data_ && data_ != nullptr &&
                         picture_->key.generation == data_->GetGeneration() && picture_->xNeverFalls);
}

void CurvePlotter::DrawEvents(const MeasRecord& record, int width, int height, DrawSurface& surface) {
    DrawEventsAt(record, record.Events().empty() ? 0 : RecordX(record, width), width, height, surface);
}

void CurvePlotter::DrawEventsAt(const MeasRecord& record, int x, int width, int height,
                                DrawSurface& surface) {
    // Cleared for each record, so afterwards it tells only about the last record handled.
    afterStop_ = false;
    if (record.Events().empty()) {
        surface.Dc().SetBackgroundColor(Qt::white);
        return;
    }
    for (const MeasEvent& event : record.Events()) {
        const EventMarkStyle style = GetEventMarkStyle(event);
        switch (style.kind) {
        case EventMarkStyle::Line:
            if (Shows(style.category)) {
                surface.Fill(x, 0, surface.Scaled(1), height, style.color);
                DrawGraphEventMark(style.text, style.color, x, width, height, surface);
            }
            break;
        case EventMarkStyle::AlarmTriangle:
            if (Shows(style.category)) {
                const WindowValueForm& form = GetWindowValueForm();
                const DisplayUnitSettings units = form.CurrentUnits();
                // The alarm marks every curve that shows the event's slot, each at its own value
                // and axis.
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
            const int tick = surface.Scaled(SequenceTickLength);
            // A stop tick runs left of the line and a start tick right of it. With a tick of 3, a
            // stop at x = 50 fills columns 47 to 49 and a start fills 50 to 52.
            surface.Fill(stopped ? x - tick : x, 0, tick, surface.Scaled(1), SequenceMarkColor);
            surface.Fill(x, 0, surface.Scaled(1), height, SequenceMarkColor);
            afterStop_ = afterStop_ || stopped;
            break;
        }
        case EventMarkStyle::Nothing:
            break;
        }
    }
    surface.Dc().SetBackgroundColor(Qt::white);
}
