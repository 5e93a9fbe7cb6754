#pragma once

#include "CalibrationMessages.h"
#include "GasMonitorModel.h"
#include "IntervalAverage.h"

#include <array>
#include <ctime>
#include <optional>
#include <string>

// One marked interval as the Calculate command reads it: the start record's
// measurement number (0 when the interval is not marked) and time, and the averages.
struct MarkedInterval {
    int startNumber = 0;
    std::time_t startTime = 0;
    IntervalAverage average;

    bool IsMarked() const { return startNumber != 0; }
};

// The intervals of every calibration kind.
struct MarkedIntervalSet {
    MarkedInterval zeroPoint;
    MarkedInterval humiditySpan;
    MarkedInterval humidityInterference;
    std::array<MarkedInterval, GasFilterCount> spanHigh;
    std::array<MarkedInterval, GasFilterCount> spanLow;
};

// The settings of the calibration sequence in which an interval lies, with the
// concentrations in mg/m³ at 20 °C and the sequence's air pressure.
struct IntervalSequence {
    double waterConcentration = 0.0;
    double spanHigh = 0.0;
    double spanLow = 0.0;
    bool cross = false;
};

// What the result dialog reports.
struct CalculationResult {
    bool zeroPoint = false;
    bool humidityInterference = false;
    bool humiditySpan = false;
    std::array<bool, GasFilterCount> onePointSpan{};
    std::array<bool, GasFilterCount> twoPointSpan{};
    std::array<bool, GasFilterCount> crossRequested{};
};

// The calibration program's side of a Calculate run: the monitor connection, the
// task's sequence settings, and the dialogs and message boxes.
class CalibrationRunHost {
public:
    virtual ~CalibrationRunHost() = default;

    virtual bool IsOffline() = 0;
    // The UA numbers of the connected monitor (read at most once per program run).
    virtual bool RetrieveUaNumbers() = 0;
    // Loads the task's calibration sequence settings; false ends the command (the
    // host has reported why).
    virtual bool LoadTaskSequenceSettings() = 0;
    // The sequence that holds the interval's start record, if any.
    virtual std::optional<IntervalSequence> SequenceOfInterval(const MarkedInterval& interval) = 0;
    virtual bool IsFilterInstalled(int filter) = 0;
    // Shows an interval's averages; the calculation goes on with them as the user left them.
    virtual void ShowIntervalValues(const std::string& title, IntervalAverage& average,
                                    double concentration) = 0;
    virtual void ShowMessage(const CalibrationMessage& message) = 0;
    virtual void ShowResult(const CalculationResult& result) = 0;
};

// The Calculate command: turns the marked intervals into calibration values of the
// monitor model's working copy. With showIntervals the averages of every interval
// are shown before they are used.
void CalculateCalibrationValues(GasMonitorModel& monitor, const MarkedIntervalSet& intervals,
                                CalibrationRunHost& host, bool showIntervals);
