#pragma once

#include "CalibrationRun.h"
#include "FilterBank.h"
#include "MeasRecord.h"
#include "Subject.h"

#include <array>
#include <cstdint>

class CalibrationSequenceSettings;
class WindowSettings;

// Labels of the marks, by calibration kind.
namespace MarkKind {
inline constexpr const char* ZeroPoint = "ZP";
inline constexpr const char* HumidityInterference = "HI";
inline constexpr const char* HumiditySpan = "HS";
// Humidity interference whose interval also serves as humidity span.
inline constexpr const char* HumidityInterferenceAndSpan = "HIS";
inline constexpr const char* SpanLow = "SL";  // + filter letter
inline constexpr const char* SpanHigh = "SH"; // + filter letter
} // namespace MarkKind

// One marked interval: copies of the measurements at the two cursors and the averages between
// them (slots 0-5 the signals in volts, slot 6 the temperature in kelvin). Marked while the start
// record has a number.
struct MarkedRecords {
    MeasRecord start;
    MeasRecord end;
    MeasRecord average;

    bool IsMarked() const { return start.HasNumber(); }
};

// The last interval the user marked for each calibration kind. The marks live in memory only:
// opening or closing a task (hub code 0) and Unmark All forget them; the averages of a kind stay
// until the next marking of that kind overwrites them.
class MarkedIntervals : public Observer {
public:
    static constexpr int NoIntervalMessage = 192;      // "Please select an interval"
    static constexpr int InvalidIntervalMessage = 191; // "Please select a valid interval"

    // The Mark Interval command: the cursors of the Cursor Values window's source window, stored
    // by the calibration mode of the sequence that holds both (message 192 without cursors, 191
    // when they lie in different sequences, nothing when one lies in no sequence). A failure to
    // read the task's sequences ends the command with its report.
    void MarkInterval();
    // Stores the interval between the two cursor records of a window whose data analysis gave the
    // channel averages, by the calibration mode of the sequence that holds them.
    void StoreInterval(const CalibrationSequenceSettings& sequence, const MeasRecord& left,
                       const MeasRecord& right, const WindowSettings& source);
    void UnmarkAllIntervals();
    void Update(Subject* subject) override;

    const MarkedRecords& ZeroPoint() const { return zeroPoint_; }
    const MarkedRecords& HumiditySpan() const { return humiditySpan_; }
    const MarkedRecords& HumidityInterference() const { return humidityInterference_; }
    const MarkedRecords& SpanHigh(int filter) const { return spanHigh_.at(static_cast<std::size_t>(filter)); }
    const MarkedRecords& SpanLow(int filter) const { return spanLow_.at(static_cast<std::size_t>(filter)); }
    // Whether the humidity interference and the humidity span start on one measurement.
    bool HumidityIntervalsShared() const {
        return humidityInterference_.start.GetNumber() == humiditySpan_.start.GetNumber();
    }

    // The intervals as the calculations read them.
    MarkedIntervalSet ToIntervalSet() const;

private:
    MarkedRecords zeroPoint_;
    MarkedRecords humiditySpan_;
    MarkedRecords humidityInterference_;
    std::array<MarkedRecords, GasFilterCount> spanHigh_;
    std::array<MarkedRecords, GasFilterCount> spanLow_;
};

// The one set of marks of the calibration program.
MarkedIntervals& GetMarkedIntervals();
