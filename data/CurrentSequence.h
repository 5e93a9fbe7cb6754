#pragma once

#include "SequenceSettings.h"
#include "Subject.h"

// The sequence of the open task. It observes the notification hub and keeps the sequence's first
// and last measurement up to date while measuring.
class CurrentSequence : public Observer {
public:
    SequenceSettings& Settings() { return settings_; }
    const SequenceSettings& Settings() const { return settings_; }
    bool IsStarted() const { return started_; }

    // Code 4 marks the next measurement as the sequence's first. Code 5 moves the last
    // measurement to the hub's record; at the first one of a sequence it also sets the first
    // measurement, locks every active gas filter and saves the sequence with that measurement
    // (MeasurementStore::SaveSequence); then it posts code 3.
    // Code 6 switches the alarm outputs off, clears the alarms' active flags and tells the views
    // that the sequence stopped.
    void Update(Subject* subject) override;

private:
    SequenceSettings settings_;
    bool started_ = false;
};

// The one current sequence of the program.
CurrentSequence& GetCurrentSequence();
