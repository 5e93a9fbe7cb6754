/*
 * Runs the Calculate command. Each marked interval's averages are shown to the user when asked,
 * checked for the factors the step needs, and passed to a CalibrationCalculator that works on the
 * monitor model. The host supplies the connection, the sequence settings and every dialog. The
 * steps run in a fixed order: zero point, humidity span, humidity interference, then the span of
 * each gas filter. Each step reads the monitor's calibration values as they stand when it runs.
 * The calculator's messages are counted in refusals_, so a step compares the count before and
 * after to know whether it left a filter out. The result dialog appears only when no step threw
 * CalibrationError.
 */
#include "CalibrationRun.h"

#include "CalibrationCalculator.h"
#include "CalibrationError.h"

#include <cstdio>

namespace {

std::string WithFilter(const char* title, int filter) {
    char text[64];
    // title is used as the format string and must hold one %c for the filter's letter; longer text
    // is cut to 63 characters.
    std::snprintf(text, sizeof text, title, FilterLetter(filter));
    return text;
}

class CalibrationRun {
public:
    CalibrationRun(GasMonitorModel& monitor, const MarkedIntervalSet& intervals, CalibrationRunHost& host,
                   bool showIntervals)
        : monitor_(monitor), intervals_(intervals), host_(host), showIntervals_(showIntervals),
          calculator_(monitor, [this](const CalibrationMessage& message) {
              // Each calculator message counts as a refusal and is shown at once;
              // CoveredAllFilters compares this count.
              ++refusals_;
              host_.ShowMessage(message);
          }) {}

    void Run() {
        if (host_.IsOffline()) {
            Tell(CalibrationMessageId::DeviceNotPresent);
            return;
        }
        if (!host_.RetrieveUaNumbers()) {
            Tell(CalibrationMessageId::UaNumbersNotRetrieved);
            return;
        }
        if (!host_.LoadTaskSequenceSettings()) {
            return;
        }
        // A CalibrationError skips every later step and the result dialog.
        try {
            ZeroPoint();
            HumiditySpan();
            HumidityInterference();
            for (int filter = 0; filter < GasFilterCount; ++filter) {
                Span(filter);
            }
        } catch (const CalibrationError&) {
            return; // the reason has been shown; what was calculated stays
        }
        host_.ShowResult(result_);
    }

private:
    void ZeroPoint() {
        const MarkedInterval& interval = intervals_.zeroPoint;
        if (!interval.IsMarked()) {
            return;
        }
        // Unknown filters are told through the host directly, so those messages never count as
        // refusals; CoveredAllFilters checks for unknown filters separately.
        TellUnknownFilters();
        const IntervalAverage average = Show("Zero Point", interval, 0.0);
        // Example: refusals_ is 2 here; if the calculator then reports one filter left out,
        // refusals_ becomes 3 and the zero point is not reported for all filters, even when it was
        // calculated.
        const int refused = refusals_;
        // "All Filters" only when no filter was left out.
        result_.zeroPoint = CoveredAllFilters(calculator_.CalculateZeroPoint(average), refused);
    }

    void HumiditySpan() {
        const MarkedInterval& interval = intervals_.humiditySpan;
        if (!interval.IsMarked()) {
            return;
        }
        if (IsNoValue(Values().water.offsetFactor)) {
            Tell(CalibrationMessageId::HumiditySpanWithoutZeroPoint);
            return;
        }
        // An interval outside any sequence skips this step without a message from this class.
        const auto sequence = host_.SequenceOfInterval(interval);
        if (!sequence) {
            return;
        }
        const IntervalAverage average = Show("Humidity Span", interval, sequence->waterConcentration);
        result_.humiditySpan = calculator_.CalculateHumiditySpan(average, sequence->waterConcentration);
    }

    void HumidityInterference() {
        const MarkedInterval& interval = intervals_.humidityInterference;
        if (!interval.IsMarked()) {
            return;
        }
        // A filter that cannot be calculated needs no zero point.
        for (int filter = 0; filter < GasFilterCount; ++filter) {
            if (host_.IsFilterInstalled(filter) && !IsUnknownFilter(filter) &&
                IsNoValue(Values().banks[filter].offsetFactor)) {
                Tell(CalibrationMessageId::HumidityInterferenceWithoutZeroPoint);
                return;
            }
        }
        TellUnknownFilters();
        const IntervalAverage average = Show("Humidity Interference", interval, 0.0);
        const int refused = refusals_;
        result_.humidityInterference =
            CoveredAllFilters(calculator_.CalculateHumidityInterference(average), refused);
    }

