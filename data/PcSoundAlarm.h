#pragma once

#include <memory>

class QTimer;

// Makes the PC's sound. The program's own beeper is the system's beep; tests install another.
class PcBeeper {
public:
    virtual ~PcBeeper() = default;
    virtual void Beep() = 0;
};

// Installs the beeper (nullptr gives the system's beep back); the beeper stays owned by the caller.
void SetPcBeeper(PcBeeper* beeper);

// The PC-sound alarm: while it is on, the PC beeps once every period (a timer of the GUI thread).
class PcSoundAlarm {
public:
    static constexpr int BeepPeriodMs = 2000;

    explicit PcSoundAlarm(int periodMs = BeepPeriodMs);
    ~PcSoundAlarm();
    PcSoundAlarm(const PcSoundAlarm&) = delete;
    PcSoundAlarm& operator=(const PcSoundAlarm&) = delete;

    // On starts the beep timer unless it already runs; off stops it.
    void Switch(bool on);
    bool IsRunning() const { return static_cast<bool>(timer_); }

private:
    int periodMs_;
    std::unique_ptr<QTimer> timer_;
};

// The one PC-sound alarm of the program.
PcSoundAlarm& GetPcSoundAlarm();
