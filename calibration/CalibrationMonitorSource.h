#pragma once

class GasMonitorModel;

// What the calibration sequence settings ask of the program's monitor connection: whether the
// connected monitor has been identified, and its model (UA numbers, banks, working calibration
// values).
class CalibrationMonitorSource {
public:
    virtual ~CalibrationMonitorSource() = default;
    virtual bool IsIdentified() const = 0;
    virtual const GasMonitorModel& Model() const = 0;
};
