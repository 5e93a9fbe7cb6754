#pragma once

#include "CursorView.h"

#include <functional>
#include <memory>

class CalibrationMonitorSource;
class CalibrationSequenceSettings;

// What the calibration forms of the windows read from the program: the current calibration
// sequence (labels, the newest measurement, the channels of a new window), the monitor connection
// the sequences look gases up in, and the calibration sequence sheet that "View Settings..." of the
// Cursor Values window shows read-only (true when it ended with OK).
struct CalibrationWindowLinks {
    std::function<const CalibrationSequenceSettings&()> currentSequence;
    const CalibrationMonitorSource* monitor = nullptr;
    // Shows a sequence's settings read-only.
    std::function<void(CalibrationSequenceSettings&)> viewSequenceSheet;
};

// Makes the measurement windows take their calibration forms: the signal and temperature values
// and units, the channel labels, the range operations between the cursors, the calibration command
// numbers with Mark Interval, the marks in graphs and tables, and the stored window types 0, 1
// and 4. Call once at program start, before the first window is made.
void InstallCalibrationWindowForms(const CalibrationWindowLinks& links);
// Back to the measurement forms.
void RemoveCalibrationWindowForms();

// "View Settings..." of the Cursor Values window: the calibration sequence that holds the left
// cursor's measurement in the sheet, read-only, with the cursors held; saved when the sheet ends
// with OK. Message 214 when no sequence holds it.
void ViewCalibrationSequenceSettings(const CalibrationWindowLinks& links);

// The Cursor Values window of the calibration program.
std::unique_ptr<CCursorView> MakeCalibrationCursorView(const CalibrationWindowLinks& links);
