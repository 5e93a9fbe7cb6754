/*
 * Turns the averaged signals of a calibration interval into calibration factors and writes them
 * into the monitor model's CalibrationValues, stamping each with the current time. Each Calculate
 * method checks measured averages with AveragesValid and stored factors and results with
 * ValuesValid. For each filter it skips, it reports a message through the optional sink, and it
 * returns whether it stored anything. Net signals subtract the stored offset and humidity terms,
 * so humidity interference, spans and cross factors need those stored values to hold values. A
 * two-point span that cannot be fitted reports and then throws CalibrationError.
 */
#include "CalibrationCalculator.h"

#include "CalibrationError.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

constexpr double ReferenceTemperature = 293.15; // K, 20 °C
// Accepted range of the gain correction; a ratio outside it is replaced by 1.
constexpr double LowestGain = 0.3;
constexpr double HighestGain = 3.0;
constexpr int GainValue = 10; // the monitor value that holds the system gain
// An average of this size or more stands for "no valid value" (the no-value marker
// or the window's empty average, scaled into volts). A stored factor or a
// concentration holds no value only from InvalidValueLimit on.
constexpr double NoAverageLimit = 1e20;

constexpr const char* ZeroPointName = "zero point values";
constexpr const char* HumidityInterferenceName = "humidity interference values";
constexpr const char* HumiditySpanName = "humidity span values";
constexpr const char* OnePointName = "one-point span values";
constexpr const char* TwoPointName = "two-point span values";
constexpr const char* CrossName = "cross interference values";

// Temperature difference from 20 °C, in kelvin, used by every temperature term.
double Offset(const IntervalAverage& average) {
    return average.Temperature() - ReferenceTemperature;
}

} // namespace

CalibrationCalculator::CalibrationCalculator(GasMonitorModel& monitor, CalibrationMessageSink messages)
    : monitor_(monitor), messages_(std::move(messages)) {}

// Throws if the model has no entry for the filter; the Calculate methods check HasKnownFilter
// before any path reaches here.
const OpticalFilterEntry& CalibrationCalculator::EntryOf(int filter) const {
    const OpticalFilterEntry* entry = monitor_.FilterEntry(filter);
    if (entry == nullptr) {
        throw std::logic_error("optical filter of the channel not looked up");
    }
    return *entry;
}

// W uses fixed coefficients; the gas filters use their looked-up entry.
double CalibrationCalculator::Alpha(int channel) const {
    return channel == WaterFilterIndex ? WaterFilterCoefficients.alpha : EntryOf(channel).alpha;
}

// Linear in the temperature offset: alpha 0.002 at 30 °C (offset 10 K) gives 1.02.
double CalibrationCalculator::TemperatureFactor(int channel, const IntervalAverage& average) const {
    return Alpha(channel) * Offset(average) + 1.0;
}

// The signal scaled back to 20 °C: a signal of 0.51 with a factor of 1.02 gives an offset of 0.5.
double CalibrationCalculator::ZeroOffset(int channel, const IntervalAverage& average) const {
    return average.Signal(channel) / TemperatureFactor(channel, average);
}

double CalibrationCalculator::GainCorrection() const {
    // The ratio of the nominal gain to the monitor's gain value. A zero gain value gives a
    // non-finite ratio, which fails both comparisons and yields 1.
    const double gain = NominalGain / monitor_.GetMonitorValue(GainValue);
    return gain >= LowestGain && gain <= HighestGain ? gain : 1.0;
}

// The water signal minus its stored offset, scaled to the interval's temperature.
double CalibrationCalculator::NetWaterSignal(const IntervalAverage& average) const {
    const double offset = monitor_.GetCalibrationValues().water.offsetFactor;
    return average.Signal(WaterFilterIndex) - offset * TemperatureFactor(WaterFilterIndex, average);
}

double CalibrationCalculator::CorrectedWaterSignal(int, const IntervalAverage& average) const {
    return NetWaterSignal(average) * GainCorrection();
}

double CalibrationCalculator::HumidityResponse(int filter, const IntervalAverage& average) const {
    const OpticalFilterEntry& entry = EntryOf(filter);
    // Clamped at 0, so a water signal at or below its offset adds no humidity response.
    const double w = std::max(CorrectedWaterSignal(filter, average), 0.0);
    const double t = Offset(average);
    // Cubic in w, each term with its own temperature correction; at t = 0 it reduces to w + B·w² +
    // E·w³.
    return w * (1.0 + entry.humidityA * t) + entry.humidityB * w * w * (1.0 + entry.humidityC * t) +
           entry.humidityE * w * w * w * (1.0 + entry.humidityD * t);
}

