#pragma once

#include "CalibrationMessages.h"
#include "GasMonitorModel.h"
#include "IntervalAverage.h"
#include "ResponseCurve.h"

#include <initializer_list>

// The calibration calculations over the monitor model: they read the interval
// averages, the optical-filter entries, the system gain (monitor value 10) and the
// earlier results in the working calibration values, and write their results into
// those working values. Computation runs in double precision; every stored value
// is a float.
//
// A channel whose averages hold no valid value, or whose result would be a division
// by zero or not a finite number, is refused with a message and keeps its values.
class CalibrationCalculator {
public:
    // Net signals up to this size give a span or cross factor of 0.
    static constexpr double MinimumNetSignal = 1.5e-9;
    static constexpr double NominalGain = 213.5;

    CalibrationCalculator(GasMonitorModel& monitor, CalibrationMessageSink messages);

    // Intermediate quantities (channel 0-4 a gas filter, 5 the water-vapour filter).
    double TemperatureFactor(int channel, const IntervalAverage& average) const;
    double ZeroOffset(int channel, const IntervalAverage& average) const;
    double GainCorrection() const;
    double NetWaterSignal(const IntervalAverage& average) const;
    double CorrectedWaterSignal(int filter, const IntervalAverage& average) const;
    double HumidityResponse(int filter, const IntervalAverage& average) const;
    double ComputeHumidityFactor(int filter, const IntervalAverage& average) const;
    double NetGasSignal(int filter, const IntervalAverage& average) const;
    double ComputeSpanFactor(int filter, const IntervalAverage& average, double concentration) const;
    double ComputeCrossFactor(int other, int spanFilter, const IntervalAverage& average,
                              double concentration) const;
    double ComputeWaterSpanFactor(const IntervalAverage& average, double waterConcentration) const;

    // The calculations. Each returns whether it stored anything.
    bool CalculateZeroPoint(const IntervalAverage& average);
    bool CalculateHumidityInterference(const IntervalAverage& average);
    bool CalculateHumiditySpan(const IntervalAverage& average, double waterConcentration);
    bool CalculateSingleSpan(const IntervalAverage& high, int filter, double concentrationHigh, bool cross);
    // Throws CalibrationError (after its message) when the measurements do not fit
    // the response curve.
    bool CalculateTwoPointSpan(const IntervalAverage& high, const IntervalAverage& low, int filter,
                               double concentrationHigh, double concentrationLow, bool cross);

private:
    const OpticalFilterEntry& EntryOf(int filter) const;
    double Alpha(int channel) const;
    void CalculateCross(const IntervalAverage& average, int spanFilter, double concentration);

    bool GasInputsValid(int filter, const IntervalAverage& average) const;
    static bool WaterAveragesValid(const IntervalAverage& average);
    // Averages (1e20 or more: none) and stored or computed values (1e30 or more: none).
    static bool AveragesValid(std::initializer_list<double> values);
    static bool ValuesValid(std::initializer_list<double> values);

    void Report(const CalibrationMessage& message) const;

    GasMonitorModel& monitor_;
    CalibrationMessageSink messages_;
    ResponseCurve curve_;
};
