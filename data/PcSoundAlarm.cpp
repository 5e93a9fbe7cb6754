/*
 * Drives the PC-sound alarm with a Qt timer that calls BeepOnce every period. The timer is created
 * on switching on and destroyed on switching off. BeepOnce uses the installed PcBeeper when one is
 * set, otherwise QApplication::beep.
 */
#include "PcSoundAlarm.h"

#include <QApplication>
#include <QTimer>

namespace {

PcBeeper*& Beeper() {
    static PcBeeper* beeper = nullptr;
    return beeper;
}

void BeepOnce() {
    if (PcBeeper* beeper = Beeper()) {
        beeper->Beep();
    } else {
        QApplication::beep();
    }
}

} // namespace

void SetPcBeeper(PcBeeper* beeper) {
    Beeper() = beeper;
}

PcSoundAlarm::PcSoundAlarm(int periodMs) : periodMs_(periodMs) {}

PcSoundAlarm::~PcSoundAlarm() = default;

void PcSoundAlarm::Switch(bool on) {
    if (!on) {
        // Destroying the timer stops it, so no further beeps fire.
        timer_.reset();
        return;
    }
    // A repeated "on" keeps the running timer, so the beep rhythm does not restart.
    if (timer_) {
        return;
    }
    timer_ = std::make_unique<QTimer>();
    QObject::connect(timer_.get(), &QTimer::timeout, [] { BeepOnce(); });
    timer_->start(periodMs_);
}

PcSoundAlarm& GetPcSoundAlarm() {
    static PcSoundAlarm alarm;
    return alarm;
}