// The offset-corrected gas signal per unit of humidity response. A zero response divides to a
// non-finite value, which the caller rejects.
double CalibrationCalculator::ComputeHumidityFactor(int filter, const IntervalAverage& average) const {
    const double offset = monitor_.GetCalibrationValues().banks.at(filter).offsetFactor;
    return (average.Signal(filter) - offset * TemperatureFactor(filter, average)) /
           HumidityResponse(filter, average);
}

// The gas signal left after removing the offset and humidity terms; this is the part that span and
// cross factors scale.
double CalibrationCalculator::NetGasSignal(int filter, const IntervalAverage& average) const {
    const FilterBank& bank = monitor_.GetCalibrationValues().banks.at(filter);
    return average.Signal(filter) - bank.offsetFactor * TemperatureFactor(filter, average) -
           bank.humidityFactor * HumidityResponse(filter, average);
}

double CalibrationCalculator::ComputeSpanFactor(int filter, const IntervalAverage& average,
                                                double concentration) const {
    const double net = NetGasSignal(filter, average);
    // Written as a negation so that a NaN net signal also returns 0. The caller then stores that
    // 0, because it passes ValuesValid.
    if (!(net > MinimumNetSignal)) {
        return 0.0;
    }
    // The concentration corrected to 20 °C per unit of net signal: concentration 100, beta 0.01,
    // offset 5 K and net 2 give 100·0.95/2 = 47.5.
    return concentration * (1.0 - EntryOf(filter).beta * Offset(average)) / net;
}

double CalibrationCalculator::ComputeCrossFactor(int other, int spanFilter, const IntervalAverage& average,
                                                 double concentration) const {
    const double net = NetGasSignal(other, average);
    if (!(net > MinimumNetSignal)) {
        return 0.0;
    }
    // Same form as the span factor, but with the other filter's net signal and the span filter's
    // beta.
    return concentration * (1.0 - EntryOf(spanFilter).beta * Offset(average)) / net;
}

double CalibrationCalculator::ComputeWaterSpanFactor(const IntervalAverage& average,
                                                     double waterConcentration) const {
    const double r = WaterFilterCoefficients.r;
    const double q = WaterFilterCoefficients.q;
    // A concentration of 0 or 1/r, or a temperature offset of 1/q, makes the divisor 0 and the
    // result non-finite, which ValuesValid rejects.
    return NetWaterSignal(average) /
           (waterConcentration * (1.0 - r * waterConcentration) * (1.0 - q * Offset(average)));
}

bool CalibrationCalculator::CalculateZeroPoint(const IntervalAverage& average) {
    // Set once any value is stored; a stored W offset returns true even if no gas filter was
    // stored.
    bool stored = false;
    CalibrationValues& values = monitor_.GetCalibrationValues();
    for (int i = 0; i < GasFilterCount; ++i) {
        // Filters without a known optical filter are skipped without a message.
        if (!monitor_.HasKnownFilter(i)) {
            continue;
        }
        // The gas zero point needs only the filter's signal and the temperature.
        if (!AveragesValid({average.Signal(i), average.Temperature()})) {
            Report(InvalidAverageMessage(ZeroPointName, FilterLetter(i)));
            continue;
        }
        const double offset = ZeroOffset(i, average);
        if (!ValuesValid({offset})) {
            Report(NoValidResultMessage(ZeroPointName, FilterLetter(i)));
            continue;
        }
        values.banks[i].offsetFactor = static_cast<float>(offset);
        values.banks[i].zeroDate = OptionalTime::Now();
        stored = true;
    }
    // W is tried after the gas filters, whatever their outcome.
    if (!WaterAveragesValid(average)) {
        Report(InvalidAverageMessage(ZeroPointName, 'W'));
        return stored;
    }
    const double waterOffset = ZeroOffset(WaterFilterIndex, average);
    if (!ValuesValid({waterOffset})) {
        Report(NoValidResultMessage(ZeroPointName, 'W'));
        return stored;
    }
    values.water.offsetFactor = static_cast<float>(waterOffset);
    values.water.zeroDate = OptionalTime::Now();
    return true;
}

