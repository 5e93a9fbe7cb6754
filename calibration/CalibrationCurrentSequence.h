#pragma once

#include "CalibrationSequenceSettings.h"
#include "Subject.h"

// The calibration task's current sequence. It observes the notification hub: code 4 marks the
// next measurement as the sequence's first; code 5 moves the sequence's last measurement (and at
// the first one its first measurement) to the hub's record, saves the sequence with the
// measurement (MeasurementStore::SaveSequence) and posts code 3.
// Other codes change nothing.
class CalibrationCurrentSequence : public Observer {
public:
    CalibrationSequenceSettings& Settings() { return settings_; }
    const CalibrationSequenceSettings& Settings() const { return settings_; }
    bool IsStarted() const { return started_; }

    void Update(Subject* subject) override;

private:
    CalibrationSequenceSettings settings_;
    bool started_ = false;
};
