/*
 * Records, for each calibration kind, the interval between the two cursors of the Cursor Values
 * window's source, with the averages that window's last analysis gave. MarkInterval checks the
 * cursors and reads the task's sequences. StoreInterval then files the copy into the slot the
 * sequence's calibration mode selects. UnmarkAllIntervals clears the start and end records, and
 * Update calls it whenever the notification hub reports a task change. ToIntervalSet hands every
 * slot's start, time and averages to the calculations, and GetMarkedIntervals holds the single
 * instance.
 */
#include "MarkedIntervals.h"

#include "COException.h"
#include "CalibrationSequenceSettings.h"
#include "CursorSource.h"
#include "Messages.h"
#include "NotificationHub.h"
#include "WindowDefinition.h"

#include <optional>

namespace {

constexpr double VoltsPerMicrovolt = 1e-6;
constexpr double ZeroCelsiusInKelvin = 273.15;
constexpr int WaterSpanBit = 0x1;

// The averages of a window's last analysis: signals from µV to V, the temperature from °C to K. A
// channel without a valid value between the cursors gets no value (its empty-average marker would
// otherwise turn into a plausible-looking signal or temperature).
MeasRecord AverageRecord(const WindowSettings& source) {
    MeasRecord average;
    for (int channel = 0; channel <= IntervalAverage::TemperatureSlot; ++channel) {
        const float value = source.GetChannelAverage(channel);
        if (value >= ChannelAverages::NoAverage) {
            average.SetFilterValue(channel, NoValue);
        } else if (channel == IntervalAverage::TemperatureSlot) {
            // For example, an average of 20 °C is stored as 293.15 K.
            average.SetFilterValue(channel, static_cast<float>(value + ZeroCelsiusInKelvin));
        } else {
            // For example, 250 µV becomes 0.00025 V.
            average.SetFilterValue(channel, static_cast<float>(value * VoltsPerMicrovolt));
        }
    }
    return average;
}

// Only the start record and the averages go on; the end record is not carried. An unmarked
// interval still passes its old averages.
MarkedInterval ForCalculation(const MarkedRecords& records) {
    MarkedInterval interval;
    interval.startNumber = records.start.GetNumber();
    interval.startTime = records.start.GetTime();
    interval.average = IntervalAverage::From(records.average);
    return interval;
}

// The number of the sequence that holds the record, if any.
std::optional<std::int32_t> SequenceNumberAt(CalibrationSequenceSettings& sequence,
                                             const MeasRecord& record) {
    if (!sequence.LoadSequenceAt(record)) {
        return std::nullopt;
    }
    return sequence.GetSequenceNumber();
}

} // namespace

void MarkedIntervals::MarkInterval() {
    const CursorSource& cursors = CursorSourceInstance();
    const WindowDefinition* source = cursors.GetCursorSource();
    // Without a source window there are no cursors to read.
    if (!cursors.IsCursorWindowOpen() || source == nullptr || !cursors.GetLeftCursor().HasNumber()) {
        ShowMessage(NoIntervalMessage);
        return;
    }
    const MeasRecord left = cursors.GetLeftCursor();
    const MeasRecord right = cursors.GetRightCursor();
    CalibrationSequenceSettings sequence;
    try {
        sequence.LoadTaskSequence();
    } catch (const COException& exception) {
        ShowMessageException(exception);
        return;
    }
    // A cursor outside every sequence ends the command without a message here.
    const std::optional<std::int32_t> leftSequence = SequenceNumberAt(sequence, left);
    if (!leftSequence) {
        return;
    }
    const std::optional<std::int32_t> rightSequence = SequenceNumberAt(sequence, right);
    if (!rightSequence) {
        return;
    }
    // Both cursors must lie in one sequence, so that a single calibration mode decides where the
    // interval goes.
    if (*rightSequence != *leftSequence) {
        ShowMessage(InvalidIntervalMessage);
        return;
    }
    StoreInterval(sequence, left, right, source->Settings());
}

void MarkedIntervals::StoreInterval(const CalibrationSequenceSettings& sequence, const MeasRecord& left,
                                    const MeasRecord& right, const WindowSettings& source) {
    const MarkedRecords marked{left, right, AverageRecord(source)};
    // A span filter outside the span arrays makes both span modes store nothing.
    const auto span = static_cast<std::size_t>(sequence.GetSpanFilter());
    switch (sequence.GetCaliMode()) {
    case CaliMode::ZeroPoint:
        zeroPoint_ = marked;
        break;
    case CaliMode::HumiditySpan:
        humiditySpan_ = marked;
        break;
    case CaliMode::HumidityInterference:
        humidityInterference_ = marked;
        // With the water bit set, one marking fills both humidity slots. They then start on the
        // same measurement, which HumidityIntervalsShared reports.
        if ((sequence.Row().calcSpan & WaterSpanBit) != 0) {
            humiditySpan_ = marked;
        }
        break;
    case CaliMode::OnePointSpan:
        if (span < spanHigh_.size()) {
            // A one-point span replaces any two-point marking of this filter: the low span loses
            // its start and end, which unmarks it, while its averages stay.
            spanLow_[span].start = MeasRecord();
            spanLow_[span].end = MeasRecord();
            spanHigh_[span] = marked;
        }
        break;
    case CaliMode::TwoPointSpan:
        if (span < spanHigh_.size()) {
            (sequence.GetCaliHighConc() ? spanHigh_ : spanLow_)[span] = marked;
        }
        break;
    default:
        break;
    }
}

void MarkedIntervals::UnmarkAllIntervals() {
    // IsMarked tests the start record, so resetting it unmarks the slot.
    auto forget = [](MarkedRecords& records) {
        records.start = MeasRecord();
        records.end = MeasRecord();
    };
    forget(zeroPoint_);
    forget(humiditySpan_);
    forget(humidityInterference_);
    for (std::size_t filter = 0; filter < spanHigh_.size(); ++filter) {
        forget(spanHigh_[filter]);
        forget(spanLow_[filter]);
    }
}

void MarkedIntervals::Update(Subject* subject) {
    const auto* hub = dynamic_cast<const NotificationHub*>(subject);
    // Other notifications and other subjects leave the marks alone.
    if (hub != nullptr && hub->GetState() == NotifyTaskChanged) {
        UnmarkAllIntervals();
    }
}

MarkedIntervalSet MarkedIntervals::ToIntervalSet() const {
    MarkedIntervalSet set;
    set.zeroPoint = ForCalculation(zeroPoint_);
    set.humiditySpan = ForCalculation(humiditySpan_);
    set.humidityInterference = ForCalculation(humidityInterference_);
    for (std::size_t filter = 0; filter < spanHigh_.size(); ++filter) {
        set.spanHigh[filter] = ForCalculation(spanHigh_[filter]);
        set.spanLow[filter] = ForCalculation(spanLow_[filter]);
    }
    return set;
}

MarkedIntervals& GetMarkedIntervals() {
    // A function-local static: it is created on the first call and, by the language's rules,
    // initialised once even when first calls run concurrently.
    static MarkedIntervals marks;
    return marks;
}