bool CalibrationCalculator::CalculateHumidityInterference(const IntervalAverage& average) {
    bool stored = false;
    CalibrationValues& values = monitor_.GetCalibrationValues();
    for (int i = 0; i < GasFilterCount; ++i) {
        if (!monitor_.HasKnownFilter(i)) {
            continue;
        }
        // Needs a valid W average and both stored offsets, because the response comes from the net
        // water signal and the factor from the net gas signal.
        if (!WaterAveragesValid(average) || !AveragesValid({average.Signal(i)}) ||
            !ValuesValid({values.water.offsetFactor, values.banks[i].offsetFactor})) {
            Report(InvalidAverageMessage(HumidityInterferenceName, FilterLetter(i)));
            continue;
        }
        const double factor = ComputeHumidityFactor(i, average);
        // A zero response, such as a water signal at or below its offset, yields no factor.
        if (HumidityResponse(i, average) == 0.0 || !ValuesValid({factor})) {
            Report(NoValidResultMessage(HumidityInterferenceName, FilterLetter(i)));
            continue;
        }
        values.banks[i].humidityFactor = static_cast<float>(factor);
        values.banks[i].humidityDate = OptionalTime::Now();
        stored = true;
    }
    return stored;
}

bool CalibrationCalculator::CalculateHumiditySpan(const IntervalAverage& average, double waterConcentration) {
    // Both the W offset and the given water concentration must hold values.
    if (!WaterAveragesValid(average) ||
        !ValuesValid({monitor_.GetCalibrationValues().water.offsetFactor, waterConcentration})) {
        Report(InvalidAverageMessage(HumiditySpanName, 'W'));
        return false;
    }
    const double factor = ComputeWaterSpanFactor(average, waterConcentration);
    if (!ValuesValid({factor})) {
        Report(NoValidResultMessage(HumiditySpanName, 'W'));
        return false;
    }
    WaterCalibration& water = monitor_.GetCalibrationValues().water;
    water.spanFactor = static_cast<float>(factor);
    water.spanDate = OptionalTime::Now();
    return true;
}

bool CalibrationCalculator::CalculateSingleSpan(const IntervalAverage& high, int filter,
                                                double concentrationHigh, bool cross) {
    // Unlike in the zero point, an unknown filter here is reported and ends the call.
    if (!monitor_.HasKnownFilter(filter)) {
        Report(UnknownFilterMessage(OnePointName, FilterLetter(filter)));
        return false;
    }
    if (!GasInputsValid(filter, high) || !ValuesValid({concentrationHigh})) {
        Report(InvalidAverageMessage(OnePointName, FilterLetter(filter)));
        return false;
    }
    const double factor = ComputeSpanFactor(filter, high, concentrationHigh);
    if (!ValuesValid({factor})) {
        Report(NoValidResultMessage(OnePointName, FilterLetter(filter)));
        return false;
    }
    // Writes the single-point form: factor 2 and the low concentration are cleared, so the bank
    // reads as one-point.
    FilterBank& bank = monitor_.GetCalibrationValues().banks[filter];
    bank.spanFactor1 = static_cast<float>(factor);
    bank.spanFactor2 = NoValue;
    bank.concentrationLow = NoValue;
    bank.concentrationHigh = static_cast<float>(concentrationHigh);
    bank.twoPointSpan = 0;
    bank.spanDate = OptionalTime::Now();
    // Cross factors come from the same high average after the span is stored, and their outcome
    // does not change the return value.
    if (cross) {
        CalculateCross(high, filter, concentrationHigh);
    }
    return true;
}

