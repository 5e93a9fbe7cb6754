#pragma once

#include "TaskRecordsets.h"

#include <array>
#include <cstdint>
#include <ctime>
#include <string>

// The columns of a calibration task's [Sequence] row, with the defaults of a new row.
struct CalibrationSequenceRow : SequenceSpan {
    std::uint8_t caliMode = 0;
    std::int16_t calcSpan = 1;
    float humiSpan = 0;
    std::int16_t spanFilter = 0;
    float concSpanHigh = 0;
    float concSpanLow = 0;
    std::uint8_t caliCross = 0;
    std::uint8_t caliTwoPoint = 0;
    std::uint8_t caliHighConc = 0;
    std::array<std::uint8_t, 5> activeBank{};
    float airPressure = 0;
    std::uint8_t flushMode = 0;
    float tubeLength = 0;
    std::uint8_t chamberTime = 0;
    std::uint8_t tubeTime = 0;
    std::uint8_t measTimeMode = 0;
    std::array<std::uint8_t, 6> measTime{};
    std::int32_t reserved = 0;
};

// Copies the settings columns (everything but the sequence's number, name, first and last
// measurement times and numbers): what the calibration prototype passes on to a new task.
void CopyCalibrationSettings(const CalibrationSequenceRow& from, CalibrationSequenceRow& to);

// [Sequence] of a calibration task, or of the calibration prototype: its 33 columns exchanged
// with the bound row (or a row of its own while none is bound), sorted by NumCount.
class CORecCalibrationSequence : public TaskRecordset {
public:
    CORecCalibrationSequence() { m_strSort = "[NumCount]"; }
    void BindRow(CalibrationSequenceRow* row) { row_ = row != nullptr ? row : &unbound_; }
    const CalibrationSequenceRow& Row() const { return *row_; }
    // Connects to the calibration prototype, whose settings every new task starts with, in place
    // of the task.
    void UsePrototype() { prototype_ = true; }

    std::string GetDefaultConnect() const override;
    std::string GetDefaultSQL() const override { return "[Sequence]"; }
    void DoFieldExchange(CFieldExchange& fx) override;

private:
    CalibrationSequenceRow unbound_;
    CalibrationSequenceRow* row_ = &unbound_;
    bool prototype_ = false;
};
