#pragma once

class CalibrationSequenceSettings;
class GasMonitorModel;
class MonitorFilterInfo;

// What the calibration program's settings sheet uses of the program: the monitor model (the banks
// as last read, the working calibration values), the current sequence (whose active banks the
// working values belong to), the reading of the filter information, and whether the monitor is
// idle (no sequence runs).
struct CalibrationSheetLinks {
    GasMonitorModel& model;
    const CalibrationSequenceSettings& currentSequence;
    MonitorFilterInfo* filterInfo = nullptr; // none: no monitor to read from
    bool monitorIdle = true;
};
