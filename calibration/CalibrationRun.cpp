#include "CalibrationRun.h"

#include "CalibrationCalculator.h"
#include "CalibrationError.h"

#include <cstdio>

namespace {

std::string WithFilter(const char* title, int filter) {
    char text[64];
    std::snprintf(text, sizeof text, title, FilterLetter(filter));
    return text;
}

class CalibrationRun {
public:
    CalibrationRun(GasMonitorModel& monitor, const MarkedIntervalSet& intervals, CalibrationRunHost& host,
                   bool showIntervals)
        : monitor_(monitor), intervals_(intervals), host_(host), showIntervals_(showIntervals),
          calculator_(monitor, [&host](const CalibrationMessage& message) { host.ShowMessage(message); }) {}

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
        const IntervalAverage average = Show("Zero Point", interval, 0.0);
        result_.zeroPoint = calculator_.CalculateZeroPoint(average);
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
        for (int filter = 0; filter < GasFilterCount; ++filter) {
            if (host_.IsFilterInstalled(filter) && IsNoValue(Values().banks[filter].offsetFactor)) {
                Tell(CalibrationMessageId::HumidityInterferenceWithoutZeroPoint);
                return;
            }
        }
        const IntervalAverage average = Show("Humidity Interference", interval, 0.0);
        result_.humidityInterference = calculator_.CalculateHumidityInterference(average);
    }

    void Span(int filter) {
        const MarkedInterval& high = intervals_.spanHigh[filter];
        const MarkedInterval& low = intervals_.spanLow[filter];
        if (!high.IsMarked()) {
            return;
        }
        const FilterBank& bank = Values().banks[filter];
        const bool factorsMissing = IsNoValue(bank.offsetFactor) || IsNoValue(bank.humidityFactor);
        if (low.IsMarked()) {
            if (factorsMissing) {
                Tell(CalibrationMessageId::TwoPointWithoutFactors, filter);
                return;
            }
            const auto lowSequence = host_.SequenceOfInterval(low);
            if (!lowSequence) {
                return;
            }
            const auto highSequence = host_.SequenceOfInterval(high);
            if (!highSequence) {
                return;
            }
            result_.crossRequested[filter] = highSequence->cross;
            const IntervalAverage lowAverage =
                Show(WithFilter("Two-Point Span (low) (Filter: %c)", filter), low, lowSequence->spanLow);
            const IntervalAverage highAverage =
                Show(WithFilter("Two-Point Span (high) (Filter: %c)", filter), high, highSequence->spanHigh);
            result_.twoPointSpan[filter] =
                calculator_.CalculateTwoPointSpan(highAverage, lowAverage, filter, highSequence->spanHigh,
                                                  lowSequence->spanLow, highSequence->cross);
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
        result_.crossRequested[filter] = highSequence->cross;
        const IntervalAverage average =
            Show(WithFilter("Single Point Span (high) (Filter: %c)", filter), high, highSequence->spanHigh);
        result_.onePointSpan[filter] =
            calculator_.CalculateSingleSpan(average, filter, highSequence->spanHigh, highSequence->cross);
    }

    const CalibrationValues& Values() const { return monitor_.GetCalibrationValues(); }

    // The interval's averages as the calculation uses them: shown first when asked, and then as
    // the user may have edited them.
    IntervalAverage Show(const std::string& title, const MarkedInterval& interval, double concentration) {
        IntervalAverage average = interval.average;
        if (showIntervals_) {
            host_.ShowIntervalValues(title, average, concentration);
        }
        return average;
    }

    void Tell(int id, int filter = 0) { host_.ShowMessage(MakeCalibrationMessage(id, FilterLetter(filter))); }

    GasMonitorModel& monitor_;
    const MarkedIntervalSet& intervals_;
    CalibrationRunHost& host_;
    const bool showIntervals_;
    CalibrationCalculator calculator_;
    CalculationResult result_;
};

} // namespace

void CalculateCalibrationValues(GasMonitorModel& monitor, const MarkedIntervalSet& intervals,
                                CalibrationRunHost& host, bool showIntervals) {
    CalibrationRun(monitor, intervals, host, showIntervals).Run();
}