    void Span(int filter) {
        const MarkedInterval& high = intervals_.spanHigh[filter];
        const MarkedInterval& low = intervals_.spanLow[filter];
        if (!high.IsMarked()) {
            return;
        }
        // An unknown span filter is told at most once per run and then skipped.
        if (IsUnknownFilter(filter)) {
            TellUnknownFilter(filter);
            return;
        }
        const FilterBank& bank = Values().banks[filter];
        // Both span kinds need the filter's offset and humidity factors.
        const bool factorsMissing = IsNoValue(bank.offsetFactor) || IsNoValue(bank.humidityFactor);
        if (low.IsMarked()) {
            if (factorsMissing) {
                Tell(CalibrationMessageId::TwoPointWithoutFactors, filter);
                return;
            }
            // The low and high intervals may lie in different sequences. The low concentration
            // comes from the low one, and the high concentration and the cross setting come from
            // the high one.
            const auto lowSequence = host_.SequenceOfInterval(low);
            if (!lowSequence) {
                return;
            }
            const auto highSequence = host_.SequenceOfInterval(high);
            if (!highSequence) {
                return;
            }
            const IntervalAverage lowAverage =
                Show(WithFilter("Two-Point Span (low) (Filter: %c)", filter), low, lowSequence->spanLow);
            const IntervalAverage highAverage =
                Show(WithFilter("Two-Point Span (high) (Filter: %c)", filter), high, highSequence->spanHigh);
            // The count is taken after the unknown other filters are told, so only calculator
            // messages from here on count.
            const int refused = BeginSpan(filter, highSequence->cross);
            result_.twoPointSpan[filter] =
                calculator_.CalculateTwoPointSpan(highAverage, lowAverage, filter, highSequence->spanHigh,
                                                  lowSequence->spanLow, highSequence->cross);
            EndSpan(filter, highSequence->cross, result_.twoPointSpan[filter], refused);
            return;
        }
        if (factorsMissing) {
            Tell(CalibrationMessageId::OnePointWithoutFactors, filter);
            return;
        }
        const auto highSequence = host_.SequenceOfInterval(high);
        if (!highSequence) {
            return;
        }
        const IntervalAverage average =
            Show(WithFilter("Single Point Span (high) (Filter: %c)", filter), high, highSequence->spanHigh);
        const int refused = BeginSpan(filter, highSequence->cross);
        result_.onePointSpan[filter] =
            calculator_.CalculateSingleSpan(average, filter, highSequence->spanHigh, highSequence->cross);
        EndSpan(filter, highSequence->cross, result_.onePointSpan[filter], refused);
    }

    // A span with cross interference covers the other filters too. Gives the count of refusals
    // before the span.
    int BeginSpan(int filter, bool cross) {
        if (cross) {
            TellUnknownFilters(filter);
        }
        return refusals_;
    }

    // The cross interference is reported as done when the span was and no other filter was left
    // out of it.
    void EndSpan(int filter, bool cross, bool calculated, int refused) {
        // Example: cross requested, filter 3 spanned and calculated with no refusal, but filter 1
        // unknown: crossRequested[3] is false.
        result_.crossRequested[filter] = cross && CoveredAllFilters(calculated, refused, filter);
    }

    // A calculation that covers every filter (but `except`) left none of them out: it was
    // calculated, no message since `refused` refusals left a filter out, and none is unknown.
    bool CoveredAllFilters(bool calculated, int refused, int except = -1) {
        return calculated && refusals_ == refused && !AnyUnknownFilter(except);
    }

    // A filter the monitor reports whose optical filter is not in the table: nothing can be
    // calculated for it. The user is told once per run, when a calculation would cover it.
    bool IsUnknownFilter(int filter) {
        // A filter that is not installed is never unknown.
        return host_.IsFilterInstalled(filter) && !monitor_.HasKnownFilter(filter);
    }
    bool AnyUnknownFilter(int except = -1) {
        for (int filter = 0; filter < GasFilterCount; ++filter) {
            if (filter != except && IsUnknownFilter(filter)) {
                return true;
            }
        }
        return false;
    }
    void TellUnknownFilters(int except = -1) {
        for (int filter = 0; filter < GasFilterCount; ++filter) {
            if (filter != except && IsUnknownFilter(filter)) {
                TellUnknownFilter(filter);
            }
        }
    }
    void TellUnknownFilter(int filter) {
        // unknownTold_ lives only as long as this run, so each unknown filter is told at most once
        // per Calculate command.
        bool& told = unknownTold_[static_cast<std::size_t>(filter)];
        if (!told) {
            told = true;
            host_.ShowMessage(
                UnknownOpticalFilterMessage(FilterLetter(filter), monitor_.Channel(filter).uaNumber.Str()));
        }
    }

    const CalibrationValues& Values() const { return monitor_.GetCalibrationValues(); }

    // The interval's averages as the calculation uses them: shown first when asked, and then as
    // the user may have edited them.
    IntervalAverage Show(const std::string& title, const MarkedInterval& interval, double concentration) {
        // This is a copy: the host may edit it, while the marked interval stays as it was.
        IntervalAverage average = interval.average;
        if (showIntervals_) {
            host_.ShowIntervalValues(title, average, concentration);
        }
        return average;
    }

    // filter defaults to 0 for messages that name no filter.
    void Tell(int id, int filter = 0) { host_.ShowMessage(MakeCalibrationMessage(id, FilterLetter(filter))); }

    GasMonitorModel& monitor_;
    const MarkedIntervalSet& intervals_;
    CalibrationRunHost& host_;
    const bool showIntervals_;
    CalibrationCalculator calculator_;
    CalculationResult result_;
    int refusals_ = 0; // messages of the calculations that left a filter out
    std::array<bool, GasFilterCount> unknownTold_{};
};

} // namespace

void CalculateCalibrationValues(GasMonitorModel& monitor, const MarkedIntervalSet& intervals,
                                CalibrationRunHost& host, bool showIntervals) {
    // Each call gets a new run, so the refusal count and the told filters start empty.
    CalibrationRun(monitor, intervals, host, showIntervals).Run();
}