bool CalibrationCalculator::CalculateTwoPointSpan(const IntervalAverage& high, const IntervalAverage& low,
                                                  int filter, double concentrationHigh,
                                                  double concentrationLow, bool cross) {
    const char letter = FilterLetter(filter);
    if (!monitor_.HasKnownFilter(filter)) {
        Report(UnknownFilterMessage(TwoPointName, letter));
        return false;
    }
    if (!GasInputsValid(filter, high) || !GasInputsValid(filter, low) ||
        !ValuesValid({concentrationHigh, concentrationLow})) {
        Report(InvalidAverageMessage(TwoPointName, letter));
        return false;
    }
    const double beta = EntryOf(filter).beta;
    const double netHigh = NetGasSignal(filter, high);
    const double netLow = NetGasSignal(filter, low);
    const double correctedHigh = concentrationHigh * (1.0 - beta * Offset(high));
    const double correctedLow = concentrationLow * (1.0 - beta * Offset(low));

    // The high signal that a linear response through the low point would give. A low
    // signal or a high concentration of 0 or less makes it 0 or less: a positive high
    // signal then does not fit, and a high signal below it is left to the solver. A low
    // concentration of 0 makes it unbounded (or, without a low signal, undefined): no
    // ratio refuses the high point, and the solver cannot fit the curve through a low
    // point at 0, which ends the run as any failed fit does.
    const double linearHigh = netLow * correctedHigh / correctedLow;
    // With netLow 1, correctedLow 10 and correctedHigh 50, linearHigh is 5. A net high above 5.75
    // does not fit, one in (4.95, 5.75] is too linear, and only one at or below 4.95 reaches the
    // solver.
    if (netHigh > 1.15 * linearHigh) {
        Report(MakeCalibrationMessage(CalibrationMessageId::DoesNotFitCurve));
        throw CalibrationError();
    }
    if (netHigh > 0.99 * linearHigh) {
        Report(MakeCalibrationMessage(CalibrationMessageId::LinearCoherence));
        throw CalibrationError();
    }
    double f = 0.0;
    double k = 0.0;
    // f and k become the two span factors. A failed or non-finite solution throws before the bank
    // is touched.
    if (!curve_.Solve(netLow, correctedLow, netHigh, correctedHigh, f, k) || !ValuesValid({f, k})) {
        Report(CurveNotSolvedMessage(letter));
        throw CalibrationError();
    }
    FilterBank& bank = monitor_.GetCalibrationValues().banks[filter];
    bank.spanFactor1 = static_cast<float>(f);
    bank.spanFactor2 = static_cast<float>(k);
    // Unlike the single-point case, both concentrations are kept with the factors.
    bank.concentrationLow = static_cast<float>(concentrationLow);
    bank.concentrationHigh = static_cast<float>(concentrationHigh);
    bank.twoPointSpan = 1;
    bank.spanDate = OptionalTime::Now();
    if (cross) {
        CalculateCross(high, filter, concentrationHigh);
    }
    return true;
}

void CalibrationCalculator::CalculateCross(const IntervalAverage& average, int spanFilter,
                                           double concentration) {
    // Cross factors are stored on the span filter's bank, indexed by the other filter; the span
    // filter's own slot is never written here.
    FilterBank& bank = monitor_.GetCalibrationValues().banks[spanFilter];
    for (int j = 0; j < GasFilterCount; ++j) {
        if (j == spanFilter || !monitor_.HasKnownFilter(j)) {
            continue;
        }
        // A filter without offset or humidity factor is calculated all the same: the
        // no-value marker leaves its net signal far below the least one, so its cross
        // factor is 0.
        if (!AveragesValid({average.Signal(j)})) {
            Report(InvalidAverageMessage(CrossName, FilterLetter(j)));
            continue;
        }
        const double factor = ComputeCrossFactor(j, spanFilter, average, concentration);
        if (!ValuesValid({factor})) {
            Report(NoValidResultMessage(CrossName, FilterLetter(j)));
            continue;
        }
        bank.crossFactors[j] = static_cast<float>(factor);
    }
    // The cross date is stamped even when every other filter was skipped.
    bank.crossDate = OptionalTime::Now();
}

// A span needs no W offset: without one the water signal, and with it the humidity
// response, is 0.
bool CalibrationCalculator::GasInputsValid(int filter, const IntervalAverage& average) const {
    // The span filter's offset and humidity factor must hold values; unlike the W offset, their
    // absence refuses the span.
    const FilterBank& bank = monitor_.GetCalibrationValues().banks.at(filter);
    return WaterAveragesValid(average) && AveragesValid({average.Signal(filter)}) &&
           ValuesValid({bank.offsetFactor, bank.humidityFactor});
}

// Water inputs: the W signal and the temperature, which every temperature factor needs.
bool CalibrationCalculator::WaterAveragesValid(const IntervalAverage& average) {
    return AveragesValid({average.Signal(WaterFilterIndex), average.Temperature()});
}

// An average passes only if it is finite and smaller in magnitude than 1e20.
bool CalibrationCalculator::AveragesValid(std::initializer_list<double> values) {
    return std::all_of(values.begin(), values.end(),
                       [](double v) { return std::isfinite(v) && std::abs(v) < NoAverageLimit; });
}

bool CalibrationCalculator::ValuesValid(std::initializer_list<double> values) {
    // A float of 1e30 or more reads as no value.
    return std::all_of(values.begin(), values.end(),
                       [](double v) { return std::isfinite(v) && std::abs(v) < InvalidValueLimit; });
}

// The sink is optional; without one, messages are dropped.
void CalibrationCalculator::Report(const CalibrationMessage& message) const {
    if (messages_) {
        messages_(message);
    }
}
