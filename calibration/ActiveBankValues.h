#pragma once

class CalibrationSequenceSettings;
class GasMonitorModel;

// Fills the working calibration values from the monitor model: for each gas filter a copy of its
// active bank of the sequence (bank 0 for an active bank outside 0-4), a one-point bank with its
// second span factor marked missing (a two-point bank without one becomes one-point), and the
// water filter's values.
void LoadActiveBankValues(GasMonitorModel& model, const CalibrationSequenceSettings& sequence);
